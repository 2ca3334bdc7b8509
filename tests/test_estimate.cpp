// The model of what R needs for a heat map, against what R took here, and
// the refusal of a table this machine cannot cluster.
#include <gtest/gtest.h>

#include "render/estimate.h"

namespace {

TEST(EstimateRun, FollowsWhatRTookAndNeverFallsShortOfItsMemory) {
  // Rscript temp.R on tables of 24 samples: seconds and peak MB.
  const struct {
    long rows;
    bool clustered;
    double seconds, mb;
  } measured[] = {
      {1000, true, 3.4, 276},   {4000, true, 11.2, 426},  {5000, true, 13.3, 732},
      {6000, true, 16.7, 912},  {8000, true, 27.1, 1128}, {20000, true, 135, 6100},
      {20000, false, 2.3, 311}, {60000, false, 4.9, 334},
  };
  for (const auto& m : measured) {
    SCOPED_TRACE(std::to_string(m.rows) + (m.clustered ? " clustered" : " simple"));
    const RunEstimate e = estimate_run(m.rows, 24, m.clustered);
    EXPECT_GT(e.bytes / 1e6, 0.95 * m.mb);
    EXPECT_LT(e.bytes / 1e6, 1.4 * m.mb);
    EXPECT_GT(e.seconds, 0.75 * m.seconds);
    EXPECT_LT(e.seconds, 1.3 * m.seconds);
  }
}

TEST(MemoryProblem, RefusesWhatTheFreeMemoryCannotHold) {
  const platform::Memory desktop{16'000'000'000LL, 12'000'000'000LL};
  const struct {
    long rows;
    bool clustered;
    platform::Memory memory;
    const char* what;
  } cases[] = {
      {60000, true, desktop,
       "has 60,000 rows: clustering them needs about 63.4 GB of memory, and this computer has "
       "12.0 GB free"},
      {20000, true, desktop, ""},
      {20000, true, {16'000'000'000LL, 4'000'000'000LL},
       "has 20,000 rows: clustering them needs about 7.3 GB of memory, and this computer has "
       "4.0 GB free"},
      {60000, false, desktop, ""},
      {60000, false, {1'000'000'000LL, 200'000'000LL},
       "has 60,000 rows and 24 columns: drawing them needs about 387 MB of memory, and this "
       "computer has 200 MB free"},
      {60000, true, {}, ""},  // a platform that cannot tell
  };
  for (const auto& c : cases) {
    const DataProblem p = memory_problem({c.rows, 24}, c.clustered, c.memory);
    EXPECT_EQ(p.what, c.what) << c.rows;
    if (c.clustered && p) {
      EXPECT_NE(p.fix.find("choose Simple Heatmap, or keep fewer rows"), std::string::npos);
    }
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
