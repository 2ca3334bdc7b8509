# Writes Brindlewoodcraft5.desktop into the install folder, run at install
# time so that it names the folder actually installed to. The entry starts
# the program in that folder, where temp.R, config and the gallery live.
set(dir "${CMAKE_INSTALL_PREFIX}")

# Exec quoting of desktop entries: a quoted argument escapes " ` $ \,
# and the key's value then escapes each backslash once more.
string(REPLACE "\\" "\\\\" exe "${dir}/Brindlewoodcraft5")
foreach(c "\"" "`" "$")
  string(REPLACE "${c}" "\\${c}" exe "${exe}")
endforeach()
string(REPLACE "\\" "\\\\" exe "${exe}")
string(REPLACE "\\" "\\\\" path "${dir}")
string(REPLACE "\\" "\\\\" icon "${dir}/Brindlewoodcraft5.png")

file(WRITE "$ENV{DESTDIR}${dir}/Brindlewoodcraft5.desktop"
"[Desktop Entry]
Type=Application
Name=Brindlewoodcraft5
Comment=Colour heat maps of gene-expression tables, drawn by R
Exec=\"${exe}\"
Path=${path}
Icon=${icon}
StartupWMClass=Brindlewoodcraft5
Terminal=false
Categories=Science;Biology;
")
message(STATUS "Installing: $ENV{DESTDIR}${dir}/Brindlewoodcraft5.desktop")
