// Option state: the rules by which the option callbacks set the choices,
// the start choices and the choice a command draws by. Driven directly; the
// window test checks the same rules through the mouse.
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

// Each test gives the state back as it found it, so that the start choices
// are there for the test that looks at them, in whatever order they run.
class Options : public ::testing::Test {
 protected:
  void TearDown() override {
    lowval = low;
    highval = high;
    heatmap = kind;
    heatmap2 = kind2;
    ping = png;
    jpg = jpeg;
  }
  const std::string low = lowval, high = highval;
  const int kind = heatmap, kind2 = heatmap2, png = ping, jpeg = jpg;
};

TEST_F(Options, StartGreenToRedClusteredAsTiff) {
  const HeatmapChoice at_start = chosen_heatmap();
  EXPECT_EQ(at_start.low, "green");
  EXPECT_EQ(at_start.high, "red");
  EXPECT_TRUE(at_start.clustered);
  EXPECT_EQ(at_start.format, SaveFormat::tiff);
  EXPECT_EQ(heatmap, 0);
}

struct KindCase {
  const char* name;
  int heatmap_before, heatmap2_before;
  void (*callback)(Fl_Widget*, void*);
  int heatmap_after, heatmap2_after;
};

TEST_F(Options, KindCallbacksMakeTheirOwnKindTheChosenOne) {
  const KindCase cases[] = {
      {"simple from advanced", 0, 1, heatmap_callback, 1, 0},
      {"advanced from simple", 1, 0, heatmap2_callback, 0, 1},
      // The space bar on the selected button must not turn its kind off.
      {"advanced again", 0, 1, heatmap2_callback, 0, 1},
      {"simple again", 1, 0, heatmap_callback, 1, 0},
      {"advanced from neither", 0, 0, heatmap2_callback, 0, 1},
  };
  for (const KindCase& c : cases) {
    heatmap = c.heatmap_before;
    heatmap2 = c.heatmap2_before;
    c.callback(nullptr, nullptr);
    EXPECT_EQ(heatmap, c.heatmap_after) << c.name;
    EXPECT_EQ(heatmap2, c.heatmap2_after) << c.name;
  }
}

TEST_F(Options, FormatCallbacksFlipIndependently) {
  ping = 0;
  jpg = 0;
  ping1(nullptr, nullptr);
  jpeg1(nullptr, nullptr);
  EXPECT_EQ(ping, 1);
  EXPECT_EQ(jpg, 1);
  ping1(nullptr, nullptr);
  EXPECT_EQ(ping, 0);
  EXPECT_EQ(jpg, 1);
}

TEST_F(Options, ColourCallbacksStoreLowerCaseRColourNames) {
  struct {
    void (*callback)(Fl_Widget*, void*);
    const std::string* target;
    const char* colour;
  } const cases[] = {
      {lowblue, &lowval, "blue"},       {lowgreen, &lowval, "green"},
      {lowpurple, &lowval, "purple"},   {lowred, &lowval, "red"},
      {loworange, &lowval, "orange"},   {lowyellow, &lowval, "yellow"},
      {highblue, &highval, "blue"},     {highgreen, &highval, "green"},
      {highpurple, &highval, "purple"}, {highred, &highval, "red"},
      {highorange, &highval, "orange"}, {highyellow, &highval, "yellow"},
  };
  for (const auto& c : cases) {
    lowval = highval = "none";
    c.callback(nullptr, nullptr);
    EXPECT_EQ(*c.target, c.colour);
    EXPECT_EQ(c.target == &lowval ? highval : lowval, "none") << c.colour;
  }
}

TEST_F(Options, ChosenHeatmapFollowsTheFlagsByTheirPrecedence) {
  const SaveFormat png = SaveFormat::png, jpeg = SaveFormat::jpeg, tiff = SaveFormat::tiff;
  const struct {
    const char* name;
    int heatmap, heatmap2, ping, jpg;
    bool clustered;
    SaveFormat format;
  } cases[] = {
      {"defaults", 0, 1, 0, 0, true, tiff},
      {"PNG wins over JPEG", 0, 1, 1, 1, true, png},
      {"JPEG", 0, 1, 0, 1, true, jpeg},
      {"simple when neither kind", 0, 0, 0, 0, false, tiff},
      {"simple kind, PNG", 1, 0, 1, 0, false, png},
      {"heatmap is not read", 1, 1, 0, 0, true, tiff},
  };
  for (const auto& c : cases) {
    heatmap = c.heatmap;
    heatmap2 = c.heatmap2;
    ping = c.ping;
    jpg = c.jpg;
    lowval = "purple";
    highval = "orange";
    const HeatmapChoice choice = chosen_heatmap();
    EXPECT_EQ(choice.clustered, c.clustered) << c.name;
    EXPECT_EQ(choice.format, c.format) << c.name;
    EXPECT_EQ(choice.low + " " + choice.high, "purple orange") << c.name;
  }
}

}  // namespace
