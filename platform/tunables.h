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

// Work from the event loop goes in steps of this long at the most, between
// which the windows answer: the reading and the check of a table (the
// check in slices of this much text), the finding of its cells while R
// runs (this much text a step), the files beside the data.
constexpr double step_seconds = 0.025;
constexpr unsigned long scan_bytes = 64 << 10;
constexpr unsigned long cells_bytes = 1 << 20;
// How long a second window in the same folder may hold the script: this
// many looks, this far apart.
constexpr int script_tries = 500;
constexpr double script_try_seconds = 0.02;
// A stopped R has this long between TERM and KILL; a run is looked at
// this often (its memory, its progress), and this often while it starts
// or a stopped one ends. The last this many bytes of R's standard error
// are kept for the message window.
constexpr double grace_seconds = 2.0;
constexpr double look_seconds = 0.25;
constexpr double close_look_seconds = 0.01;
constexpr unsigned long r_err_tail_bytes = 16 * 1024;

// The most text a table may hold, packed or unpacked: R would need many
// times as much memory to read a larger one. It is read (or unpacked)
// this much a step. No cell spans more lines than this: a quote open
// longer is a mistake, and splitting the growing record again on each
// line must stay cheap.
constexpr unsigned long long table_text_limit = 1ULL << 30;
constexpr unsigned long read_step_bytes = 4 << 20;
constexpr int cell_lines_limit = 64;
// The most scans a JPEG may hold: a progressive picture of a heat map has
// about ten, and each scan means another pass over all its data.
constexpr int jpeg_scan_limit = 500;

// In the viewer: a click that moves less than this many screen pixels is a
// click, more a drag that pans; a click this near a join picks it; what is
// found is zoomed to at least this many screen pixels across; an arrow key
// pans this many.
constexpr int click_slack = 3;
constexpr double join_reach = 5;
constexpr double found_pixels = 12;
constexpr int arrow_step = 100;
// The names of the rows in view are written beside them once the rows are
// this many screen pixels tall, and R's own labels have less room than
// this in view; the columns' likewise.
constexpr double pinned_pixels = 12;
constexpr double label_room = 40;

// The files of a heat map's map are written once its viewer's first frame
// is drawn, or after this long should it not be.
constexpr double map_files_after_seconds = 0.5;

// A close-up's cells are this many screen pixels a side, its names this
// many pixels high: a size that reads.
constexpr int close_up_cell = 18;
constexpr int close_up_font = 14;
// The longest side, and the most pixels, a close-up saved as a picture
// may have (the toolkit draws it whole, off the screen, first).
constexpr int close_up_picture_side = 16000;
constexpr double close_up_picture_pixels = 25e6;
// The most cells whose colours a close-up keeps worked out (a few bytes
// each).
constexpr unsigned long close_up_kept_cells = 2'000'000;

// A zoomed view's overview of the whole picture: its longer side.
constexpr int overview_side = 160;

// The square a viewer fits its picture to.
constexpr int viewer_box = 1000;

}  // namespace tunables
