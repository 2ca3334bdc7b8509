// The look at the data table before R: the faults R would draw wrongly are
// caught, and everything R reads correctly passes untouched.
#include <gtest/gtest.h>

#include "harness/gui.h"
#include "render/data_check.h"

namespace {

TEST(DataTableProblem, CatchesWhatRWouldDrawWrongly) {
  const struct {
    const char* name;
    const char* text;
    const char* problem;
  } cases[] = {
      {"numbers", "gene s1 s2\ng1 1 -2.5e3\ng2 0x1A 3\n", ""},
      {"missing values and logicals", "gene s1 s2\ng1 NA 2\ng2 TRUE F\n", ""},
      {"tabs, CRLF and blank lines", "gene\ts1\ts2\r\n\r\ng1\t1\t2\r\n", ""},
      {"a column of words", "gene s1 s2\ng1 1 2\ng2 3 high\n",
       "has a column that is not numeric: column 3 (s2) holds 'high' on line 3"},
      {"a header one field short", "s1 s2\ng1 1 2\n", "has 3 fields on line 2 but 2 in its header"},
      {"a ragged row", "gene s1 s2\ng1 1 2\ng2 3\n", "has 2 fields on line 3 but 3 in its header"},
      // Left to R, which reports these itself.
      {"empty", "", ""},
      {"header only", "gene s1 s2\n", ""},
      {"comma-separated", "gene,s1,s2\ng1,1,2\n", ""},
      {"quoted names", "gene s1\n\"g 1\" 1\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(data_table_problem(c.text), c.problem) << c.name;
}

TEST(DataFileProblem, NamesAFileThatCannotBeRead) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "ok.txt", "gene s1\ng1 1\n");
  EXPECT_EQ(data_file_problem((dir.path() / "ok.txt").string()), "");
  EXPECT_EQ(data_file_problem((dir.path() / "gone.txt").string()),
            "cannot be read: No such file or directory");
}

TEST(ValidUtf8, AcceptsUtf8AndRejectsStrayBytes) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"/data/expr.txt", true},
      {"/d/caf\xc3\xa9.txt", true},
      {"/d/\xe2\x82\xac \xf0\x9f\x98\x80", true},
      {"/d/caf\xe9.txt", false},
      {"/d/\xc3", false},
      {"/d/\xc0\xaf", false},      // overlong
      {"/d/\xed\xa0\x80", false},  // a UTF-16 surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(valid_utf8(c.text), c.valid) << c.text;
}

TEST(DataFileProblem, RefusesANameRCannotUseInAUtf8Locale) {
  gui::TempDir dir;
  const std::string latin1 = (dir.path() / "caf\xe9.txt").string();
  gui::write_text(latin1, "gene s1\ng1 1\n");
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(data_file_problem(latin1),
            "has a name that is not valid UTF-8, which R cannot use in a UTF-8 locale; rename it");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(data_file_problem(latin1), "");
  if (old)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
