// The figures the program is tuned by, in one place: the pictures' size,
// the bound of a long run and the rows offered instead, and the delays the
// windows keep.
#pragma once

namespace tunables {

// The pictures R saves: 20 by 20 centimetres at 600 pixels an inch, 4,724
// pixels a side.
constexpr int picture_cm = 20;
constexpr int picture_dpi = 600;
constexpr int picture_side = 4724;

// A clustered run estimated longer than this offers its ways out, and the
// numbers of most variable rows offered keep within it.
constexpr double long_run_seconds = 60;
// The numbers of most variable rows offered, and the one chosen first.
constexpr long offered_rows[] = {500, 1000, 2000, 5000};
constexpr long first_offered_rows = 2000;

// The progress window comes once a creation has taken this long.
constexpr double progress_after_seconds = 1.0;
// The box naming a cell comes once the pointer has rested this long.
constexpr double box_after_seconds = 0.3;

// The files of a heat map's map are written once its viewer's first frame
// is drawn, or after this long should it not be.
constexpr double map_files_after_seconds = 0.5;

// The square a viewer fits its picture to.
constexpr int viewer_box = 1000;

}  // namespace tunables
