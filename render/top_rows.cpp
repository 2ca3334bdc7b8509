// The way out for a table too big to cluster: a table of its most variable
// rows, written beside it, and the offer of it in the program's windows.
#include "render/top_rows.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/memory.h"
#include "render/create.h"
#include "render/estimate.h"
#include "render/table_file.h"

namespace {

// top_rows_table opens its output with this text and write_top_rows looks for it before replacing
// a file, so changing it makes tables written earlier count as somebody else's. The leading # has
// the table's readers skip the line as a comment.
const char* const mark = "# Made by Brindlewoodcraft5: ";

std::string file_name(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The offer's button, which keeps what it needs and goes with its window.
// Its label follows the count chosen beside it.
class OfferButton : public Fl_Button {
 public:
  OfferButton(int x, int y, const std::string& data_path, Fl_Window* from,
              const std::vector<long>& counts)
      : Fl_Button(x, y, 300, 28), data_path(data_path), from(from), counts(counts) {}
  // The menu's position indexes `counts` directly, which holds because add_top_rows_offer adds the
  // menu items in the order of `counts`.
  long chosen() const { return counts[static_cast<size_t>(choice->value())]; }
  void relabel() {
    // The label is built in a temporary string, so the button must take a copy; label() would keep
    // a pointer to freed text.
    copy_label(("Cluster the " + with_thousands(chosen()) + " most variable rows").c_str());
  }

  const std::string data_path;
  Fl_Window* const from;
  const std::vector<long> counts;
  // Null until add_top_rows_offer sets it. It must have a menu and a selected value before
  // chosen() or relabel() runs.
  Fl_Choice* choice = nullptr;
};

void choice_callback(Fl_Widget*, void* button) { static_cast<OfferButton*>(button)->relabel(); }

void offer_callback(Fl_Widget* w, void*) {
  const auto* o = static_cast<OfferButton*>(w);
  // Hiding a window does not delete its widgets, so `o` can still be read on the next line.
  o->window()->hide();
  create_top_rows(o->data_path, static_cast<size_t>(o->chosen()), o->from);
}

}  // namespace

// Sample variance, dividing by n - 1, with NaN cells left out: {1, 2, NaN, 6} has mean 3 and
// squares 4 + 1 + 9, giving 14 / 2 = 7. Fewer than two numbers give NaN, which most_variable
// leaves out.
double row_variance(const std::vector<double>& values) {
  long double sum = 0;
  size_t n = 0;
  for (double v : values)
    if (!std::isnan(v)) sum += v, ++n;
  if (n < 2) return NAN;
  // Equal numbers have no spread, whatever the rounding of their mean.
  const auto first = std::find_if(values.begin(), values.end(),
                                  [](double v) { return !std::isnan(v); });
  // Without this exact zero, a rounding residue could pass the `> 0` test in most_variable and a
  // constant row be kept.
  if (std::all_of(values.begin(), values.end(),
                  [&](double v) { return std::isnan(v) || v == *first; }))
    return 0;
  const long double mean = sum / n;
  long double squares = 0;
  for (double v : values)
    if (!std::isnan(v)) squares += (v - mean) * (v - mean);
  return static_cast<double>(squares / (n - 1));
}

// Variances {4, NaN, 9, 0, 4} with n = 2 leave rows 0, 2 and 4, ranked 2, 0, 4 and cut to 2, 0;
// the result is {0, 2}. The stable sort lets the earlier row win a tie. Fewer than n come back
// when too few rows vary.
std::vector<size_t> most_variable(const std::vector<double>& variances, size_t n) {
  std::vector<size_t> order;
  for (size_t i = 0; i < variances.size(); ++i)
    if (variances[i] > 0) order.push_back(i);  // NaN compares false
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return variances[a] > variances[b]; });
  if (order.size() > n) order.resize(n);
  // Back to file order, so the kept rows stand in the new table as they did in the old.
  std::sort(order.begin(), order.end());
  return order;
}

