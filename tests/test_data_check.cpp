// The look at the data table before R: the faults R would draw wrongly, and
// the usual mis-formats, are named; everything R reads correctly passes.
#include <gtest/gtest.h>

#include "harness/gui.h"
#include "render/data_check.h"

namespace {

// Each case: the table text, whether the heat map is clustered, what the
// check must say (empty: left to R) and a part of its advice.
TEST(DataTableProblem, ReadsTheTableAsRDoes) {
  const struct {
    const char* name;
    std::string text;
    bool clustered;
    const char* what;
    const char* fix;
  } cases[] = {
      {"numbers", "gene s1 s2\ng1 1 -2.5e3\ng2 0x1A 3\n", true, "", ""},
      {"missing values and logicals", "gene s1 s2\ng1 NA 2\ng2 TRUE F\n", true, "", ""},
      {"tabs, CRLF and blank lines", "gene\ts1\ts2\r\n\r\ng1\t1\t2\r\ng2\t2\t1\r\n", true, "",
       ""},
      {"quoted names holding # and blanks, quoted numbers and an empty cell",
       "\"gene\" \"s 1\" 's2'\n\"g #1\" \"1.5\" 2\n'it\\'s' \"\" 1\n", true, "", ""},
      {"write.table with col.names = NA", "\"\" \"s1\" \"s2\"\n\"g1\" 1 2\n\"g2\" 2 1\n", true, "",
       ""},
      {"comments", "# made by hand\ngene s1 s2\ng1 1 2 # checked\ng2 2 1\n", true, "", ""},
      {"a UTF-8 byte-order mark", "\xef\xbb\xbfgene s1 s2\ng1 1 2\ng2 2 1\n", true, "", ""},
      // R would read on to the next quote, rows and all, into one name.
      {"a quote its line leaves open", "gene s1\n\"g\n1\" 1\n", true,
       "has a quote that its line leaves open: line 2 is '\"g'", "close the quote"},
      {"a missing value here and there", "gene s1 s2\ng1 NA 2\ng2 1 NaN\n", true, "", ""},
      {"simple: an infinite value", "gene s1 s2\ng1 1 Inf\ng2 2 1\n", false, "", ""},
      {"simple: a row of NA", "gene s1 s2\ng1 NA NA\ng2 2 1\ng3 1 1\n", false, "", ""},
      // Left to R, which reports it before drawing anything.
      {"empty", "", true, "", ""},
      // R would stop these while drawing.
      {"header only", "gene s1 s2\n", false, "has a header but no rows below it",
       "at least two rows and two columns"},
      {"one row of NA", "gene s1 s2\ng1 NA NA\n", true, "has a single row (line 2)",
       "at least two rows"},
      {"one column", "gene s1\ng1 1\ng2 2\n", false, "has a single column of numbers (column 2 (s1))",
       "two columns"},
      {"a single value", "gene s1 s2\ng1 1 NA\ng2 1 1\n", false,
       "holds a single value: every number in it is 1, so colour has nothing to tell apart",
       "the table you meant"},
      {"no number at all", "gene s1 s2\ng1 NA NA\ng2 NA NA\n", false,
       "holds no numbers at all: every cell is missing", "the table you meant"},

      // The usual exports, named as what they are.
      {"a header hidden by #", "#gene s1 s2 s3\ng1 1 2 3\ng2 3 2 1\ng3 2 2 2\n", true,
       "has its header on a line that begins with #: R skips line 1 as a comment and takes "
       "line 2 ('g1' ...) as the header",
       "remove the # at the start of line 1"},
      {"a header hidden by # without the row-name column", "# s1 s2\n\ng1 1 2\ng2 3 2\n", true,
       "has its header on a line that begins with #: R skips line 1 as a comment and takes "
       "line 3 ('g1' ...) as the header",
       "remove the #"},
      {"time points for names", "# hours after treatment\ngene 0 2 4 8\ng1 1 2 3 4\ng2 2 3 1 4\n",
       true, "", ""},
      {"time points in a table of the most variable rows",
       "# Made by Brindlewoodcraft5: the 2 of 3 rows\ngene 0 1 2 3 4 5 6\ng1 1 2 3 4 5 6 7\n"
       "g2 2 3 1 5 4 7 6\n",
       true, "", ""},
      {"time points below a comment as wide", "# hours 0 2 4 8\ngene 0 2 4 8\ng1 1 2 3 4\ng2 2 3 1 4\n",
       true, "", ""},
      {"a GenePattern GCT file",
       "#1.2\n2\t3\nName\tDescription\ts1\ts2\ts3\ng1\tna\t1\t2\t3\ng2\tna\t2\t1\t3\n", true,
       "is a GenePattern GCT file: line 1 is '#1.2' and line 2 holds its dimensions",
       "delete its first two lines and its Description column"},
      {"an empty cell between tabs", "gene\ts1\ts2\ts3\ng1\t1\t2\t3\ng2\t1\t\t3\n", true,
       "has an empty cell on line 3 (column 3 (s2)): R reads a run of tabs as one separator, so "
       "the values after it slide left",
       "write NA in every empty cell"},
      {"an empty cell at a line's start", "gene\ts1\ts2\ng1\t1\t2\n\t3\t4\n", true,
       "has an empty cell on line 3 (column 1 (gene)): R reads a run of tabs as one separator, "
       "so the values after it slide left",
       "NA"},
      {"an empty cell at a line's end", "gene\ts1\ts2\ng1\t1\t2\ng2\t3\t\n", true,
       "has an empty cell on line 3 (column 3 (s2)): R reads a run of tabs as one separator, so "
       "the values after it slide left",
       "NA"},
      {"a featureCounts table",
       "# Program:featureCounts v2.0.3\nGeneid\tChr\tStart\tEnd\tStrand\tLength\ts1\ts2\n"
       "g1\tchr1\t11\t20\t+\t10\t5\t6\ng2\tchr1;chr1\t30;50\t40;60\t-;-\t22\t1\t2\n",
       true,
       "is a featureCounts table: columns 2 to 6 (Chr, Start, End, Strand, Length) describe the "
       "genes, not samples",
       "cut -f 1,7-"},
      {"annotation columns", "gene\tsymbol\ts1\tnote\ts2\ng1\tTP53\t1\tx\t2\ng2\tMYC\t2\ty\t1\n",
       true,
       "has 2 columns that are not numeric: column 2 (symbol) holds 'TP53' on line 2; column 4 "
       "(note) holds 'x' on line 2",
       "only the first column (the row names) and the sample columns may stay"},
      {"a name in Latin-1", "gene s1 s2\ng1 1 2\ncaf\xe9 2 1\n", true,
       "has a name that is not UTF-8 text, as an older spreadsheet or Windows saves it: line 3 "
       "holds 'caf?'",
       "iconv -f WINDOWS-1252 -t UTF-8"},
      {"a sample name in Latin-1", "gene s\xe9" "1 s2\ng1 1 2\ng2 2 1\n", false,
       "has a name that is not UTF-8 text, as an older spreadsheet or Windows saves it: line 1 "
       "holds 's?1'",
       "save the table as UTF-8 text"},

      {"a column of words", "gene s1 s2\ng1 1 2\ng2 3 high\n", true,
       "has a column that is not numeric: column 3 (s2) holds 'high' on line 3", "NA"},
      {"a header one field short", "s1 s2\ng1 1 2\n", true,
       "has 3 fields on line 2 but 2 in its header: the header has no name for the row-name "
       "column",
       "col.names = NA"},
      {"write.table's default header", "\"s1\" \"s2\"\n\"g 1\" 1 2\n", true,
       "has 3 fields on line 2 but 2 in its header: the header has no name for the row-name "
       "column",
       "for instance gene"},
      {"a ragged row", "gene s1 s2\ng1 1 2\ng2 3\n", true,
       "has 2 fields on line 3 but 3 in its header", "NA"},
      {"a name with a blank", "gene s1 s2\ng1 1 2\nmy gene 3 4\n", true,
       "has 4 fields on line 3 but 3 in its header", "quote names"},
      {"comma-separated", "gene,s1,s2\ng1,1,2\n", true, "is comma-separated (line 1: 'gene,s1,s2')",
       "tab-delimited"},
      {"write.csv", "\"\",\"s1\",\"s2\"\n\"g1\",1.5,2\n", true,
       "is comma-separated (line 1: '\"\",\"s1\",\"s2\"')", "tab"},
      {"comma-separated with blanks in the header", "gene,sample 1,sample 2\ng1,1,2\n", true,
       "is comma-separated (line 2: 'g1,1,2')", "tab"},
      {"write.csv2", "\"\";\"s1\";\"s2\"\n\"g1\";1,5;2\n", true,
       "is semicolon-separated (line 1: '\"\";\"s1\";\"s2\"')", "semicolon by a tab"},
      {"decimal commas", "gene s1 s2\ng1 1.5 2\ng2 -0,25 2\n", true,
       "uses decimal commas: column 2 (s1) holds '-0,25' on line 3", "decimal point (1.5)"},
      {"UTF-16 with a byte-order mark", std::string("\xff\xfeg\0 \0s\0\n\0", 10), true,
       "is UTF-16 text (it begins with a UTF-16 byte-order mark), as spreadsheets save \"Unicode "
       "text\"",
       "iconv -f UTF-16"},
      {"UTF-16 without one", std::string("g\0e\0n\0e\0 \0s\0\n\0", 14), true,
       "is UTF-16 text (NUL bytes between its letters on line 1), as spreadsheets save \"Unicode "
       "text\"",
       "Tab delimited"},
      {"an .xlsx workbook", std::string("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0", 14), true,
       "is a zip archive (as an .xlsx workbook is), not a text table", "tab-delimited text"},
      {"a spreadsheet's own file", std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0\0\0", 12), true,
       "is not a text table: it holds NUL bytes (line 1), as a spreadsheet's own file does",
       "tab-delimited"},
      {"GEO series matrix",
       "!Series_title\t\"ALL\"\n!series_matrix_table_begin\n\"ID_REF\"\t\"GSM1\"\t\"GSM2\"\n"
       "\"1007_s_at\"\t7.1\t7.3\n!series_matrix_table_end\n",
       true, "holds the notes of a GEO series-matrix file: line 1 begins with '!Series_title'",
       "!series_matrix_table_begin"},
      {"GEO table's end marker kept", "\"ID_REF\" \"GSM1\"\n\"a\" 1\n!series_matrix_table_end\n",
       true,
       "holds the notes of a GEO series-matrix file: line 3 begins with "
       "'!series_matrix_table_end'",
       ""},
      {"clustered: an infinite value", "gene s1 s2\ng1 1 -Inf\ng2 2 1\n", true,
       "holds an infinite value, which clustering cannot use: column 3 (s2) holds '-Inf' on line 2",
       "Simple Heatmap"},
      {"clustered: a row of NA", "gene s1 s2\ng1 1 2\ng2 NA NaN\ng3 1 1\n", true,
       "has a row without a single number, which clustering cannot use: line 3 (g2) holds only "
       "missing values",
       "remove the row"},
      {"clustered: a column of NA", "gene s1 s2\ng1 1 NA\ng2 2 NA\n", true,
       "has a column without a single number, which clustering cannot use: column 3 (s2) holds "
       "only missing values",
       "remove the column"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DataProblem p = data_table_problem(c.text, c.clustered);
    EXPECT_EQ(p.what, c.what);
    EXPECT_NE(p.fix.find(c.fix), std::string::npos) << p.fix;
  }
}

TEST(DataTableProblem, CountsTheRowsAndColumnsOfATableThatReadsWell) {
  TableShape shape;
  EXPECT_FALSE(data_table_problem("# note\ngene s1 s2 s3\ng1 1 2 3\n\ng2 3 2 1\r\n", true, &shape));
  EXPECT_EQ(shape.rows, 2);
  EXPECT_EQ(shape.columns, 3);
}

TEST(DataFileProblem, NamesAFileThatCannotBeRead) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "ok.txt", "gene s1 s2\ng1 1 2\ng2 2 1\n");
  EXPECT_EQ(data_file_problem((dir.path() / "ok.txt").string(), true).what, "");
  EXPECT_EQ(data_file_problem((dir.path() / "gone.txt").string(), true).what,
            "cannot be read: No such file or directory");
}

