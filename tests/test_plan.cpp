// The plan of a Create, made before R on a machine of the test's own: the
// refusals (with the ways out they offer), the room on the disk, the
// pictures and the long run, the tables the ways out make, and the ways
// out as a graph: none leads back to a refusal.
#include <gtest/gtest.h>

#include "create/offers.h"
#include "create/plan.h"
#include "create/creation.h"
#include "harness/support.h"

namespace {

const HeatmapChoice clustered{"green", "red", true, SaveFormat::tiff};
const HeatmapChoice simple{"green", "red", false, SaveFormat::png};
// A desktop: 16 GB, 12 GB of it free, and a disk with room.
const Machine desktop{{16'000'000'000LL, 12'000'000'000LL}, 500'000'000'000LL};

class Planning : public ::testing::Test {
 protected:
  std::string table(const std::string& name, const std::string& text) {
    const std::string path = (dir.path() / name).string();
    gui::write_text(path, text);
    return path;
  }
  gui::TempDir dir;
};

TEST_F(Planning, AGoodTableGetsItsPicturesAndItsTime) {
  const std::string data = table("x.txt", gui::expression_table(40, 6));
  const Plan plan = plan_creation(data, clustered, desktop);
  ASSERT_FALSE(plan.refused) << plan.refused->problem.what;
  EXPECT_EQ(plan.shape.rows, 40);
  EXPECT_EQ(plan.shape.columns, 6);
  EXPECT_EQ(plan.saved, data + ".tif");
  EXPECT_EQ(plan.display, data + ".jpg");
  EXPECT_GT(plan.pictures_bytes, 67'000'000);
  EXPECT_GT(plan.estimate_seconds, 0);
  EXPECT_FALSE(plan.ways_out.any());
  EXPECT_EQ(*plan.table, gui::read_text(data));  // the text read, kept
}

// Each refusal before R, with what it offers.
TEST_F(Planning, RefusesBeforeRWithTheWaysOutThatFit) {
  const Machine small{{16'000'000'000LL, 2'000'000'000LL}, 500'000'000'000LL};
  const Machine full_disk{desktop.memory, 20'000'000};
  const struct {
    const char* name;
    std::string text;
    HeatmapChoice choice;
    Machine machine;
    Ending ending;
    const char* what;
    bool ways_out, rows;
  } cases[] = {
      {"a table R would not draw right", "gene,s1,s2\ng1,1,2\ng2,2,1\n", clustered, desktop,
       Ending::refused, "is comma-separated", false, false},
      {"too many rows to cluster", gui::expression_table(20000, 3), clustered, small,
       Ending::refused, "has 20,000 rows: clustering them needs about", true, true},
      {"too many columns to cluster", gui::expression_table(3, 12000), clustered, small,
       Ending::refused, "has 12,000 columns: clustering them needs about", true, false},
      {"too big even to draw", gui::expression_table(20000, 3), simple,
       Machine{{16'000'000'000LL, 100'000'000LL}, -1}, Ending::refused,
       "has 20,000 rows and 3 columns: drawing them needs about", false, false},
      {"no room for the pictures", gui::expression_table(10, 3), clustered, full_disk,
       Ending::disk_short, "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Plan plan = plan_creation(table("t.txt", c.text), c.choice, c.machine);
    ASSERT_TRUE(plan.refused);
    EXPECT_EQ(plan.refused->ending, c.ending);
    EXPECT_EQ(plan.refused->problem.what.find(c.what), 0u) << plan.refused->problem.what;
    EXPECT_EQ(plan.ways_out.plain, c.ways_out);
    EXPECT_EQ(plan.ways_out.top_rows, c.rows);
  }
  const Plan disk =
      plan_creation(table("t.txt", "gene s1 s2\ng1 1 2\ng2 2 1\n"), clustered, full_disk);
  EXPECT_EQ(disk.refused->room, 20'000'000);
  EXPECT_EQ(disk.refused->need, disk.pictures_bytes);
  // Pictures R could not save under their own names: a name the folder
  // cannot take, a folder of the user's at one.
  const Plan too_long = plan_creation(
      table(std::string(248, 'n') + ".txt", gui::expression_table(4, 3)), clustered, desktop);
  ASSERT_TRUE(too_long.refused);
  EXPECT_EQ(too_long.refused->problem.what,
            "has a name too long for its pictures: their names would be 256 bytes, and its folder "
            "takes names of at most 255");
  gui::fs::create_directory(dir.path() / "f.txt.tif");
  const Plan folder =
      plan_creation(table("f.txt", gui::expression_table(4, 3)), clustered, desktop);
  ASSERT_TRUE(folder.refused);
  EXPECT_EQ(folder.refused->problem.what,
            "would be drawn over a folder: " + (dir.path() / "f.txt.tif").string() +
                " is a folder, not a picture");
  // A platform that cannot tell its memory or room refuses nothing for them.
  EXPECT_FALSE(
      plan_creation(table("t.txt", gui::expression_table(20000, 3)), clustered, Machine{}).refused);
}

TEST_F(Planning, ALongClusteredRunOffersTheWaysOut) {
  const Plan tall =
      plan_creation(table("t.txt", gui::expression_table(20000, 4)), clustered, desktop);
  ASSERT_FALSE(tall.refused);
  EXPECT_GT(tall.estimate_seconds, 60);
  EXPECT_TRUE(tall.ways_out.plain);
  EXPECT_TRUE(tall.ways_out.top_rows);
  const Plan quick =
      plan_creation(table("q.txt", gui::expression_table(20000, 4)), simple, desktop);
  EXPECT_FALSE(quick.ways_out.any());
}

// The most variable rows are taken from the text already read: the data
// file may be gone by then.
TEST_F(Planning, TheMostVariableRowsComeFromTheTableRead) {
  const std::string data = table("genome.txt", gui::expression_table(3000, 4));
  const Plan whole = plan_creation(data, clustered, desktop);
  gui::fs::remove(data);
  const Plan top = plan_way_out(whole, {WayOut::Kind::top_rows, 500}, desktop);
  ASSERT_FALSE(top.refused) << top.refused->problem.what;
  EXPECT_EQ(top.data_path, data + ".top500.txt");
  EXPECT_EQ(top.derived_from, data);
  EXPECT_EQ(top.derived_words, "the 500 most variable of the 3000 rows of " + data);
  EXPECT_EQ(top.shape.rows, 500);
  EXPECT_EQ(*top.table, gui::read_text(top.data_path));

  // A file of the user's at its name is kept, and said.
  gui::write_text(data + ".top1000.txt", "gene s1\nmine 1\n");
  const Plan kept = plan_way_out(whole, {WayOut::Kind::top_rows, 1000}, desktop);
  ASSERT_FALSE(kept.refused) << kept.refused->problem.what;
  EXPECT_EQ(kept.derived_words, "the 1000 most variable of the 3000 rows of " + data +
                                    "; the file that stood at " + data + ".top1000.txt is kept as " +
                                    data + ".top1000.yours.txt");
  EXPECT_EQ(gui::read_text(data + ".top1000.yours.txt"), "gene s1\nmine 1\n");
}

// A table of a way out that cannot be written holds nothing: no line may
// say it does, and the reason is the one said.
TEST_F(Planning, AWayOutThatCannotBeWrittenIsSaidNotToHoldAnything) {
  const std::string data = table("genome.txt", gui::expression_table(3000, 4));
  Plan whole = plan_creation(data, clustered, desktop);
  whole.data_path = (dir.path() / "gone" / "genome.txt").string();
  std::string path, words = "stale";
  const DataProblem unwritten =
      write_way_out(whole, {WayOut::Kind::top_rows, 500}, &path, &words);
  EXPECT_EQ(unwritten.what, "No such file or directory");
  EXPECT_EQ(path, whole.data_path + ".top500.txt");
  EXPECT_EQ(words, "");
}

// A table of `rows` by `columns` whose every `each`th row is constant.
std::string with_constant_rows(int rows, int columns, int each) {
  std::string text = gui::expression_table(rows, columns);
  std::string out;
  size_t at = 0;
  for (int line = 0; at < text.size(); ++line) {
    const size_t end = text.find('\n', at);
    std::string l = text.substr(at, end - at);
    if (line > 0 && line % each == 0) {
      l = l.substr(0, l.find(' '));
      for (int c = 0; c < columns; ++c) l += " 8";
    }
    out += l + "\n";
    at = end + 1;
  }
  return out;
}

// What a refusal is for, without its numbers: "has 60,000 rows: ..." and
// "has 2,000 rows: ..." are one cause.
std::string cause(const Plan& plan) {
  std::string c;
  for (char ch : plan.refused->problem.what.substr(0, plan.refused->problem.what.find(':')))
    if (!std::isdigit(static_cast<unsigned char>(ch)) && ch != ',') c += ch;
  return c;
}

// Every way out of every plan, followed: each leads to a drawing, or to a
// refusal for a cause not met on its way there, and no path ends in
// refusals only.
TEST_F(Planning, NoWayOutLeadsBackToARefusal) {
  const Machine small{{16'000'000'000LL, 1'000'000'000LL}, 500'000'000'000LL};
  // R's write.table(m, sep = "\t", quote = FALSE, col.names = NA).
  std::string exported = gui::expression_table(30, 5);
  exported.replace(0, exported.find(' '), "");
  for (char& ch : exported) ch = ch == ' ' ? '\t' : ch;
  const struct {
    const char* name;
    std::string text;
    HeatmapChoice choice;
    Machine machine;
  } starts[] = {
      {"a genome, one row constant", with_constant_rows(60000, 8, 59999), clustered, small},
      {"a genome, a third of its rows constant", with_constant_rows(60000, 8, 3), clustered, small},
      {"single cells, rows constant", with_constant_rows(50, 10000, 4), clustered, small},
      {"write.table's tab-begun header", exported, clustered, desktop},
      {"write.table's tab-begun header, simple", exported, simple, desktop},
      {"a header of the samples alone", "s1 s2 s3\ng1 1 2 3\ng2 3 1 2\ng3 8 8 8\n", simple,
       desktop},
      {"a fifth of the rows constant, simple", with_constant_rows(50, 6, 5), simple, desktop},
  };
  int ways = 0, drawn = 0;
  for (const auto& s : starts) {
    SCOPED_TRACE(s.name);
    struct Step {
      Plan plan;
      std::vector<std::string> causes;  // of the refusals on the way
    };
    std::vector<Step> todo = {{plan_creation(table("start.txt", s.text), s.choice, s.machine), {}}};
    bool reached_a_drawing = false;
    while (!todo.empty()) {
      Step step = std::move(todo.back());
      todo.pop_back();
      const Plan& plan = step.plan;
      if (!plan.refused) reached_a_drawing = true;
      if (plan.refused) step.causes.push_back(cause(plan));
      std::vector<WayOut> taken;
      if (plan.ways_out.plain) taken.push_back({WayOut::Kind::plain, 0});
      if (plan.ways_out.named_header) taken.push_back({WayOut::Kind::named_header, 0});
      if (plan.ways_out.varying_rows) taken.push_back({WayOut::Kind::varying_rows, 0});
      if (plan.ways_out.top_rows)
        for (long n : offered_row_counts(plan.shape, plan.machine.memory.available))
          taken.push_back({WayOut::Kind::top_rows, static_cast<size_t>(n)});
      for (const WayOut& way : taken) {
        ++ways;
        Step next{plan_way_out(plan, way, s.machine), step.causes};
        if (next.plan.refused) {
          const std::string c = cause(next.plan);
          EXPECT_EQ(std::count(step.causes.begin(), step.causes.end(), c), 0)
              << "a way out of " << plan.data_path << " is refused again: " << c;
        } else {
          ++drawn;
        }
        if (next.causes.size() < 4) todo.push_back(std::move(next));
      }
    }
    EXPECT_TRUE(reached_a_drawing);
  }
  EXPECT_GT(ways, 10);
  EXPECT_EQ(drawn, ways);  // (on these tables every way out draws)
}

}  // namespace
