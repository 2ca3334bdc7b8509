#!/bin/sh
# Benchmarks, printed as Markdown tables:
# - Create New Heatmap (from the chooser's answer to the viewer shown) against
#   bare `Rscript temp.R` on the same script, for EXAMPLE.txt and for tables
#   of 100, 1,000 and 5,000 rows by 26 columns: time, CPU (R's own against
#   bare R's) and peak memory, and the program's own peak over the creation
#   against its size at rest;
# - Create on 2,000 rows clustered: to the viewer shown, and to the cells
#   its pointer names known;
# - a long run (3,000 rows clustered): from the command's start to the
#   progress window shown, and from its Cancel to R ended and the message;
# - reading a table of 60,000 rows and writing its 2,000 most variable;
# - the viewer's load and fit of a 4724 by 4724 JPEG, and the viewer shown
#   with its first frame drawn, against libjpeg alone decoding it at the
#   same DCT scale;
# - zooming that picture: key 1 until the natural-size frame is drawn,
#   against libjpeg decoding the region the view shows alone; one redraw while
#   dragging there; a drag leaving the decoded part; the program's memory
#   at natural size against the fitted view;
# - Create on EXAMPLE.txt against its floor: bare Rscript with the earlier
#   pictures moved aside first (as the program does), a bare 1/4-scale
#   decode of the display JPEG and a bare window mapped; and the cost of
#   keeping the earlier pictures: bare Rscript after moving them aside
#   against bare Rscript writing over them;
# - start-up until the main window is mapped, against a bare FLTK window;
# - after R (AFTER_RUNS runs, default 3, of each of the shapes in AFTER):
#   from R's end (a stand-in Rscript first on the search path runs the
#   real one, then notes the time) to the viewer mapped, taken from
#   outside by shared/tools' mapat, against a bare 1/4-scale decode plus a
#   bare window mapped; and the longest time the event loop was held over
#   the Create, its files beside the data written;
# - R's CPU time in a clustered Create of 6,000 rows by 24 against bare
#   `Rscript temp.R` on it (AFTER_RUNS runs, interleaved);
# - key 1, taken from outside (shared/tools' keypix: an XTest key press,
#   then the window's pixels read until they change), against libjpeg-turbo
#   alone decoding the region in view;
# - ] and [ on a cut across a tree of 20,000 genes, taken from outside so;
#   and Enter on its root's branch of 20,000 genes by 57 samples until the
#   close-up's window is mapped (shared/tools' mapwait), and the memory the
#   close-up holds;
# - R's time and peak on tables of many shapes (SHAPES), against the
#   program's estimate of them, one run each (they are long).
# The outside measures are built from ../shared/tools beside the project
# (gcc, libX11, libXtst); without them those sections are left out.
# Each figure is the median of RUNS runs (default 11); SIZES sets the tables.
# This machine's timings can vary by a third between identical runs: read
# ratios near 1 as "the same".
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${RUNS:-11}"
sizes="${SIZES:-100 1000 5000}"
# The clustered defaults stay within 8,000 rows or columns, so that a run
# ends in under an hour; larger ones (10000x24, 20000x24, 50x10000) are
# asked for by name in SHAPES.
shapes="${SHAPES:-30x30:clustered 300x300:clustered 1000x24:clustered 5000x24:clustered
  8000x24:clustered 50x2000:clustered 50x5000:clustered 100x8000:clustered 200x5000:clustered
  500x3000:clustered 800x800:clustered 1000x1000:clustered 1200x1200:clustered
  1500x1500:clustered 2000x2000:clustered 3000x500:clustered 5000x200:clustered
  30x30:simple 1000x1000:simple 20000x24:simple 60000x24:simple 50x10000:simple
  100x8000:simple 8000x100:simple 2000x2000:simple 2000x10000:simple}"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target Brindlewoodcraft5 brindlewood_bench -j "$(nproc)" >/dev/null
bench="$root/build/brindlewood_bench"

