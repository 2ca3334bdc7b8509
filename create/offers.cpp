// The ways out of a table too big to cluster: a button that draws it
// without clustering, and one that draws its N most variable rows.
#include "create/offers.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <utility>

#include "render/estimate.h"
#include "platform/tunables.h"

namespace {

// The offer's button, which keeps what it needs and goes with its window.
// Its label follows the count chosen beside it.
class OfferButton : public Fl_Button {
 public:
  OfferButton(int x, int y, const std::vector<long>& counts, WayOut take)
      : Fl_Button(x, y, 300, 28), counts(counts), take(std::move(take)) {}
  long chosen() const { return counts[static_cast<size_t>(choice->value())]; }
  void relabel() {
    copy_label(
        ("Cluster the " + platform::with_thousands(chosen()) + " most variable rows").c_str());
  }

  const std::vector<long> counts;
  const WayOut take;
  Fl_Choice* choice = nullptr;
};

void choice_callback(Fl_Widget*, void* button) { static_cast<OfferButton*>(button)->relabel(); }

// The window goes with the button, so what the button holds is taken first.
void offer_callback(Fl_Widget* w, void*) {
  const auto* o = static_cast<OfferButton*>(w);
  const WayOut take = o->take;
  const size_t chosen = static_cast<size_t>(o->chosen());
  o->window()->hide();
  take(chosen);
}

// "Draw it without clustering", which keeps the table it draws.
class PlainButton : public Fl_Button {
 public:
  PlainButton(int x, int y, WayOut take)
      : Fl_Button(x, y, 220, 28, "Draw it without clustering"), take(std::move(take)) {}
  const WayOut take;
};

void plain_callback(Fl_Widget* w, void*) {
  const WayOut take = static_cast<PlainButton*>(w)->take;
  w->window()->hide();
  take(0);
}

// "Cluster the N most variable rows" with a choice of N at (x, y), when
// there is a count to offer with `available` bytes free; the height used.
int add_top_rows_offer(int x, int y, const TableShape& shape, long long available,
                       const WayOut& take) {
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
    if (n < shape.rows && e.seconds <= tunables::long_run_seconds && (available == 0 || e.bytes <= available))
      counts.push_back(n);
  }
  return counts;
}

int add_ways_out(int x, int y, const TableShape& shape, bool rows_too_many, long long available,
                 const WayOut& take) {
  int h = rows_too_many ? add_top_rows_offer(x, y, shape, available, take) : 0;
  if (h > 0) h += 10;
  (new PlainButton(x, y + h, take))->callback(plain_callback);
  return h + 28;
}