TopRows top_rows_table(const std::string& table, size_t n, const std::string& source) {
  // Whole lines with their own ends (LF or CR LF), for copying as they are.
  std::vector<std::string> lines;
  std::vector<double> variances;
  std::string header;
  std::vector<std::string> fields;
  std::vector<double> values;
  size_t start = table.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;  // a byte-order mark
  while (start < table.size()) {
    // A last line without a break makes find return npos; the minimum then brings `end` to the
    // table's size, and the loop stops.
    const size_t end = std::min(table.find('\n', start), table.size() - 1) + 1;
    const std::string line = table.substr(start, end - start);
    start = end;
    std::string bare = line;
    while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
    if (!split_fields(bare, fields) || fields.empty()) continue;  // comment or blank
    if (header.empty()) {
      header = line;
      continue;
    }
    values.clear();
    // Column 0 is the row's name and takes no part in the variance.
    for (size_t col = 1; col < fields.size(); ++col) {
      double v;
      values.push_back(numeric_for_r(fields[col], &v) ? v : NAN);
    }
    lines.push_back(line);
    // `lines` and `variances` grow together, so an index from most_variable fits both.
    variances.push_back(row_variance(values));
  }
  TopRows top;
  top.from = static_cast<long>(lines.size());
  const std::vector<size_t> kept = most_variable(variances, n);
  top.kept = static_cast<long>(kept.size());
  const std::string end_of_line = header.size() > 1 && header[header.size() - 2] == '\r' ? "\r\n"
                                                                                          : "\n";
  top.text = mark + std::string("the ") + std::to_string(top.kept) + " most variable of the " +
             std::to_string(top.from) + " rows of " + source + end_of_line;
  top.text += header;
  if (!header.empty() && header.back() != '\n') top.text += end_of_line;
  for (size_t i : kept) {
    top.text += lines[i];
    if (lines[i].back() != '\n') top.text += end_of_line;
  }
  return top;
}

// The count is in the name, so "a.txt" with 500 gives "a.txt.top500.txt" and tables of different
// counts do not replace each other.
std::string top_rows_path(const std::string& data_path, size_t n) {
  return data_path + ".top" + std::to_string(n) + ".txt";
}

bool written_by_top_rows(const std::string& text) { return text.rfind(mark, 0) == 0; }

// An empty DataProblem means success. `written` is set before the first check, so it names the
// path on failure too.
DataProblem write_top_rows(const std::string& data_path, size_t n, std::string* written) {
  const std::string path = top_rows_path(data_path, n);
  *written = path;
  if (std::ifstream existing{path, std::ios::binary}) {
    // A file shorter than the mark leaves NUL bytes at the end of `first`, so it does not match
    // and is not replaced.
    std::string first(std::strlen(mark), '\0');
    existing.read(&first[0], static_cast<std::streamsize>(first.size()));
    if (!written_by_top_rows(first))
      return {"a file of that name is there, and this program did not write it",
              "rename or move that file, then try again"};
  }
  std::string text, error;
  if (!read_table_text(data_path, &text, &error))
    return {"the data file cannot be read: " + error,
            "check that the file is still there and that you may read it"};
  const TopRows top = top_rows_table(text, n, file_name(data_path));

  // Written whole under a hidden name first, so that a table of that name
  // is never half-written.
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  // In the same directory as the final name, so the rename stays within one file system.
  const std::string partial = dir + "." + file_name(path) + ".partial";
  int err = 0;
  if (std::FILE* f = std::fopen(partial.c_str(), "wb")) {
    if (std::fwrite(top.text.data(), 1, top.text.size(), f) != top.text.size()) err = errno;
    // Buffered bytes may reach the disk only here, so a full disk can show up at the close; an
    // earlier error is kept.
    if (std::fclose(f) != 0 && err == 0) err = errno;
    if (err == 0 && std::rename(partial.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) std::remove(partial.c_str());
  } else {
    err = errno;
  }
  if (err != 0)
    return {std::strerror(err), "copy the data file to a folder of your own, and try again"};
  std::fprintf(stderr, "table %s holds the %ld most variable of the %ld rows of %s\n",
               path.c_str(), top.kept, top.from, data_path.c_str());
  return {};
}

// A table of 1,500 rows is offered 500 and 1,000 at most, and only where the estimate fits the
// time and memory; `available` of 0 lifts the memory limit.
std::vector<long> offered_row_counts(const TableShape& shape, long long available) {
  std::vector<long> counts;
  for (long n : {500L, 1000L, 2000L, 5000L}) {
    const RunEstimate e = estimate_run(n, shape.columns, true);
    if (n < shape.rows && e.seconds <= 60 && (available == 0 || e.bytes <= available))
      counts.push_back(n);
  }
  return counts;
}

// Returns the height used, 0 when nothing is offered. FLTK adds both widgets to the group open at
// the call, which then owns them.
int add_top_rows_offer(int x, int y, const std::string& data_path, const TableShape& shape,
                       Fl_Window* from) {
  const std::vector<long> counts = offered_row_counts(shape, platform::memory().available);
  if (counts.empty()) return 0;
  OfferButton* o = new OfferButton(x, y, data_path, from, counts);
  o->callback(offer_callback);
  o->choice = new Fl_Choice(x + 310, y, 90, 28);
  for (long n : counts) o->choice->add(with_thousands(n).c_str());
  // Without 2,000 the last count is selected, the largest since they ascend.
  const auto preferred = std::find(counts.begin(), counts.end(), 2000L);
  o->choice->value(static_cast<int>(preferred != counts.end() ? preferred - counts.begin()
                                                              : counts.size() - 1));
  o->choice->callback(choice_callback, o);
  o->relabel();
  return 28;
}