work="$(mktemp -d)"
# A display of its own, on the first free number.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
while [ ! -s "$work/display" ]; do sleep 0.1; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
cd "$work"

# The outside measures, when they are there.
tools="$root/../shared/tools"
outside=""
if [ -d "$tools" ] && for t in mapat keypix mapwait; do
  gcc -O2 "$tools/$t.c" -lX11 -lXtst -o "$work/$t" 2>/dev/null || exit 1
done; then outside=yes; fi

# The id of the viewer window (1000 by 1000, untitled), once it is mapped.
viewer_window() {
  until xwininfo -root -tree | awk '/\(has no name\)/ && / 1000x1000\+/ { print $1; f = 1; exit }
      END { exit !f }'; do
    sleep 0.2
  done
}

# A table of $1 rows by $2 (26) columns; two groups of columns differ in
# half the rows.
make_table() {
  awk -v n="$1" -v m="${2:-26}" 'BEGIN {
    srand(1); printf "gene"; for (j = 1; j <= m; j++) printf " s%d", j; print ""
    for (i = 1; i <= n; i++) {
      printf "g%d", i
      for (j = 1; j <= m; j++) printf " %.3f", 4 + 6 * rand() + (j > m / 2 && i % 2 ? 3 : 0)
      print ""
    }
  }'
}

# Of the figure lines in a file (wall seconds, peak KiB of the program and
# of R, CPU seconds of the program and of R; for a creation also the
# program's KiB at rest, its peak over the creation and its CPU seconds
# over it), the one of median wall time.
median_in() {
  sort -n "$1" | awk '{ l[NR] = $0 } END { print l[int((NR + 1) / 2)] }'
}

# Runs "$@" once, keeping only its figure line (not R's own output).
figures_of() {
  "$@" 2>/dev/null | awk '(NF == 5 || NF == 8) && $1 ~ /^[0-9.]+$/'
}

# The median and the largest of column $2 of file $1; seconds as ms.
median_col() { sort -n -k"$2" "$1" | awk -v c="$2" '{ k[NR] = $c } END { print k[int((NR + 1) / 2)] }'; }
slowest_col() { sort -n -k"$2" "$1" | awk -v c="$2" '{ k[NR] = $c } END { print k[NR] }'; }
ms() { awk '{ printf "%.1f ms", 1000 * $1 }'; }

echo "| data | Create | bare Rscript | wall ratio | CPU ratio | R's CPU ratio | Create peak (program + R) | bare R peak | memory ratio | program at rest | program's peak over the creation |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
cp "$root/examples/EXAMPLE.txt" "$work/"
for data in EXAMPLE.txt $sizes; do
  if [ "$data" != EXAMPLE.txt ]; then
    make_table "$data" > "rows$data.txt"
    data="rows$data.txt"
  fi
  # Interleaved, so that the machine's drift falls on both alike.
  : > create.fig
  : > bare.fig
  for _ in $(seq "$runs"); do
    figures_of "$bench" create "$work/$data" >> create.fig
    figures_of "$bench" bare >> bare.fig
  done
  create=$(median_in create.fig)
  bare=$(median_in bare.fig)
  echo "$data $create $bare" | awk '{
    printf "| %s | %.2f s | %.2f s | %.3f | %.3f | %.3f | %.0f MB | %.0f MB | %.2f | %.1f MB | %.1f MB (+%.1f) |\n",
      $1, $2, $10, $2 / $10, ($5 + $6) / ($13 + $14), $6 / $14, ($3 + $4) / 1024, $12 / 1024, ($3 + $4) / $12,
      $7 / 1024, $8 / 1024, ($8 - $7) / 1024 }'
  rm -f "$work/$data".*
done