// R opens tables compressed by gzip, bzip2 and xz by itself: so does the check.
TEST(DataFileProblem, ReadsCompressedTablesAsRDoes) {
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  gui::write_text("good.txt", "gene s1 s2\ng1 1 2\ng2 2 1\ng3 3 3\n");
  gui::write_text("bad.txt", "gene,s1,s2\ng1,1,2\n");
  gui::write_text("more.txt", "g4 1 2\ng5 2 1\n");
  gui::sh("for f in good bad more; do gzip -k $f.txt; bzip2 -k $f.txt; xz -k $f.txt; done; "
          "cat good.txt.gz more.txt.gz > twice.gz; head -c 30 good.txt.xz > cut.xz");
  for (const char* packed : {".gz", ".bz2", ".xz"}) {
    SCOPED_TRACE(packed);
    TableShape shape;
    EXPECT_EQ(data_file_problem("good.txt" + std::string(packed), true, &shape).what, "");
    EXPECT_EQ(shape.rows, 3);
    EXPECT_EQ(data_file_problem("bad.txt" + std::string(packed), true).what,
              "is comma-separated (line 1: 'gene,s1,s2')");
  }
  TableShape shape;
  EXPECT_EQ(data_file_problem("twice.gz", true, &shape).what, "") << "R reads every member";
  EXPECT_EQ(shape.rows, 5);
  EXPECT_EQ(data_file_problem("cut.xz", true).what,
            "is xz-compressed, but its xz data are damaged or cut short");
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
  gui::write_text(latin1, "gene s1 s2\ng1 1 2\ng2 2 1\n");
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(data_file_problem(latin1, true).what,
            "has a name that is not valid UTF-8, which R cannot use in a UTF-8 locale");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(data_file_problem(latin1, true).what, "");
  if (old)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
