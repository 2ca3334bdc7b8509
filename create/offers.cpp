// The ways out of a table too big to cluster: a button that draws it
// without clustering, and one that draws its N most variable rows.
#include "create/offers.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <utility>

#include "platform/tunables.h"
#include "r/estimate.h"

namespace {

// The offer's button, which keeps what it needs and goes with its window.
// Its label follows the count chosen beside it.
class OfferButton : public Fl_Button {
 public:
  OfferButton(int x, int y, const std::vector<long>& counts, Take take)
      : Fl_Button(x, y, 300, 28), counts(counts), take(std::move(take)) {}
  long chosen() const { return counts[static_cast<size_t>(choice->value())]; }
  void relabel() {
    copy_label(
        ("Cluster the " + platform::with_thousands(chosen()) + " most variable rows").c_str());
  }

  const std::vector<long> counts;
  const Take take;
  Fl_Choice* choice = nullptr;
};

void choice_callback(Fl_Widget*, void* button) { static_cast<OfferButton*>(button)->relabel(); }

// The window goes with the button, so what the button holds is taken first.
void offer_callback(Fl_Widget* w, void*) {
  const auto* o = static_cast<OfferButton*>(w);
  const Take take = o->take;
  const size_t chosen = static_cast<size_t>(o->chosen());
  o->window()->hide();
  take({WayOut::Kind::top_rows, chosen});
}

// A button of one way out, which keeps what it draws.
class WayButton : public Fl_Button {
 public:
  WayButton(int x, int y, int w, const char* label, WayOut::Kind kind, Take take)
      : Fl_Button(x, y, w, 28, label), kind(kind), take(std::move(take)) {}
  const WayOut::Kind kind;
  const Take take;
};

void way_callback(Fl_Widget* w, void*) {
  const auto* b = static_cast<WayButton*>(w);
  const Take take = b->take;
  const WayOut way{b->kind, 0};
  w->window()->hide();
  take(way);
}

// "Cluster the N most variable rows" with a choice of N at (x, y), when
// there is a count to offer with `available` bytes free; the height used.
int add_top_rows_offer(int x, int y, const TableShape& shape, long long available,
                       const Take& take) {
  const std::vector<long> counts = offered_row_counts(shape, available);
  if (counts.empty()) return 0;
  OfferButton* o = new OfferButton(x, y, counts, take);
  o->callback(offer_callback);
  o->choice = new Fl_Choice(x + 310, y, 90, 28);
  for (long n : counts) o->choice->add(platform::with_thousands(n).c_str());
  const auto preferred = std::find(counts.begin(), counts.end(), tunables::first_offered_rows);
  o->choice->value(
      static_cast<int>(preferred != counts.end() ? preferred - counts.begin() : counts.size() - 1));
  o->choice->callback(choice_callback, o);
  o->relabel();
  return 28;
}

}  // namespace

std::vector<long> offered_row_counts(const TableShape& shape, long long available) {
  std::vector<long> counts;
  for (long n : tunables::offered_rows) {
    const RunEstimate e = estimate_run(n, shape.columns, true);
    if (n < shape.rows && e.seconds <= tunables::long_run_seconds &&
        (available == 0 || e.bytes <= available))
      counts.push_back(n);
  }
  return counts;
}

int add_ways_out(int x, int y, const WaysOut& ways, const TableShape& shape, long long available,
                 const Take& take) {
  int h = 0;
  const auto next = [&](int used) {
    if (used > 0) h += used + 10;
  };
  if (ways.top_rows) next(add_top_rows_offer(x, y + h, shape, available, take));
  if (ways.plain) {
    (new WayButton(x, y + h, 220, "Draw it without clustering", WayOut::Kind::plain, take))
        ->callback(way_callback);
    next(28);
  }
  if (ways.named_header) {
    (new WayButton(x, y + h, 300, "Name the row-name column and draw it",
                   WayOut::Kind::named_header, take))
        ->callback(way_callback);
    next(28);
  }
  return h > 0 ? h - 10 : 0;
}