echo
echo "| a cut across a tree of 20,000 genes | median | slowest |"
echo "|---|---|---|"
for _ in $(seq "$runs"); do "$bench" cut 20000; done > cut.fig
for k in 1 2 3; do
  case $k in 1) what="Ctrl and a click: the cut made" ;; 2) what="] : the cut moved a join" ;;
    3) what="Ctrl+C: the table of every gene's group" ;; esac
  sort -n -k$k cut.fig | awk -v k=$k -v what="$what" '{ v[NR] = $k } END {
    printf "| %s | %.1f ms | %.1f ms |\n", what, v[int((NR + 1) / 2)], v[NR] }'
done
rm -f cut.fig

echo
echo "| Create, 2,000 rows by 26 clustered | median | slowest |"
echo "|---|---|---|"
make_table 2000 > rows2000.txt
for _ in $(seq "$runs"); do "$bench" cells "$work/rows2000.txt" 2>/dev/null | tail -1; done > cells.fig
sort -n cells.fig | awk '{ k[NR] = $1 } END { printf "| to the viewer shown | %.2f s | %.2f s |\n", k[int((NR + 1) / 2)], k[NR] }'
sort -n -k2 cells.fig | awk '{ k[NR] = $2 } END { printf "| to the cells known (R has told the map) | %.2f s | %.2f s |\n", k[int((NR + 1) / 2)], k[NR] }'
rm -f rows2000.txt*

echo
echo "| long run, 3,000 rows by 26 clustered | median | slowest |"
echo "|---|---|---|"
make_table 3000 > rows3000.txt
for _ in $(seq "$runs"); do "$bench" cancel "$work/rows3000.txt" 2>/dev/null | tail -1; done > cancel.fig
sort -n cancel.fig | awk '{ k[NR] = $1 } END { printf "| start to the progress window shown | %.2f s | %.2f s |\n", k[int((NR + 1) / 2)], k[NR] }'
sort -n -k2 cancel.fig | awk '{ k[NR] = $2 } END { printf "| Cancel to R ended and the message shown | %.2f s | %.2f s |\n", k[int((NR + 1) / 2)], k[NR] }'

echo
echo "| the 2,000 most variable of 60,000 rows by 26 | time | peak |"
echo "|---|---|---|"
make_table 60000 > rows60000.txt
for _ in $(seq "$runs"); do figures_of "$bench" top "$work/rows60000.txt"; done > top.fig
set -- $(median_in top.fig)
echo "| read the table, write rows60000.txt.top2000.txt | $(echo "$1" | awk '{ printf "%.0f", 1000 * $1 }') ms | $(($2 / 1024)) MB |"

echo
echo "| viewer, 4724 by 4724 JPEG | time | peak |"
echo "|---|---|---|"
# The display JPEG of EXAMPLE.txt, as a creation leaves it.
"$bench" create "$work/EXAMPLE.txt" >/dev/null 2>&1
cp "$work/EXAMPLE.txt.jpg" "$work/big.jpg"
: > view.fig
for _ in $(seq "$runs"); do  # interleaved
  figures_of "$bench" decode "$work/big.jpg" | sed 's/^/decode /' >> view.fig
  figures_of "$bench" fit "$work/big.jpg" | sed 's/^/fit /' >> view.fig
  figures_of "$bench" show "$work/big.jpg" | sed 's/^/show /' >> view.fig
done
for mode in decode fit show; do
  grep "^$mode " view.fig | cut -d' ' -f2- > "$mode.fig"
  set -- $(median_in "$mode.fig")
  eval "${mode}_s=$1"
  label=$mode
  [ $mode = decode ] && label="libjpeg alone, same scale"
  [ $mode = fit ] && label="viewer's load and fit"
  [ $mode = show ] && label="the viewer shown, its first frame drawn"
  echo "| $label | $(echo "$1" | awk "{ printf \"%.1f\", 1000 * \$1 }") ms | $(($2 / 1024)) MB |"
done
echo "| ratio, load and fit | $(echo "$fit_s $decode_s" | awk '{ printf "%.2f", $1 / $2 }') | |"
echo "| ratio, shown | $(echo "$show_s $decode_s" | awk '{ printf "%.2f", $1 / $2 }') | |"

