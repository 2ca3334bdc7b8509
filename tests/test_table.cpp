// What every reader of a table shares: lines ended as R ends them, fields
// split as R's scan splits them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "harness/support.h"
#include "table/table.h"

namespace {

TEST(NextLine, EndsALineAtLfCrLfOrALoneCr) {
  const std::string text = "a\nb\r\nc\rd\r\re";
  std::vector<std::string> lines;
  size_t start = 0;
  for (std::string line; next_line(text, &start, &line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
}

TEST(SplitFields, SplitsAsScanDoesAndSaysWhereACommentBegins) {
  const struct {
    const char* line;
    bool closed;
    std::vector<std::string> fields;
    size_t comment;
  } cases[] = {
      {" g1\t 1.5  2 ", true, {"g1", "1.5", "2"}, std::string::npos},
      {"\"my gene\" 'it\\'s' 5'UTR", true, {"my gene", "it's", "5'UTR"}, std::string::npos},
      {"\"a #1\" 2 #DIV/0! 3", true, {"a #1", "2"}, 9},
      {"g1 1#2", true, {"g1", "1"}, 4},
      {"g1 \"open", false, {"g1"}, std::string::npos},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> fields;
    size_t comment = 0;
    EXPECT_EQ(split_fields(c.line, fields, &comment), c.closed);
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(comment, c.comment);
  }
}

// R names NaN and Inf without regard to case, as its locale folds letters:
// in a Turkish locale "I" and "i" are two letters. The check reads each cell
// as R does in the locale R runs in, whatever the program's own.
TEST(NumericForR, ReadsInfAndNanAsRDoesInTheUsersLocale) {
  gui::TempDir dir;
  ASSERT_EQ(
      gui::sh("localedef -i tr_TR -f UTF-8 " + gui::quote((dir.path() / "tr_TR.UTF-8").string()) +
              " 2>&1 >/dev/null; echo $?"),
      "0\n");
  const std::vector<std::string> cells = {"inf",      "Inf", "-Inf", "INF",  "infinity", "Infinity",
                                          "INFINITY", "nan", "NaN",  "-iNf", "1"};
  std::string header = "gene", row = "g1", other = "g2";
  for (size_t i = 0; i < cells.size(); ++i) {
    header += " s" + std::to_string(i);
    row += " " + cells[i];
    other += " 1";
  }
  gui::write_text(dir.path() / "t.txt", header + "\n" + row + "\n" + other + "\n");
  for (const char* locale : {"C.UTF-8", "tr_TR.UTF-8"}) {
    SCOPED_TRACE(locale);
    setenv("LOCPATH", dir.path().c_str(), 1);
    setenv("LC_ALL", locale, 1);
    // R's own reading: which columns it reads as numbers.
    const std::string r = gui::sh(
        "cd " + gui::quote(dir.path().string()) +
        " && Rscript -e 'x <- read.table(\"t.txt\", header = TRUE, sep = \"\", "
        "stringsAsFactors = FALSE); cat(sapply(x[-1], is.numeric), sep = \" \")' 2>/dev/null");
    std::string ours;
    for (const std::string& cell : cells) {
      double v;
      ours += std::string(ours.empty() ? "" : " ") + (numeric_for_r(cell, &v) ? "TRUE" : "FALSE");
    }
    EXPECT_EQ(ours, r);
    if (std::string(locale) == "tr_TR.UTF-8") {
      EXPECT_NE(r.find("FALSE"), std::string::npos) << r;
    }
  }
  unsetenv("LOCPATH");
  unsetenv("LC_ALL");
}

// R is the judge of how it prints a number it read as a name: numbers of
// every size and digit count, side by side with as.character.
TEST(RCharacter, WritesANumberAsRsAsCharacterDoes) {
  std::mt19937 rng(20261225);
  std::vector<double> numbers = {0,    1,         -1,   100000, 123456, 1e15,
                                 1e16, 0.1 + 0.2, 1e-5, 2000,   26,     1234567890123456789.0,
                                 3e9,  0.0001,    1.5,  -0.25};
  for (int i = 0; i < 3000; ++i) {
    const double mantissa = static_cast<double>(rng() % 100000000) / std::pow(10.0, rng() % 9);
    numbers.push_back((rng() % 2 ? -1 : 1) * mantissa *
                      std::pow(10.0, static_cast<int>(rng() % 61) - 30));
  }
  gui::TempDir dir;
  std::string text;
  char written[40];
  for (double v : numbers) std::snprintf(written, sizeof written, "%.17g\n", v), text += written;
  gui::write_text(dir.path() / "n.txt", text);
  const std::string r =
      gui::sh("cd " + gui::quote(dir.path().string()) +
              " && Rscript -e 'cat(as.character(as.numeric(readLines(\"n.txt\"))), "
              "sep = \"\\n\")' 2>&1");
  std::istringstream lines(r);
  int wrong = 0;
  for (double v : numbers) {
    std::string said;
    std::getline(lines, said);
    if (r_character(v) != said && ++wrong <= 10)
      ADD_FAILURE() << "%.17g " << v << ": ours " << r_character(v) << ", R's " << said;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
