// The model of what R needs for a heat map, against what R took here, and
// the refusal of a table this machine cannot cluster.
#include <gtest/gtest.h>

#include <cmath>

#include "render/estimate.h"

namespace {

TEST(EstimateRun, FollowsWhatRTookAndNeverFallsShortOfItsMemory) {
  // Rscript temp.R on tables of many shapes: seconds and peak GB (the last
  // three measured in an earlier round).
  const struct {
    long rows, columns;
    bool clustered;
    double seconds, gb;
  } measured[] = {
      {1000, 24, true, 2.18, 0.288},    {5000, 24, true, 10.56, 0.747},
      {10000, 24, true, 30.3, 1.776},   {20000, 24, true, 104.9, 6.333},
      {50, 2000, true, 4.27, 0.339},    {50, 5000, true, 12.72, 0.605},
      {50, 10000, true, 35.13, 1.805},  {200, 5000, true, 21.43, 0.749},
      {500, 3000, true, 19.6, 0.558},   {1000, 1000, true, 8.68, 0.384},
      {2000, 2000, true, 161.1, 0.757}, {3000, 500, true, 18.77, 0.555},
      {5000, 200, true, 20.29, 0.775},  {20000, 24, false, 1.89, 0.322},
      {60000, 24, false, 4.16, 0.377},  {50, 10000, false, 2.44, 0.352},
      {2000, 2000, false, 7.15, 0.581}, {2000, 10000, false, 31.16, 1.629},
      {4000, 24, true, 11.2, 0.426},    {6000, 24, true, 16.7, 0.912},
      {8000, 24, true, 27.1, 1.128},
  };
  for (const auto& m : measured) {
    SCOPED_TRACE(std::to_string(m.rows) + " x " + std::to_string(m.columns) +
                 (m.clustered ? " clustered" : " simple"));
    const RunEstimate e = estimate_run(m.rows, m.columns, m.clustered);
    EXPECT_GT(e.bytes / 1e9, 0.95 * m.gb);
    EXPECT_LT(e.bytes / 1e9, 1.5 * m.gb);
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
    const Excess e = clustering_excess({c.rows, c.columns}, memory, INFINITY);
    EXPECT_EQ(e.rows, c.too_many_rows) << c.rows << " x " << c.columns;
    EXPECT_EQ(e.columns, c.too_many_columns) << c.rows << " x " << c.columns;
  }
  // Within a minute: a wide table's rows do not make it long.
  EXPECT_FALSE(clustering_excess({50, 10000}, 0, 60).rows);
  EXPECT_TRUE(clustering_excess({15000, 24}, 0, 60).rows);
}

TEST(MemoryProblem, RefusesWhatTheFreeMemoryCannotHold) {
  const platform::Memory desktop{16'000'000'000LL, 12'000'000'000LL};
  const struct {
    long rows, columns;
    bool clustered;
    platform::Memory memory;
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
    EXPECT_EQ(p.what, c.what) << c.rows;
    EXPECT_NE(p.fix.find(c.fix), std::string::npos) << p.fix;
  }
}

TEST(EstimateTexts, SayTimeMemoryAndCountsPlainly) {
  const struct {
    double seconds;
    const char* text;
  } durations[] = {{2, "a few seconds"},       {34, "about 30 seconds"},
                   {56, "about 1 minute"},     {80, "about 1.5 minutes"},
                   {125, "about 2 minutes"},
                   {1080, "about 18 minutes"}, {3 * 3600, "about 3 hours"}};
  for (const auto& d : durations) EXPECT_EQ(about_duration(d.seconds), d.text) << d.seconds;
  EXPECT_EQ(memory_text(849'500'000), "850 MB");
  EXPECT_EQ(memory_text(6'310'000'000LL), "6.3 GB");
  EXPECT_EQ(with_thousands(60000), "60,000");
  EXPECT_EQ(with_thousands(999), "999");
  EXPECT_EQ(with_thousands(1234567), "1,234,567");
}

}  // namespace
