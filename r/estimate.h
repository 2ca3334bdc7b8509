// What R needs to draw a heat map of a table of a given size, memory and
// time, from figures measured with this program's own script, and the
// refusal of a table that this machine's memory cannot hold.
#pragma once

#include <string>

#include "platform/memory.h"
#include "platform/text.h"
#include "table/table.h"

struct RunEstimate {
  long long bytes;  // R's peak memory
  double seconds;
};

// For `rows` genes by `columns` samples. Clustering grows with the square of
// the rows and of the columns (the distances between every two of them),
// each pair measured over the other side.
RunEstimate estimate_run(long rows, long columns, bool clustered);

// Which sides of a table make clustering it need more than `bytes` of
// memory (when not 0) or `seconds`: each side judged as if the other were
// no longer than it, so that a tall table names its rows, a wide one its
// columns, and a big square one both.
struct Excess {
  bool rows = false;
  bool columns = false;
};
Excess clustering_excess(const TableShape& shape, long long bytes, double seconds);

// The refusal of a table whose heat map needs more memory than `memory`
// has free; none when it fits, or when the platform cannot tell.
DataProblem memory_problem(const TableShape& shape, bool clustered, const platform::Memory& memory);

// "a few seconds", "about 40 seconds", "about 1.5 minutes", "about 3 hours".
std::string about_duration(double seconds);
