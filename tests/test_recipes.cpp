// The manual's recipes for writing a table, run as they stand there: R's
// write.table, pandas' to_csv and a spreadsheet's Save As, each judged by
// the check and by R's own reading.
#include <gtest/gtest.h>

#include "harness/support.h"
#include "r/r_script.h"
#include "table/data_check.h"

namespace {

// The code of the manual's first block of `language` under "Preparing
// your table".
std::string recipe(const std::string& language) {
  const std::string manual = gui::read_text(SOURCE_DIR "/MANUAL.md");
  const size_t section = manual.find("\n## Preparing your table\n");
  const size_t end = manual.find("\n## ", section + 1);
  const size_t open = manual.find("```" + language + "\n", section);
  if (section == std::string::npos || open == std::string::npos || open > end) return {};
  const size_t start = open + language.size() + 4;
  return manual.substr(start, manual.find("```", start) - start);
}

// One table, as a user holds it before saving it: a name with blanks,
// samples named with blanks, a missing value, negative and small numbers.
const char* const r_table =
    "m <- matrix(c(7.21, -0.5, NA, 5.02, 1e-3, 12.75, 9.8, 10.125, -3), nrow = 3,\n"
    "  dimnames = list(c('TP53', 'tumor protein p53', 'BRCA1'), c('ctrl 1', 'ctrl 2', "
    "'treated')))\n";
const char* const pandas_table =
    "import pandas as pd\n"
    "df = pd.DataFrame({'ctrl 1': [7.21, -0.5, float('nan')], 'ctrl 2': [5.02, 1e-3, 12.75],\n"
    "                   'treated': [9.8, 10.125, -3]}, index=['TP53', 'tumor protein p53', "
    "'BRCA1'])\n";

TEST(Recipes, EachGivesATableTheCheckLetsThroughAndRReadsAsMeant) {
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  const std::string r_code = recipe("r"), python_code = recipe("python");
  ASSERT_NE(r_code, "");
  ASSERT_NE(python_code, "");

  gui::write_text("r.R", std::string(r_table) + r_code);
  std::string said = gui::sh("mkdir from_r && cd from_r && Rscript ../r.R 2>&1");
  gui::write_text("recipe.py", std::string(pandas_table) + python_code);
  said += gui::sh("mkdir from_pandas && cd from_pandas && /usr/bin/python3 ../recipe.py 2>&1");
  // The spreadsheet: the table typed in (a name in its top-left cell, NA
  // in the empty one), then saved as the manual's steps say: Text CSV,
  // UTF-8, the tab, the quote, "Quote all text cells", the rest as the
  // dialog has them.
  gui::write_text("sheet.R", std::string(r_table) +
                                 "write.csv(data.frame(gene = rownames(m), m, check.names = "
                                 "FALSE), 'sheet.csv', row.names = FALSE)\n");
  said += gui::sh("Rscript sheet.R && soffice --headless -env:UserInstallation=file://" +
          dir.path().string() +
          "/office --infilter='Text - txt - csv (StarCalc):44,34,76,1' --convert-to ods "
          "sheet.csv >/dev/null 2>&1 && mkdir from_calc && soffice --headless "
          "-env:UserInstallation=file://" +
          dir.path().string() +
          "/office --convert-to 'txt:Text - txt - csv (StarCalc):9,34,76,1,,0,true,true,true' "
          "--outdir from_calc sheet.ods >/dev/null 2>&1 && mv from_calc/sheet.txt from_calc/expr.txt");

  for (const char* made_by : {"from_r", "from_pandas", "from_calc"}) {
    SCOPED_TRACE(made_by);
    const std::string path = dir.path().string() + "/" + made_by + "/expr.txt";
    ASSERT_NE(gui::read_text(path), "") << "the recipe wrote no table: " << said;
    for (const bool clustered : {true, false}) {
      const DataProblem p = data_file_problem(path, clustered);
      EXPECT_FALSE(p) << p.what << "; " << p.fix << "\n" << gui::read_text(path);
    }
    // R reads it with temp.R's lines as the table it was: names whole,
    // samples made syntactic, NA missing, numbers to the last digit.
    gui::write_text("judge.R", "infile <- '" + path + "'\n" + reading_lines() + naming_line() +
                                   r_table +
                                   "colnames(m) <- make.names(colnames(m))\n"
                                   "cat(identical(genexp, m))\n");
    EXPECT_EQ(gui::sh("Rscript judge.R 2>&1"), "TRUE") << gui::read_text(path);
  }
}

}  // namespace
