// How a run of R ended, worded for a person: the terminal's line, the
// message window's text, R's own error and a hint for the usual causes.
#pragma once

#include <string>
#include <vector>

#include "message/message.h"
#include "render/r_run.h"
#include "render/r_script.h"

// The heading of every message about a creation that made no heat map.
extern const char* const no_heat_map;

// The hint for a disk too full for a run's pictures, and whether the data
// file's folder has less room than they need in `format` (`room` and
// `need`, if given, get the figures; a folder whose room is unknown is not
// short).
extern const char* const disk_full_hint;
bool disk_short(const std::string& data_path, SaveFormat format, long long* room = nullptr,
                long long* need = nullptr);

// The diagnostic line for a finished "Rscript temp.R"; empty when R
// succeeded.
std::string r_run_problem(const ShellRun& run);

// The message for a run of R on `data_path`, saving in `format`, that made
// no heat map: what happened, R's error and a hint.
Failure r_failure(const std::string& data_path, SaveFormat format, const ShellRun& run);

// R's error in its output: from the last line that begins with "Error" on,
// at most `max_lines`, without R's "Calls:" and "Execution halted" lines;
// the last lines when there is no such line.
std::vector<std::string> r_error_lines(const std::string& err, size_t max_lines = 6);

// One plain sentence on the likely cause of the errors people meet most;
// empty for others.
std::string r_error_hint(const std::string& err);