echo
echo "| zoom, 4724 by 4724 JPEG | median | slowest |"
echo "|---|---|---|"
: > zoom.fig
: > region.fig
for _ in $(seq "$runs"); do  # interleaved
  "$bench" zoom "$work/big.jpg" 2>/dev/null >> zoom.fig
  "$bench" region "$work/big.jpg" 2>/dev/null >> region.fig
done
row() { # label, file, column: median and slowest
  printf '| %s | %s | %s |\n' "$1" "$(median_col "$2" "$3" | ms)" "$(slowest_col "$2" "$3" | ms)"
}
row "key 1 to the drawn frame" zoom.fig 1
row "libjpeg alone, the region the view shows" region.fig 1
paste -d' ' zoom.fig region.fig | awk '{ print $1 / $7 }' > ratio.fig
echo "| ratio | $(median_col ratio.fig 1 | awk '{ printf "%.2f", $1 }') | |"
paste -d' ' zoom.fig region.fig | awk '{ print $1 - $7 }' > gap.fig
row "key 1 less libjpeg alone, run by run" gap.fig 1
row "one redraw while dragging at natural size" zoom.fig 2
row "a drag leaving the decoded part, to its frame" zoom.fig 4
fitted=$(median_col zoom.fig 5) peak=$(median_col zoom.fig 6)
echo "$fitted $peak" | awk '{ printf "| the program, fitted view | %.1f MB | |\n| its peak at natural size | %.1f MB (+%.1f) | |\n", $1 / 1024, $2 / 1024, ($2 - $1) / 1024 }'

echo
echo "| Create on EXAMPLE.txt against its floor | median |"
echo "|---|---|"
: > floor.fig
for _ in $(seq "$runs"); do  # interleaved
  c=$(figures_of "$bench" create "$work/EXAMPLE.txt" | cut -d' ' -f1,8,5)
  b=$(figures_of "$bench" bare | cut -d' ' -f1)
  a=$(figures_of "$bench" bare-aside "$work/EXAMPLE.txt" | cut -d' ' -f1,5)
  d=$(figures_of "$bench" decode "$work/big.jpg" | cut -d' ' -f1)
  m=$("$bench" map 2>/dev/null)
  # Wall times, the program's CPU time over the creation, and R's CPU time
  # in Create and bare with the earlier pictures moved aside.
  echo "$c $b $a $d $m" | awk '{ print $1, $4, $5, $7, $8, $3, $2, $6 }' >> floor.fig
done
for col in 1 2 3 4 5; do
  label=$(echo "Create|bare Rscript writing over the earlier pictures|bare Rscript, the earlier pictures moved aside first|bare 1/4-scale decode|bare window mapped" | cut -d'|' -f$col)
  echo "| $label | $(median_col floor.fig $col | ms) |"
done
# The program's own part: Create's median less the floor's in the same
# condition (the earlier pictures moved aside), as R's time varies by tens
# of ms from one run to the next.
echo "$(median_col floor.fig 1) $(median_col floor.fig 3) $(median_col floor.fig 4) $(median_col floor.fig 5)" |
  awk '{ printf "| the program'"'"'s own part (Create less the rest) | %.1f ms |\n", 1000 * ($1 - $2 - $3 - $4) }'
echo "$(median_col floor.fig 2) $(median_col floor.fig 3)" |
  awk '{ printf "| keeping the earlier pictures (R writing new files, not over old ones) | %.1f ms |\n", 1000 * ($2 - $1) }'
echo "| the program's CPU time over the creation | $(median_col floor.fig 6 | ms) |"
echo "$(median_col floor.fig 7) $(median_col floor.fig 8)" |
  awk '{ printf "| R'"'"'s CPU time in Create against bare Rscript, the pictures moved aside | %.0f ms, %.0f ms: %.3f |\n", 1000 * $1, 1000 * $2, $1 / $2 }'

