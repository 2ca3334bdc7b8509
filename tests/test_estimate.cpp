// The model of what R needs for a heat map, against what R took here, and
// the refusal of a table this machine cannot cluster.
#include <gtest/gtest.h>

#include <cmath>

#include "r/estimate.h"

namespace {

// No R is started here: estimate_run is held against recorded figures, so a change to the model
// has to satisfy every shape at once, small and large, clustered and simple.
TEST(EstimateRun, FollowsWhatRTookAndNeverFallsShortOfItsMemory) {
  // Rscript temp.R on tables of many shapes, on one machine: seconds and
  // peak GB (the median of two runs where there were two); then the shapes
  // that took a sixth longer or more on another day.
  const struct {
    long rows, columns;
    bool clustered;
    // Gigabytes here are 10^9 bytes, the unit the loop below divides by; figures added in units of
    // 2^30 would shift both memory bounds.
    double seconds, gb;
  } measured[] = {
      {30, 30, true, 0.7, 0.264},        {300, 300, true, 1.4, 0.275},
      {800, 800, true, 4.6, 0.336},      {1000, 1000, true, 7.5, 0.385},
      {1200, 1200, true, 12.4, 0.434},   {1500, 1500, true, 25.6, 0.503},
      {2000, 2000, true, 62.1, 0.757},   {1000, 24, true, 2.3, 0.289},
      {4000, 24, true, 7.6, 0.589},      {5000, 24, true, 10.9, 0.747},
      {8000, 24, true, 19.7, 1.168},     {10000, 24, true, 25.6, 1.776},
      {15000, 24, true, 58.2, 3.542},    {20000, 24, true, 113.1, 6.332},
      {50, 2000, true, 3.8, 0.339},      {50, 5000, true, 11.4, 0.605},
      {50, 10000, true, 36.4, 1.805},    {100, 2000, true, 4.3, 0.353},
      {2000, 100, true, 3.7, 0.345},     {100, 8000, true, 32.2, 1.383},
      {200, 5000, true, 18.5, 0.749},    {5000, 200, true, 20.4, 0.775},
      {500, 3000, true, 18.8, 0.564},    {3000, 500, true, 21.3, 0.554},
      {30, 30, false, 0.6, 0.261},       {1000, 1000, false, 1.9, 0.342},
      {2000, 2000, false, 5.7, 0.581},   {20000, 24, false, 1.6, 0.322},
      {60000, 24, false, 3.5, 0.371},    {50, 10000, false, 1.9, 0.352},
      {100, 8000, false, 2.4, 0.343},    {8000, 100, false, 1.7, 0.332},
      {2000, 10000, false, 25.2, 1.629},
      // The other day.
      {30, 30, true, 1.0, 0.264},        {300, 300, true, 2.25, 0.273},
      {800, 800, true, 6.45, 0.336},     {1000, 1000, true, 10.05, 0.385},
      {1200, 1200, true, 15.35, 0.434},  {1500, 1500, true, 31.8, 0.503},
      {1000, 24, true, 2.75, 0.289},     {50, 2000, true, 4.9, 0.339},
      {200, 5000, true, 21.8, 0.749},    {5000, 200, true, 25.8, 0.775},
      {30, 30, false, 0.85, 0.261},      {1000, 1000, false, 3.45, 0.342},
      {2000, 2000, false, 8.95, 0.581},  {20000, 24, false, 2.35, 0.322},
      {60000, 24, false, 6.15, 0.371},   {50, 10000, false, 2.7, 0.352},
      {100, 8000, false, 3.3, 0.343},    {8000, 100, false, 2.55, 0.332},
      {2000, 10000, false, 30.65, 1.629},
  };
  for (const auto& m : measured) {
    // The checks do not stop at a failure, and many rows share a loop, so the trace is what tells
    // which shape and which kind of heat map missed its bounds.
    SCOPED_TRACE(std::to_string(m.rows) + " x " + std::to_string(m.columns) +
                 (m.clustered ? " clustered" : " simple"));
    const RunEstimate e = estimate_run(m.rows, m.columns, m.clustered);
    // The memory bounds are lopsided because an estimate that is too low lets a run start that
    // cannot finish. For 20000 x 24, measured at 6.332 GB, the estimate has to lie between about
    // 6.02 and 9.50 GB.
    EXPECT_GT(e.bytes / 1e9, 0.95 * m.gb);
    EXPECT_LT(e.bytes / 1e9, 1.5 * m.gb);
    // A shape timed on both days has to meet both figures, which leaves a narrow window. The
    // simple 1000 x 1000 took 1.9 s and 3.45 s, so its estimate must be above 3.45 / 1.5 = 2.3 s
    // and below 1.5 * 1.9 = 2.85 s.
    EXPECT_GT(e.seconds, m.seconds / 1.5);
    EXPECT_LT(e.seconds, 1.5 * m.seconds);
  }
}

// A tall table names its rows, a wide one its columns, a big square one both.
TEST(ClusteringExcess, NamesTheSideThatIsTooLong) {
  const long long memory = 12'000'000'000LL;
  const struct {
    long rows, columns;
    bool too_many_rows, too_many_columns;
  } cases[] = {
      {60000, 24, true, false}, {2000, 30000, false, true}, {40000, 40000, true, true},
      {5000, 24, false, false}, {50, 10000, false, false},
  };
  for (const auto& c : cases) {
    // An infinite time limit leaves memory alone to decide these cases.
    const Excess e = clustering_excess({c.rows, c.columns}, memory, INFINITY);
    EXPECT_EQ(e.rows, c.too_many_rows) << c.rows << " x " << c.columns;
    EXPECT_EQ(e.columns, c.too_many_columns) << c.rows << " x " << c.columns;
  }
  // Within a minute: a wide table's rows do not make it long.
  EXPECT_FALSE(clustering_excess({50, 10000}, 0, 60).rows);
  // These rows took R 113.1 s in the measurements above; even the lowest estimate allowed there,
  // 113.1 / 1.5 = 75.4 s, is past the 60 s limit.
  EXPECT_TRUE(clustering_excess({20000, 24}, 0, 60).rows);
}

TEST(MemoryProblem, RefusesWhatTheFreeMemoryCannotHold) {
  // The second figure is the free memory, the one the messages quote and the need is compared
  // with. The 20000 x 24 table needs about 7.4 GB, so it passes with 12 GB free and is refused
  // with 4 GB, though the first figure is 16 GB both times.
  const platform::Memory desktop{16'000'000'000LL, 12'000'000'000LL};
  const struct {
    long rows, columns;
    bool clustered;
    platform::Memory memory;
    // An empty text means the table is accepted.
    const char* what;
    const char* fix;
  } cases[] = {
      {60000, 24, true, desktop,
       "has 60,000 rows: clustering them needs about 63.4 GB of memory, and this computer has "
       "12.0 GB free",
       "choose Simple Heatmap, or keep fewer rows"},
      {20000, 24, true, desktop, "", ""},
      {20000,
       24,
       true,
       {16'000'000'000LL, 4'000'000'000LL},
       "has 20,000 rows: clustering them needs about 7.4 GB of memory, and this computer has "
       "4.0 GB free",
       "choose Simple Heatmap, or keep fewer rows"},
      {60000, 24, false, desktop, "", ""},
      {60000,
       24,
       false,
       {1'000'000'000LL, 200'000'000LL},
       "has 60,000 rows and 24 columns: drawing them needs about 416 MB of memory, and this "
       "computer has 200 MB free",
       "keep fewer rows"},
      {60000, 24, true, {}, "", ""},  // a platform that cannot tell
      {2000, 30000, true, desktop,
       "has 30,000 columns: clustering them needs about 21.5 GB of memory, and this computer "
       "has 12.0 GB free",
       "choose Simple Heatmap, or keep fewer columns"},
      {40000, 40000, true, desktop,
       "has 40,000 rows and 40,000 columns: clustering them needs about 200.3 GB of memory, "
       "and this computer has 12.0 GB free",
       "keep fewer rows and columns"},
  };
  for (const auto& c : cases) {
    const DataProblem p = memory_problem({c.rows, c.columns}, c.clustered, c.memory);
    // The reason is compared whole, so its wording, separators and rounding are all fixed by this
    // test.
    EXPECT_EQ(p.what, c.what) << c.rows;
    // The advice only has to contain the expected words and may say more. An empty expectation is
    // found in any string, so for accepted tables this line checks nothing.
    EXPECT_NE(p.fix.find(c.fix), std::string::npos) << p.fix;
  }
}

TEST(EstimateTexts, SayTimeMemoryAndCountsPlainly) {
  const struct {
    // Times are rounded coarsely: 34 s goes to the nearest ten, 56 s becomes a minute, and 80 s,
    // or 1.33 minutes, goes to the nearest half.
    double seconds;
    const char* text;
  } durations[] = {{2, "a few seconds"},       {34, "about 30 seconds"}, {56, "about 1 minute"},
                   {80, "about 1.5 minutes"},  {125, "about 2 minutes"}, {1080, "about 18 minutes"},
                   {3 * 3600, "about 3 hours"}};
  for (const auto& d : durations) EXPECT_EQ(about_duration(d.seconds), d.text) << d.seconds;
  // Units are decimal: 849.5 million bytes round up to 850 MB, and from the gigabytes on one
  // decimal is kept.
  EXPECT_EQ(platform::memory_text(849'500'000), "850 MB");
  EXPECT_EQ(platform::memory_text(6'310'000'000LL), "6.3 GB");
  EXPECT_EQ(platform::with_thousands(60000), "60,000");
  // Three digits take no comma; the seven below take two.
  EXPECT_EQ(platform::with_thousands(999), "999");
  EXPECT_EQ(platform::with_thousands(1234567), "1,234,567");
}

}  // namespace
