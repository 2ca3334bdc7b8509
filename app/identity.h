// How the desktop knows the program's windows: their X class, which a
// desktop entry names in StartupWMClass, and the program's icon.
#pragma once

// Gives every window made from now on the class "Brindlewoodcraft5" and
// the program's icon.
void set_desktop_identity();