echo
echo "| start-up until the window is mapped | time |"
echo "|---|---|"
for what in program bare; do
  if [ $what = program ]; then
    cmd="$root/build/Brindlewoodcraft5" title=Brindlewoodcraft5
  else
    cmd="$bench window" title=bare
  fi
  t=$(for _ in $(seq "$runs"); do "$bench" mapped "$title" $cmd; done | sort -n |
    awk '{ l[NR] = $1 } END { printf "%.1f", 1000 * l[int((NR + 1) / 2)] }')
  echo "| $what | $t ms |"
done

if [ -n "$outside" ]; then
  echo
  echo "| after R: rows x columns | kind | R's end to the viewer mapped | bare decode + bare window | event loop held at most (median, slowest) |"
  echo "|---|---|---|---|---|"
  # R's end, noted by a stand-in Rscript first on the search path.
  mkdir -p "$work/bin"
  real_rscript=$(command -v Rscript)
  printf '#!/bin/sh\n"%s" "$@"\ns=$?\ndate +%%s.%%N > "%s/r_end"\nexit $s\n' \
    "$real_rscript" "$work" > "$work/bin/Rscript"
  chmod +x "$work/bin/Rscript"
  anchor=$(for _ in $(seq "${AFTER_RUNS:-3}"); do
    d=$(figures_of "$bench" decode "$work/big.jpg" | cut -d' ' -f1)
    m=$("$bench" map 2>/dev/null)
    echo "$d $m" | awk '{ print $1 + $2 }'
  done | sort -n | awk '{ l[NR] = $1 } END { printf "%.1f ms", 1000 * l[int((NR + 1) / 2)] }')
  for shape in ${AFTER:-300x40:clustered 1500x40:clustered 3000x40:clustered 6000x24:clustered
      800x800:clustered 300x3000:clustered 20000x24:simple}; do
    size=${shape%%:*} kind=${shape#*:}
    rows=${size%x*} columns=${size#*x}
    make_table "$rows" "$columns" > after.txt
    : > after.fig
    for _ in $(seq "${AFTER_RUNS:-3}"); do
      rm -f after.txt.* r_end
      "$work/mapat" 1000 1000 600 > mapped.out &
      watcher=$!
      until grep -q ready mapped.out 2>/dev/null; do sleep 0.05; done
      held=$(PATH="$work/bin:$PATH" BRINDLEWOOD_WATCH_LOOP=1 "$bench" after "$work/after.txt" "$kind" 2>&1 >/dev/null |
        sed -n 's/^the event loop was held for at most \([0-9.]*\) ms$/\1/p')
      wait "$watcher" || true
      echo "$(tail -1 mapped.out) $(cat r_end) $held" | awk '{ printf "%.1f %s\n", 1000 * ($1 - $2), $3 }' >> after.fig
    done
    echo "| $rows x $columns | $kind | $(median_col after.fig 1) ms | $anchor | $(median_col after.fig 2) ms, $(slowest_col after.fig 2) ms |"
  done
  rm -f after.txt*

  echo
  echo "| R's CPU, clustered Create of 6,000 x 24 | Create | bare Rscript temp.R | ratio |"
  echo "|---|---|---|---|"
  make_table 6000 24 > r6000.txt
  : > rcreate.fig
  : > rbare.fig
  for _ in $(seq "${AFTER_RUNS:-3}"); do  # interleaved; bare runs the temp.R Create left
    figures_of "$bench" create "$work/r6000.txt" | cut -d' ' -f5 >> rcreate.fig
    figures_of "$bench" bare | cut -d' ' -f5 >> rbare.fig
  done
  c=$(median_col rcreate.fig 1) b=$(median_col rbare.fig 1)
  echo "$c $b" | awk '{ printf "| R'"'"'s CPU time | %.2f s | %.2f s | %.3f |\n", $1, $2, $1 / $2 }'
  rm -f r6000.txt*

  echo
  echo "| key 1, taken from outside | median | slowest |"
  echo "|---|---|---|"
  : > key.fig
  : > libjpeg.fig
  for _ in $(seq "$runs"); do  # interleaved
    "$bench" view "$work/big.jpg" 2>/dev/null &
    viewer=$!
    id=$(viewer_window)
    sleep 0.5
    "$work/keypix" "$id" 1 >> key.fig
    kill "$viewer"
    wait "$viewer" 2>/dev/null || true
    "$bench" libjpeg-region "$work/big.jpg" >> libjpeg.fig
  done
  row "key 1 to its first frame" key.fig 1
  row "libjpeg-turbo alone, the region in view" libjpeg.fig 1
  paste -d' ' key.fig libjpeg.fig | awk '{ print $1 - $3 }' > keygap.fig
  row "key 1 less libjpeg-turbo alone, run by run" keygap.fig 1
  row "key 1 to the frame that stays" key.fig 2

  echo
  echo "| a cut across a tree of 20,000 genes, taken from outside | median | slowest |"
  echo "|---|---|---|"
  "$bench" cut-view 20000 57 "$work/big.jpg" 2>/dev/null &
  viewer=$!
  id=$(viewer_window)
  sleep 0.5
  # Ctrl and a click halfway up the tree; then ] and [ in turn, each
  # recolouring the band across row 500.
  xdotool mousemove --window "$id" 116 500 keydown ctrl click 1 keyup ctrl
  sleep 0.5
  : > more.fig
  : > fewer.fig
  for _ in $(seq "$runs"); do
    "$work/keypix" "$id" bracketright >> more.fig
    "$work/keypix" "$id" bracketleft >> fewer.fig
  done
  row "] to the frame that stays" more.fig 2
  row "[ to the frame that stays" fewer.fig 2

  echo
  echo "| a close-up of a branch of 20,000 genes by 57 samples | median | slowest |"
  echo "|---|---|---|"
  # The root's join picked, then Enter, once to learn the close-up's size.
  xdotool mousemove --window "$id" 11 500 click 1
  rest=$(awk '/^VmRSS/ { print $2 }' "/proc/$viewer/status")
  xdotool key Return
  close=""
  until [ -n "$close" ]; do
    sleep 0.2
    close=$(xwininfo -root -tree | awk '/genes x 57 samples/ { print $1; exit }')
  done
  size=$(xwininfo -id "$close" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  open=$(awk '/^VmRSS/ { print $2 }' "/proc/$viewer/status")
  : > close.fig
  for _ in $(seq "$runs"); do
    xdotool mousemove --window "$close" 50 50 key Escape
    sleep 0.3
    xdotool mousemove --window "$id" 500 500
    # shellcheck disable=SC2086
    "$work/mapwait" key Return $size >> close.fig
    close=""
    until [ -n "$close" ]; do
      sleep 0.05
      close=$(xwininfo -root -tree | awk '/genes x 57 samples/ { print $1; exit }')
    done
  done
  row "Enter to the close-up's window mapped (mapwait)" close.fig 1
  echo "| the viewer's memory, the close-up open against shut | +$(((open - rest) / 1024)) MB | |"
  kill "$viewer"
  wait "$viewer" 2>/dev/null || true
fi

echo
echo "| rows x columns | kind | R's time | estimate | ratio | R's peak | estimate | ratio |"
echo "|---|---|---|---|---|---|---|---|"
for shape in $shapes; do
  size=${shape%%:*} kind=${shape#*:}
  rows=${size%x*} columns=${size#*x}
  make_table "$rows" "$columns" > shape.txt
  "$bench" script "$work/shape.txt" "$kind"
  set -- $(figures_of "$bench" bare) $("$bench" estimate "$rows" "$columns" "$kind")
  echo "$rows $columns $kind $1 $3 $6 $7" | awk '{
    printf "| %d x %d | %s | %.1f s | %.1f s | %.2f | %.2f GB | %.2f GB | %.2f |\n",
      $1, $2, $3, $4, $6, $6 / $4, $5 * 1024 / 1e9, $7 / 1000, ($7 / 1000) / ($5 * 1024 / 1e9) }'
  rm -f shape.txt*
done
