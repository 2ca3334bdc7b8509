// The look at the data table before R: the faults R would draw wrongly, and
// the usual mis-formats, are named; everything R reads correctly passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "harness/support.h"
#include "r/r_script.h"
#include "table/data_check.h"

namespace {

// Each case: the table text, whether the heat map is clustered, what the
// check must say (empty: left to R) and a part of its advice.
TEST(DataTableProblem, ReadsTheTableAsRDoes) {
  const struct {
    const char* name;
    // A std::string, unlike its neighbours: the UTF-16 and spreadsheet cases hold NUL bytes and
    // are built with an explicit length, so that the text does not end at the first one.
    std::string text;
    bool clustered;
    const char* what;
    const char* fix;
  } cases[] = {
      {"numbers", "gene s1 s2\ng1 1 -2.5e3\ng2 0x1A 3\n", true, "", ""},
      {"missing values and logicals", "gene s1 s2 s3\ng1 NA 2 F\ng2 TRUE 1 T\n", true, "", ""},
      {"R's spellings of numbers", "gene s1 s2\ng1 1e -nan\ng2 0x1p3 \" 2 \"\ng3 +.5E1 5.\f\n",
       true, "", ""},
      {"numbers mixed with logicals", "gene s1 s2\ng1 NA 2\ng2 1 F\n", true,
       "has a column that mixes numbers with the logical values T, F, TRUE or FALSE, which R "
       "then reads as text: column 3 (s2) holds 'F' on line 3",
       "as 1 and 0"},
      {"spellings R reads as text", "gene s1 s2 s3\ng1 1 2 3\ng2 true NAN 1d5\n", true,
       "has 3 columns that are not numeric: column 2 (s1) holds 'true' on line 3; column 3 (s2) "
       "holds 'NAN' on line 3; column 4 (s3) holds '1d5' on line 3",
       "remove the others"},
      {"tabs, CRLF and blank lines", "gene\ts1\ts2\r\n\r\ng1\t1\t2\r\ng2\t2\t1\r\n", true, "", ""},
      {"quoted names holding # and blanks, quoted numbers and an empty cell",
       "\"gene\" \"s 1\" 's2'\n\"g #1\" \"1.5\" 2\n'it\\'s' \"\" 1\n", true, "", ""},
      {"write.table with col.names = NA", "\"\" \"s1\" \"s2\"\n\"g1\" 1 2\n\"g2\" 2 1\n", true, "",
       ""},
      {"comments", "# made by hand\ngene s1 s2\ng1 1 2 # checked\ng2 2 1\n", true, "", ""},
      {"a UTF-8 byte-order mark", "\xef\xbb\xbfgene s1 s2\ng1 1 2\ng2 2 1\n", true, "", ""},
      // R would read on to the next quote, rows and all, into one name.
      {"a quote never closed", "gene s1\n\"g 1\ng2 2\n", true,
       "has a quote that its line leaves open: line 2 is '\"g 1'", "close the quote"},
      {"a quoted name holding a line break", "gene s1 s2\n\"two\nlines\" 1 2\ng2 2 1\n", true, "",
       ""},
      {"a missing value here and there", "gene s1 s2 s3\ng1 NA 2 3\ng2 1 NaN 2\ng3 1 2 NA\n", true,
       "", ""},
      {"lone CR line ends, as older Macs write them", "gene s1 s2\rg1 1 2\rg2 2 1\r", true, "", ""},
      {"a quoted header cell holding a line break", "gene \"ctrl\nrep 1\" s2\ng1 1 2\ng2 2 1\n",
       true, "", ""},
      {"simple: a row of NA", "gene s1 s2\ng1 NA NA\ng2 2 1\ng3 1 3\n", false, "", ""},
      // Left to R, which reports it before drawing anything.
      {"empty", "", true, "", ""},
      // R would stop these while drawing.
      {"header only", "gene s1 s2\n", false, "has a header but no rows below it",
       "at least two rows and two columns"},
      {"one row of NA", "gene s1 s2\ng1 NA NA\n", true, "has a single row (line 2)",
       "at least two rows"},
      {"one column", "gene s1\ng1 1\ng2 2\n", false,
       "has a single column of numbers (column 2 (s1))", "two columns"},
      {"a list of names", "TP53\nMYC\nBRCA1\n", true, "holds a single column (names, no numbers)",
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
      {"time points below a comment as wide",
       "# hours 0 2 4 8\ngene 0 2 4 8\ng1 1 2 3 4\ng2 2 3 1 4\n", true, "", ""},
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
      {"a sample name in Latin-1",
       "gene s\xe9"
       "1 s2\ng1 1 2\ng2 2 1\n",
       false,
       "has a name that is not UTF-8 text, as an older spreadsheet or Windows saves it: line 1 "
       "holds 's?1'",
       "save the table as UTF-8 text"},

      {"cells parted by no-break spaces",
       "gene\xc2\xa0s1\xc2\xa0s2\ng1\xc2\xa0"
       "1\xc2\xa0"
       "2\n",
       true,
       "has cells parted by no-break spaces (U+00A0), which R does not take for blanks: line 1 "
       "is 'gene\xc2\xa0s1\xc2\xa0s2'",
       "sed 's/\\xc2\\xa0/\\t/g'"},
      {"a thin space inside a row",
       "gene s1 s2\ng1 1\xe2\x80\x89"
       "2 3\ng2 2 1\n",
       true,
       "has cells parted by thin spaces (U+2009), which R does not take for blanks: line 2 is "
       "'g1 1\xe2\x80\x89"
       "2 3'",
       "by a tab"},
      {"the Unicode minus sign",
       "gene s1 s2\ng1 1.5 \xe2\x88\x92"
       "2\ng2 2 1\n",
       true,
       "writes its minus signs as the minus sign \xe2\x88\x92 (U+2212), which R does not read as a "
       "minus: column 3 (s2) holds '\xe2\x88\x92"
       "2' on line 2",
       "sed 's/\xe2\x88\x92/-/g'"},
      {"an en dash for a minus",
       "gene s1 s2\ng1 \xe2\x80\x93"
       "0.5e2 1\ng2 2 1\n",
       false,
       "writes its minus signs as the en dash \xe2\x80\x93 (U+2013), which R does not read as a "
       "minus: column 2 (s1) holds '\xe2\x80\x93"
       "0.5e2' on line 2",
       "plain minus (-)"},
      {"a spreadsheet's error value", "gene\ts1\ts2\ts3\ng1\t1\t2\t3\ng2\t1\t#DIV/0!\t3\n", true,
       "holds a spreadsheet's error value, which R takes for the start of a comment: column 3 "
       "(s2) holds '#DIV/0!' on line 3",
       "by NA"},
      {"#N/A in the last column", "gene s1 s2\ng1 1 #N/A\ng2 2 1\n", false,
       "holds a spreadsheet's error value, which R takes for the start of a comment: column 3 "
       "(s2) holds '#N/A' on line 2",
       "#DIV/0!, #N/A"},
      {"salmon's quant.sf",
       "Name\tLength\tEffectiveLength\tTPM\tNumReads\nENST1\t1500\t1320.5\t12.1\t30\n"
       "ENST2\t900\t720\t0\t0\n",
       true,
       "is salmon's table of one sample (quant.sf): Length and EffectiveLength describe the "
       "transcripts, and TPM (column 4) and NumReads (column 5, the read counts) are the "
       "sample's values",
       "paste a/quant.sf b/quant.sf | cut -f 1,4,9"},
      {"kallisto's abundance.tsv",
       "target_id\tlength\teff_length\test_counts\ttpm\nENST1\t1500\t1320.5\t30\t12.1\n", true,
       "is kallisto's table of one sample (abundance.tsv): length and eff_length describe the "
       "transcripts, and est_counts (column 4, the read counts) and tpm (column 5) are the "
       "sample's values",
       "cut -f 1,5,10"},
      {"RSEM's genes.results",
       "gene_id\ttranscript_id(s)\tlength\teffective_length\texpected_count\tTPM\tFPKM\n"
       "G1\tT1,T2\t1500\t1320\t30\t12.1\t10\n",
       true,
       "is RSEM's table of one sample (.genes.results): columns 2 to 4 describe the genes, "
       "and expected_count (column 5, the read counts), TPM (column 6) and FPKM are the "
       "sample's values",
       "cut -f 1,6,13"},
      {"STAR's ReadsPerGene.out.tab",
       "N_unmapped\t26\t26\t26\nN_multimapping\t5\t5\t5\nN_noFeature\t1\t9\t3\n"
       "N_ambiguous\t1\t0\t1\nENSG1\t1\t2\t0\nENSG2\t4\t0\t6\n",
       true,
       "is an aligner's table of read counts per gene (STAR's ReadsPerGene.out.tab): it has no "
       "header, and its first four lines (N_unmapped, N_multimapping, N_noFeature, N_ambiguous) "
       "count reads, not genes",
       "tail -n +5 ReadsPerGene.out.tab | cut -f 1,2"},
      {"a Matrix Market file",
       "%%MatrixMarket matrix coordinate integer general\n%metadata_json: {}\n3 4 2\n1 1 5\n"
       "3 2 1\n",
       true,
       "is a Matrix Market file (as single-cell pipelines write matrix.mtx): a sparse matrix "
       "listed as row, column and value, not a table",
       "Matrix::readMM(\"matrix.mtx\")"},
      {"clustered: two rows that share no sample",
       "prot s1 s2 s3 s4\nP1 1 2 NA NA\nP2 2 2 3 1\nP3 NA NA 3 4\nP4 NA 1 2 NA\n", true,
       "has two rows that share no measured sample, so clustering cannot compare them: line 2 "
       "(P1) and line 4 (P3)",
       "remove one of them, or choose Simple Heatmap"},
      {"clustered: two columns that share no row",
       "gene s1 s2 s3\ng1 1 NA 3\ng2 NA 2 1\ng3 NA 5 2\n", true,
       "has two columns that share no measured row, so clustering cannot compare them: column 2 "
       "(s1) and column 3 (s2)",
       "remove one of them"},
      {"simple: two rows that share no sample", "gene s1 s2\ng1 1 NA\ng2 NA 2\n", false,
       "has no row with spread, so a Simple Heatmap (scaling each row) leaves every row blank: "
       "line 2 (g1) holds a single number",
       "choose Advanced Heatmap"},
      {"simple: a constant row among rows with spread", "gene s1 s2\ng1 8 8\ng2 1 2\n", false, "",
       ""},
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
      {"a row of one field", "gene s1 s2\ng1 1 2\ng2\n", true,
       "has 1 field on line 3 but 3 in its header", "NA"},
      {"a name with a blank", "gene s1 s2\ng1 1 2\nmy gene 3 4\n", true,
       "has a name with a blank in it that is not quoted, so R reads it as two fields: line 3 "
       "begins with 'my gene'",
       "quote such names"},
      {"a name with two blanks, first", "gene s1 s2\ntumor protein p53 3 4\ng2 1 2\n", true,
       "has a name with a blank in it that is not quoted, so R reads it as 3 fields: line 2 "
       "begins with 'tumor protein p53'",
       "quote such names"},
      {"a word too many after the numbers", "gene s1 s2\ng1 1 2\ng2 3 4 high\n", true,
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
      {"a spreadsheet's own file", std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0\0\0", 12),
       true, "is not a text table: it holds NUL bytes (line 1), as a spreadsheet's own file does",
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
      {"an infinite value", "gene s1 s2\ng1 1 -Inf\ng2 2 1\n", false,
       "holds an infinite value, which a heat map cannot colour: column 3 (s2) holds '-Inf' on "
       "line 2",
       "a number or NA"},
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
    // An empty fix is found at position 0 of any string, so the cases that pass, and those without
    // advice to check, demand nothing here.
    EXPECT_NE(p.fix.find(c.fix), std::string::npos) << p.fix;
  }
}

// R as the judge: tables mixed from what real files hold, read by R with
// the program's own lines and by the check, which must agree with R.
namespace generated {

// What a cell is to R's type.convert, which reads a column as logical,
// then as numbers, then as text.
enum class Kind { number, missing, infinite, logical, text };

// One cell in two forms: the bytes that go into the file and what R should make of them. A NaN in
// value means that the cell adds no number to the map, whatever its kind: the spelling NaN has the
// kind number, so it leaves its column numeric, yet it does not count as held.
struct Cell {
  std::string written;
  Kind kind;
  double value;       // for numbers and logicals
  bool cuts = false;  // holds a # that R takes for a comment
};

// A table of these cells, as a file writes it, and what it means to say.
struct Table {
  std::string text;
  bool clustered = false;
  // Starts true and is only cleared, by each oddity that makes R read the file otherwise. While it
  // is false nothing is asked of drawable, as the test cannot say what R will make of the table.
  bool laid_out = true;  // R reads exactly these rows, columns and names
  bool drawable = true;  // and a heat map can be drawn of them
  long rows = 0, columns = 0;
  std::vector<std::string> names;  // of the rows
  std::string recipe;
};

// Makes random tables together with the answer expected of them. The seed is fixed and numbers are
// taken from mt19937 by remainder, not through a library's distributions, so the same tables come
// out on every run. A draw added or moved anywhere changes all the tables after it.
class Maker {
 public:
  explicit Maker(unsigned seed) : rng(seed) {}

  Table make() {
    Table t;
    t.clustered = chance(50);
    // Between 1 and 4 sample columns, and below that between 0 and 5 rows. At these sizes tables
    // with one column, one row or only a header come up often, and so do rows and columns that
    // share no number.
    t.columns = 1 + pick(4);
    t.rows = pick(6);
    const bool nbsp = chance(4);
    const std::string seps[] = {"\t", " ", "  \t "};
    const int sep_kind = pick(3);
    // For a no-break space the drawn sep_kind is set aside, and the recipe shows 9 in its place. R
    // does not part cells at U+00A0, so such a table is also marked as not laid out.
    sep = nbsp ? "\xc2\xa0" : seps[sep_kind];
    // True only for a separator of one tab, the one case in which make_cell writes a missing value
    // as an empty cell. With the other separators that cell is written NA.
    tabs = sep == "\t";
    const std::string eols[] = {"\n", "\r\n", "\r"};
    const std::string eol = eols[pick(3)];
    note("sep=" + std::to_string(nbsp ? 9 : sep_kind) + " eol=" + std::to_string(eol.size()));
    if (nbsp) t.laid_out = false;

    std::vector<std::string> lines;
    if (chance(10)) lines.push_back("# made by hand");
    // The header: a name for the row-name column, or none, or one too many.
    const int header_kind = chance(80) ? 0 : 1 + pick(2);
    // Kind 1 leaves out the name of the row-name column, kind 2 adds one sample name more than
    // there are columns. For two columns that gives 's1 s2' or 'gene s1 s2 s3' over rows of three
    // fields.
    if (header_kind != 0) t.laid_out = false, note("header " + std::to_string(header_kind));
    std::string header = header_kind == 1 ? "" : name(chance(20) ? "" : "gene", t) + sep;
    for (long c = 0; c < t.columns + (header_kind == 2 ? 1 : 0); ++c)
      header += (c ? sep : "") + name(sample_name(c), t, true);
    lines.push_back(header);

    std::vector<std::vector<Cell>> cells(static_cast<size_t>(t.rows));
    for (long r = 0; r < t.rows; ++r) {
      // At times an empty line, or one of blanks only, goes between the rows. R skips both, so
      // laid_out stands.
      if (chance(8)) lines.push_back(chance(50) ? "" : " \t");
      std::string n = row_name(r);
      // names keeps the name as meant, while line gets it as written, with its quotes and escapes.
      // The test later holds R's reading against the first.
      t.names.push_back(n);
      std::string line = name(n, t, false);
      for (long c = 0; c < t.columns; ++c) {
        Cell cell = make_cell();
        // An unquoted # makes R drop the rest of the line, this cell and those after it, so the
        // row comes out short.
        if (cell.cuts) t.laid_out = false;
        // R takes a run of tabs as one separator, so an empty cell vanishes and the ones after it
        // move left: g1, nothing, 5 is read as g1, 5.
        if (cell.written.empty() && tabs) t.laid_out = false;  // an empty cell between tabs
        cells[static_cast<size_t>(r)].push_back(cell);
        line += sep + cell.written;
      }
      // A comment after the last cell costs no data, so unlike a cell that begins with # it leaves
      // laid_out alone.
      if (chance(5)) line += sep + "# checked";
      lines.push_back(line);
    }
    if (chance(10)) {
      // The text is still empty here, so the mark comes first in the file. Ahead of a header it
      // only joins the name of the row-name column, which nothing compares. Ahead of '# made by
      // hand' it makes a line that is no longer only a comment, so the header is not where it was
      // meant to be.
      t.text = "\xef\xbb\xbf";  // a byte-order mark, which R reads into the first field
      if (lines[0][0] == '#') t.laid_out = false;
    }
    // chance(90) is reached for the last line only, as the test before it settles the others;
    // about one table in ten thus ends without a line end.
    for (size_t i = 0; i < lines.size(); ++i)
      t.text += lines[i] + (i + 1 < lines.size() || chance(90) ? eol : "");
    // utf8 was cleared by name() if a byte E9 went into a header cell or a row name. Only
    // take_recipe sets it again, so the caller must call that after each make.
    if (!utf8) t.laid_out = false;  // R cannot read such a name in a UTF-8 locale
    judge(cells, t);
    return t;
  }

 private:
  // Gives 0 to n - 1, so n must be above 0. chance(4) below is true for the draws 0 to 3 out of
  // 100.
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
  bool chance(int percent) { return pick(100) < percent; }
  void note(const std::string& what) { recipe += what + "; "; }

  std::string sample_name(long c) {
    // Oddities for the header: a blank, both quote marks, a #, a line break, a byte that is not
    // UTF-8, and names that look like values, 0 and NA. name() decides which of them must be
    // quoted.
    const char* const odd[] = {"s 1", "it's", "a#b", "ctrl\nrep", "caf\xe9", "x\"y", "0", "NA"};
    return chance(15) ? odd[pick(8)] : "s" + std::to_string(c + 1);
  }
  std::string row_name(long r) {
    const char* const odd[] = {"my gene",   "5'UTR",      "BRCA1 #2",
                               "\xe9t\xe9", "two\nlines", "'t Hooft"};
    return chance(10) ? odd[pick(6)] : "g" + std::to_string(r + 1);
  }

  // A name as a file writes it: quoted where it must be, or by chance.
  std::string name(const std::string& n, Table& t, bool header = false) {
    if (n.find('\xe9') != std::string::npos) utf8 = false;
    // Quotes are forced for an empty name, one with a blank, a #, a line break or a double quote,
    // and one that begins with an apostrophe; bare, R would split, cut or misread these. An
    // apostrophe further in, as in 5'UTR, does not force them, and about seven in ten such names
    // are written bare.
    const bool must = n.empty() || n.find_first_of(" #\n\"") != std::string::npos || n[0] == '\'';
    if (!must && chance(70)) return n;
    const char q = chance(50) ? '"' : '\'';
    std::string quoted(1, q);
    // Only the quote mark in use is escaped, by a backslash, which R understands when it splits at
    // white space: it's becomes 'it\'s' in single quotes and stays "it's" in double ones.
    for (char c : n) {
      if (c == q) quoted += '\\';
      quoted += c;
    }
    (void)t, (void)header;
    return quoted + q;
  }

  Cell make_cell() {
    // One draw out of 100 settles the kind: 72 in 100 cells are plain numbers and 13 are words
    // that R does not take for numbers. The rest are missing values, NaN, infinities, logicals and
    // unusual spellings.
    const int r = pick(100);
    char number[32];
    // A multiple of 1/8 between -125 and 124.875 has at most six digits, so %g writes it without
    // loss. The value is still read back from the text, so the model holds what the file says.
    std::snprintf(number, sizeof number, "%g", (pick(2000) - 1000) / 8.0);
    if (r < 72) return {number, Kind::number, std::atof(number)};
    if (r < 76) return {"NA", Kind::missing, NAN};
    if (r < 78) return {"\"\"", Kind::missing, NAN};
    if (r < 80) return {"NaN", Kind::number, NAN};
    if (r < 82) return {chance(50) ? "Inf" : "-Inf", Kind::infinite, INFINITY};
    // The values 1 and 0 are what data.matrix makes of R's logicals, so a column of logicals alone
    // still gives the map numbers.
    if (r < 84) return chance(50) ? Cell{"TRUE", Kind::logical, 1} : Cell{"F", Kind::logical, 0};
    if (r < 85) {
      // Spellings that R takes for numbers though they look odd: 0x1A is 26, and 1e, with no digit
      // after the e, is 1.
      const Cell spelt[] = {{"0x1A", Kind::number, 26},          {"1e", Kind::number, 1},
                            {"\" 2 \"", Kind::number, 2},        {"nan", Kind::number, NAN},
                            {"-inf", Kind::infinite, -INFINITY}, {"+5.", Kind::number, 5}};
      return spelt[pick(6)];
    }
    if (r < 87) return {tabs ? "" : "NA", Kind::missing, NAN};
    const char* const words[] = {"high",
                                 "1,5",
                                 "\xe2\x88\x92"
                                 "1",
                                 "#N/A",
                                 "#DIV/0!",
                                 "true",
                                 "NAN",
                                 "1d5"};
    const std::string w = words[pick(8)];
    Cell c{w, Kind::text, NAN};
    c.cuts = w[0] == '#';
    return c;
  }

  // Whether R would draw the table as it is meant, by what its cells are.
  static void judge(const std::vector<std::vector<Cell>>& cells, Table& t) {
    // Each test from here on can only clear drawable, so a table stays drawable when none of them
    // objects. Fewer than two rows or columns is refused whatever the cells hold.
    if (t.rows < 2 || t.columns < 2) t.drawable = false;
    // The range starts inside out. A table without a number leaves lo above hi, and one whose
    // numbers are all equal leaves them equal; both fail the test lo < hi below.
    double lo = INFINITY, hi = -INFINITY;
    std::vector<std::vector<bool>> held(cells.size(), std::vector<bool>(t.columns));
    for (long c = 0; c < t.columns; ++c) {
      // A missing cell fits either type, so NA beside TRUE and F is a logical column and NA beside
      // 2 a numeric one. In a column with 1 and F both flags fall, and R reads it as text.
      bool logical = true, numeric = true;
      for (const auto& row : cells) {
        const Kind k = row[static_cast<size_t>(c)].kind;
        logical = logical && (k == Kind::logical || k == Kind::missing);
        numeric = numeric && k != Kind::logical && k != Kind::text;
      }
      if (!logical && !numeric) t.drawable = false;  // read as text
      for (size_t r = 0; r < cells.size(); ++r) {
        const Cell& cell = cells[r][static_cast<size_t>(c)];
        if (cell.kind == Kind::infinite) t.drawable = false;
        // NaN stands for missing values, the spelling NaN and words alike, and none of them fills
        // a place in held or moves the range.
        if (std::isnan(cell.value)) continue;
        held[r][static_cast<size_t>(c)] = true;
        lo = std::min(lo, cell.value);
        hi = std::max(hi, cell.value);
      }
    }
    if (!(lo < hi)) t.drawable = false;
    // A Simple Heatmap scales each row: one number, numbers all alike, or
    // none leave it blank, and a map of only such rows is empty.
    size_t blank = 0;
    for (const auto& row : cells) {
      std::set<double> numbers;
      for (const Cell& cell : row)
        if (!std::isnan(cell.value)) numbers.insert(cell.value);
      // A set of size 0 or 1 covers the three blank kinds at once: it is empty for a row of NA,
      // and holds just 8 both for 8 and NA and for 8 and 8.
      if (numbers.size() <= 1) ++blank;
    }
    if (!t.clustered && blank == cells.size()) t.drawable = false;
    if (!t.clustered) return;
    // Clustering compares every two rows, and every two columns, by the
    // numbers both hold.
    const auto meet = [&](size_t a, size_t b, bool rows) {
      // held is indexed by row, then by column. For two rows i runs over the columns, for two
      // columns over the rows, and one place that both hold is enough.
      const size_t n = rows ? held[0].size() : held.size();
      for (size_t i = 0; i < n; ++i)
        if (rows ? held[a][i] && held[b][i] : held[i][a] && held[i][b]) return true;
      return false;
    };
    // b starts at a, so each row is also compared with itself, which fails only for a row without
    // a number. With the rows '1 NA' and 'NA 4' each meets itself, but a = 0 with b = 1 finds no
    // shared column.
    for (size_t a = 0; a < held.size(); ++a)
      for (size_t b = a; b < held.size(); ++b)
        if (!meet(a, b, true)) t.drawable = false;
    for (size_t a = 0; a < static_cast<size_t>(t.columns); ++a)
      for (size_t b = a; b < static_cast<size_t>(t.columns); ++b)
        if (!held.empty() && !meet(a, b, false)) t.drawable = false;
  }

  std::mt19937 rng;
  std::string sep, recipe;
  bool tabs = false, utf8 = true;

 public:
  // Hands over the recipe and readies the maker for the next table. Without this call utf8 would
  // stay false after the first name with a byte E9, and every later table would be marked as not
  // laid out.
  std::string take_recipe() {
    std::string r = recipe;
    recipe.clear();
    utf8 = true;
    return r;
  }
};

// The bytes go through unsigned char so that E9 prints as e9 and is not sign-extended. The
// lower-case pairs match those R pastes from charToRaw: g1 gives 6731 on both sides.
std::string hex(const std::string& bytes) {
  std::string h;
  char two[3];
  for (unsigned char c : bytes) std::snprintf(two, sizeof two, "%02x", c), h += two;
  return h;
}

// Makes a table readable in a failure message: a tab, a lone CR or a byte E9 shows as \t, \r or
// \xe9, so the separators and line ends can be told apart by eye.
std::string escaped(const std::string& text) {
  std::string e;
  for (unsigned char c : text) {
    char code[8];
    if (c == '\n')
      e += "\\n";
    else if (c == '\r')
      e += "\\r";
    else if (c == '\t')
      e += "\\t";
    else if (c < ' ' || c >= 0x7f)
      std::snprintf(code, sizeof code, "\\x%02x", c), e += code;
    else
      e += static_cast<char>(c);
  }
  return e;
}

}  // namespace generated

TEST(DataTableProblem, AgreesWithRsOwnReadingOfThousandsOfTables) {
  using namespace generated;
  const int count = 4000;
  gui::TempDir dir;
  generated::Maker maker(20261223);
  std::vector<Table> tables;
  for (int i = 0; i < count; ++i) {
    tables.push_back(maker.make());
    tables.back().recipe = maker.take_recipe();
    char file[32];
    // The names run from t0000.txt to t3999.txt, which the file pattern in read.R accepts. The
    // same format is used again below to look up R's answer, so the two must change together.
    std::snprintf(file, sizeof file, "t%04d.txt", i);
    gui::write_text(dir.path() / file, tables.back().text);
  }
  // The program's own reading lines, for every table in one session of R.
  gui::write_text(dir.path() / "read.R", R"(
for (f in sort(list.files(".", pattern = "^t[0-9]+[.]txt$"))) {
  said <- tryCatch(suppressWarnings({
    genexp <- read.table(f, header = TRUE, sep="", stringsAsFactors=FALSE)
    names_genexp <-genexp[, 1]
    numeric <- sum(vapply(genexp[-1], function(x) is.numeric(x) || is.logical(x), TRUE))
    genexp <- data.matrix(genexp[-1])
    hex <- vapply(as.character(names_genexp),
                  function(n) paste(charToRaw(n), collapse = ""), "", USE.NAMES = FALSE)
    paste("read", nrow(genexp), ncol(genexp), numeric, paste(c("", hex), collapse = ","))
  }), error = function(e) "failed")
  cat(f, said, "\n")
}
)");
  // In a UTF-8 locale a name with a lone byte E9 is invalid, which is what the maker assumes when
  // it clears laid_out. R's stderr is joined in, so a session that fails shows why in the
  // assertion below.
  const std::string said =
      gui::sh("cd '" + dir.path().string() + "' && LC_ALL=C.UTF-8 Rscript read.R 2>&1");
  std::map<std::string, std::string> r_said;
  std::istringstream lines(said);
  // Each line is a file name and then either 'failed' or 'read' with the rows, the columns, the
  // count of numeric or logical columns and the names. The names travel as hex, so blanks and line
  // breaks in them cannot split a line or a field.
  for (std::string file, rest; lines >> file && std::getline(lines, rest);) r_said[file] = rest;
  // A session that ended early would leave names out, and a stray line would add a key of its own,
  // so the count has to be exact before any verdict is compared.
  ASSERT_EQ(r_said.size(), static_cast<size_t>(count)) << said.substr(0, 2000);

  int disagreements = 0;
  std::map<std::string, int> verdicts;
  for (int i = 0; i < count; ++i) {
    const Table& t = tables[static_cast<size_t>(i)];
    char file[32];
    std::snprintf(file, sizeof file, "t%04d.txt", i);
    std::istringstream r(r_said[file]);
    std::string outcome, names;
    long rows = -1, columns = -1, numeric = -1;
    r >> outcome >> rows >> columns >> numeric >> names;
    const bool read = outcome == "read";
    // For the names g1 and g2 meant becomes ',6731,6732,'. R prints ',6731,6732', as it puts an
    // empty string ahead of the names, and the comparison adds the last comma. Without rows R's
    // part is empty and both sides are ','.
    std::string meant = ",";
    for (const std::string& n : t.names) meant += hex(n) + ",";
    if (t.names.empty()) meant = ",";
    const bool as_laid_out = read && rows == t.rows && columns == t.columns && names + "," == meant;

    TableShape shape;
    const DataProblem p = data_table_problem(t.text, t.clustered, &shape);
    std::string wrong;
    // The first two tests are for tables let through: R must read the same rows and columns, each
    // column numeric or logical, and a table the model knows fully must be drawable. The third
    // catches a refusal without cause. The fourth tests the model itself: R must read a laid-out
    // table as it was made.
    if (!p && !(read && rows == shape.rows && columns == shape.columns && numeric == columns))
      wrong = "let through, but R reads it otherwise";
    else if (!p && t.laid_out && !t.drawable)
      wrong = "let through, but no heat map can be drawn of it";
    else if (p && t.laid_out && t.drawable && as_laid_out && numeric == columns)
      wrong = "refused, but R reads it as the file lays it out";
    else if (t.laid_out && !as_laid_out)
      wrong = "laid out for R, but R reads it otherwise (the test's model is wrong)";
    // A refusal is counted by whether R fails to read the table too. The counts are printed, not
    // tested, and show how often the random tables reach each outcome.
    ++verdicts[p ? (read ? "refused, R reads it" : "refused, R fails") : "let through"];
    if (wrong.empty()) continue;
    // Only the first 15 are reported in full, but all are counted, and the count must be 0.
    if (++disagreements <= 15)
      ADD_FAILURE() << file << ": " << wrong << "\n  made: " << t.recipe
                    << (t.clustered ? "clustered" : "simple") << "\n  text: " << escaped(t.text)
                    << "\n  check: " << (p ? p.what : "nothing") << "\n  R: " << r_said[file];
  }
  EXPECT_EQ(disagreements, 0);
  for (const auto& v : verdicts) std::printf("%s: %d\n", v.first.c_str(), v.second);
}

// The whole road, judged by R: tables as R, pandas and spreadsheets write
// them, with the odd bytes and values real files hold, run through the
// program's exact temp.R in R; what the check lets through must be what R
// draws as the file lays it out, and what it refuses, what R does not,
// for the reason the table holds.
namespace whole_road {

// What a table means to say: its samples, its rows' names and numbers
// (NaN for a missing value).
struct Meant {
  // What the file is meant to say, not what it holds: names without quotes or escapes, and numbers
  // at full precision even where the writer rounds them. R's drawing is compared with this.
  std::vector<std::string> header, names;
  std::vector<std::vector<double>> values;
};

struct Case {
  std::string text;
  bool clustered = false;
  Meant meant;
  std::string fault;   // what was done to it; empty for a clean table
  // Several accepted words are parted by |. A reason does not by itself demand a refusal: it is
  // looked at only when the check refuses the table and R does not draw it as meant either, so a
  // fault that R draws well after all may pass.
  std::string reason;  // a word the check's refusal must hold; empty: drawn
};

class Maker {
 public:
  explicit Maker(unsigned seed) : rng(seed) {}

  Case make() {
    Case c;
    c.clustered = chance(50);
    // Two to seven rows and two to five columns, so the faults below may use row 1, column 1 or
    // the last of each without testing the size.
    const int rows = 2 + pick(6), columns = 2 + pick(4);
    // 0 writes in the style of write.table, with names quoted; 1 is tab-separated, 2 is separated
    // by blanks, and 3 is tab-separated with numbers as pandas prints them.
    writer = pick(4);
    Meant& m = c.meant;
    for (int j = 0; j < columns; ++j) m.header.push_back("s" + std::to_string(j + 1));
    for (int i = 0; i < rows; ++i) {
      m.names.push_back("g" + std::to_string(i + 1));
      // Missing values stay out of the first row and the first column. Any two rows thus share
      // column 0 and any two columns share row 0, so clustering can compare them all in a table
      // without a fault. The numbers are multiples of 1/16 from -62.5 to 62.4375, which 15 digits
      // hold exactly.
      std::vector<double> row;
      for (int j = 0; j < columns; ++j)
        row.push_back(chance(6) && i > 0 && j > 0 ? NAN : (pick(2000) - 1000) / 16.0);
      m.values.push_back(row);
    }
    std::vector<std::string> extra_lines;  // before the header
    // About 35 tables in 100 stay without a fault, as -1 matches no case. Some faults change the
    // meaning in m; others, such as 13, 17 and 21, only set their labels here and are put into the
    // text by write, which gets the same number.
    const int fault = chance(35) ? -1 : pick(33);
    std::string tail;  // after the last line
    switch (fault) {
      case 0:  // a row without spread: a Simple Heatmap draws it blank
        for (double& v : m.values[1]) v = 3.5;
        c.fault = "a constant row";
        break;
      case 1:  // an infinite value
        m.values[rows - 1][columns - 1] = INFINITY;
        c.fault = "Inf";
        c.reason = "infinite";
        break;
      case 2:  // a value no heat map's arithmetic holds
        m.values[0][0] = 1e300;
        c.fault = "1e300";
        c.reason = "too large";
        break;
      case 3: {  // numbers that differ by float noise, or a little more
        // The relative step runs from 1e-16 to about 8e-12, and each value is base times 1 plus 0
        // to 3 steps. At the lower end the steps are under the 2.2e-16 between 1 and the next
        // double, so different draws can round to one number, and a writer of 15 digits merges
        // more of them.
        const double rel = std::pow(10.0, -16 + pick(50) / 10.0);
        const double base = chance(30) ? 1000 : chance(50) ? 1 : 0.001;
        for (auto& row : m.values)
          for (double& v : row) v = base * (1 + pick(4) * rel);
        c.fault = "near-constant";
        c.reason = c.clustered ? "close|single value" : "spread|single value";
        break;
      }
      case 4: {  // row names R reads as numbers
        const char* odd[] = {"007", "1.50", "2e3", "0x1A"};
        // R chooses the type of a column as a whole, so the other names must be numbers too; one
        // g2 among them would keep 007 as text. Read as numbers, 007 comes back as 7 and 1.50 as
        // 1.5, no longer the names in the file.
        for (int i = 0; i < rows; ++i) m.names[static_cast<size_t>(i)] = std::to_string(100 + i);
        m.names[0] = odd[pick(4)];
        c.fault = "a name read as a number";
        c.reason = "number";
        break;
      }
      case 5:  // row names that are numbers R prints as written
        // 7157, 7188, 7219 and so on are read as integers and printed with the same digits, so the
        // names survive the reading and no reason is set.
        for (int i = 0; i < rows; ++i)
          m.names[static_cast<size_t>(i)] = std::to_string(7157 + 31 * i);
        c.fault = "Entrez numbers";
        break;
      case 6:  // logical row names
        for (int i = 0; i < rows; ++i) m.names[static_cast<size_t>(i)] = i % 2 ? "T" : "F";
        c.fault = "T and F for names";
        c.reason = "logical";
        break;
      case 7:
        // write leaves this name without quotes, so to R the # begins a comment in the middle of
        // the header's last cell.
        m.header.back() = "rep#3";
        c.fault = "# in a sample name";
        c.reason = "#";
        break;
      case 8:
        m.names[1] = "BRCA1#2";
        c.fault = "# in a gene name";
        c.reason = "#";
        break;
      case 9:
        // The semicolons here, like the commas in the next case, belong to a name and must not
        // make the check take the file for one separated by them.
        m.names[0] = "P04637;P04637-2;P04637-3;P04637-4";
        c.fault = "a ;-list in a name";
        break;
      case 10:
        m.names[0] = "HeLa,24h,rep1";
        c.fault = "commas in a name";
        break;
      case 11:
        m.names[0] = "TP53\xc2\xa0variant";
        c.fault = "a no-break space in a name";
        break;
      case 12:
        m.names[1] = "two\nlines";
        c.fault = "a line break in a quoted name";
        break;
      case 13:
        // write adds the cells, one at the end of each row and none in the header. To R they begin
        // a comment after the last value, so nothing of the table is lost and no reason is set.
        c.fault = "a helper column of #N/A";
        break;
      case 14: {  // time points for sample names, a note above them
        for (int j = 0; j < columns; ++j) m.header[static_cast<size_t>(j)] = std::to_string(2 * j);
        std::string words = "#";
        // One word for each column and one for the row names, the width of the real header. The
        // note must not pass for a header hidden by #, though the header below it is all numbers
        // but for its first cell. R turns 0 and 2 into X0 and X2, which the judge allows for
        // through make.names.
        for (int j = 0; j <= columns; ++j) words += " word" + std::to_string(j);
        extra_lines.push_back(words);
        c.fault = "time points under a note";
        break;
      }
      case 15:
        tail = std::string(1, '\0');
        c.fault = "a NUL at the end";
        break;
      case 16:
        // write leaves this name bare in every style. R parts fields at any blank, so even in a
        // tab-separated file this row has one field too many.
        m.names[0] = "tumor protein";
        c.fault = "a blank in an unquoted name";
        c.reason = "quote";
        break;
      case 17:
        c.fault = "thousands separators";
        c.reason = "thousands";
        break;
      case 18:
        c.fault = "French numbers";
        c.reason = "thousands";
        break;
      case 19: {
        const char* spellings[] = {"n/a", "NULL", "-", "12.5%", "$0.99"};
        // write puts this into the first row, second column. The reason follows from its
        // characters: 12.5% asks for percent, $0.99 for currency, and n/a, NULL and - for missing.
        odd_cell = spellings[pick(5)];
        c.fault = "a cell " + odd_cell;
        c.reason = odd_cell.find('%') != std::string::npos   ? "percent"
                   : odd_cell.find('$') != std::string::npos ? "currency"
                                                             : "missing";
        break;
      }
      case 20:
        // Written as "the ""best"" gene", with the marks doubled as in CSV files. R, splitting at
        // white space, expects a backslash before an inner quote mark instead.
        m.names[0] = "the \"best\" gene";
        c.fault = "doubled quotes";
        c.reason = "quote";
        break;
      case 21:
        c.fault = "a header that begins with a tab";
        c.reason = "tab";
        break;
      case 22:
        // One draw picks between two faults. An empty tail stands for the form feed, which write
        // puts after the first number; the ^Z goes behind the whole text.
        tail = chance(50) ? "\x1a" : "";
        if (tail.empty()) form_feed = true;
        c.fault = tail.empty() ? "a form feed" : "a ^Z at the end";
        c.reason = tail.empty() ? "form feed" : "end-of-file";
        break;
      case 23:
        c.fault = "a MultiIndex header";
        c.reason = "header";
        break;
      case 24: {  // a number at the far end of doubles
        // The numbers lie on both sides of the point where a square no longer fits a double:
        // 1.3e154 squared is 1.69e308, under the largest double of about 1.8e308, while 1.4e154
        // squared is past it. Which of them can be drawn is left to R, as the reason counts only
        // on a refusal.
        const double huge[] = {1e150, 1e152, 1.3e154, 1.4e154, 1e155, 1e200, 1.7e308, -1.7e308};
        m.values[static_cast<size_t>(pick(rows))][static_cast<size_t>(pick(columns))] =
            huge[pick(8)];
        c.fault = "a huge number";
        c.reason = "too large";
        break;
      }
      case 25: {  // a row of tiny numbers
        // The square of a number near 1e-300 comes out as 0 in a double, and that of one near
        // 1e-160 keeps only a few bits, so numbers that differ can still lose their spread in the
        // arithmetic.
        const double tiny = chance(50) ? 1e-300 : 1e-160;
        for (double& v : m.values[0])
          if (!std::isnan(v)) v *= tiny;
        c.fault = "tiny numbers";
        c.reason = "spread|close";
        break;
      }
      case 26: {  // a sample measured alike in every row
        for (auto& row : m.values) row[0] = 2.5;
        c.fault = "a constant column";
        break;
      }
      case 27:
        // Clustering cannot compare this row with any other. A Simple Heatmap leaves it blank and
        // draws the rest, and the reason then goes unused.
        for (double& v : m.values[static_cast<size_t>(rows - 1)]) v = NAN;
        c.fault = "a row of NA";
        c.reason = "without a single number";
        break;
      case 28:
        // With two columns this leaves one number in each row, so a Simple Heatmap finds no spread
        // anywhere, while clustering fails on the empty column itself. Hence the two reasons.
        for (auto& row : m.values) row[static_cast<size_t>(columns - 1)] = NAN;
        c.fault = "a column of NA";
        c.reason = "without a single number|spread";
        break;
      case 29:
        c.fault = "write.table's default header";
        c.reason = "row-name";
        break;
      case 30:  // a row of one number among missing values
        // With three columns row 1 becomes NA 2.25 NA. Row 0 has no gaps, so every two columns
        // still meet there, but another row may lack its number in the middle column and then
        // shares nothing with row 1. Only then does clustering fail.
        for (int j = 0; j < columns; ++j)
          m.values[1][static_cast<size_t>(j)] = j == columns / 2 ? 2.25 : NAN;
        c.fault = "one number among NAs";
        if (c.clustered) c.reason = "share no";
        break;
      case 31:  // every row constant, each its own number
        // 0.5, 1.5, 2.5 and so on: clustering still has different rows to compare, but a row
        // scaled by itself has no spread, so a Simple Heatmap would be blank all over.
        for (int i = 0; i < rows; ++i)
          for (double& v : m.values[static_cast<size_t>(i)]) v = i + 0.5;
        c.fault = "every row constant";
        c.reason = c.clustered ? "" : "every row blank";
        break;
      case 32:  // a row that differs only by float noise: 0.1 + 0.2 against 0.3
        // The sum is the next double after 0.3. With 15 digits both are written 0.3 and the row is
        // constant in the file; with the 17 digits of writer 3 they stay apart, as
        // 0.30000000000000004 and 0.29999999999999999.
        for (int j = 0; j < columns; ++j) m.values[1][static_cast<size_t>(j)] = j % 2 ? 0.3 : 0.1 + 0.2;
        c.fault = "float noise in a row";
        break;
    }
    // A missing value here and there can leave a row one number, which a
    // Simple Heatmap leaves blank whatever else the table holds.
    for (const auto& row : m.values) {
      // A row left with one distinct number adds spread to the accepted reasons. An empty reason
      // is left alone, as it already accepts whatever a refusal says.
      std::set<double> numbers;
      for (double v : row)
        if (!std::isnan(v)) numbers.insert(v);
      if (!c.clustered && numbers.size() == 1 && !c.reason.empty()) c.reason += "|spread";
    }
    // write reads odd_cell and form_feed, so they are cleared only after it. A form_feed left set
    // would put a form feed into the next table as well.
    c.text = write(c, fault, extra_lines) + tail;
    odd_cell.clear();
    form_feed = false;
    return c;
  }

 private:
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
  bool chance(int percent) { return pick(100) < percent; }

  std::string number(double v) {
    char text[40];
    if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
    if (writer == 3)
      std::snprintf(text, sizeof text, "%.17g", v);  // pandas writes repr
    else
      std::snprintf(text, sizeof text, "%.15g", v);
    std::string s = text;
    // A whole number gets .0, as pandas writes a float: 3 becomes 3.0, while 2.5 and 1e+300 stay
    // as they are.
    if (writer == 3 && s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
  }

  std::string quoted(const std::string& s, bool doubled) {
    std::string q = "\"";
    for (char ch : s) q += ch == '"' ? (doubled ? "\"\"" : "\\\"") : std::string(1, ch);
    return q + "\"";
  }

  // The text as the chosen writer makes it: R's write.table (quoted,
  // col.names = NA), a spreadsheet's or pandas' tab-separated text, or a
  // space-separated hand-made file.
  std::string write(const Case& c, int fault, const std::vector<std::string>& extra) {
    const Meant& m = c.meant;
    const std::string sep = writer == 2 ? " " : "\t";
    const bool r_style = writer == 0;
    const auto name = [&](const std::string& n) {
      const bool must = n.find_first_of(" \t\n\"#") != std::string::npos;
      // The faults that need a bare name are tested before the quoting, which would otherwise mend
      // them. Under 7 and 8 every name of the table goes bare, not only the one with the #.
      if (fault == 16 && n == "tumor protein") return n;  // the spreadsheet's mistake
      if (fault == 7 || fault == 8) return n;             // an unquoted #
      if (r_style || (must && fault != 20)) return quoted(n, fault == 20);
      if (fault == 20 && must) return quoted(n, true);
      return n;
    };
    std::string text;
    for (const std::string& line : extra) text += line + "\n";
    // Three header lines, each as wide as the data: two of repeated labels, and a third with gene
    // and then only empty cells.
    if (fault == 23) {  // pandas' MultiIndex columns
      text += "first";
      for (size_t j = 0; j < m.header.size(); ++j) text += sep + "bar";
      text += "\nsecond";
      for (size_t j = 0; j < m.header.size(); ++j) text += sep + "one";
      text += "\ngene";
      for (size_t j = 0; j < m.header.size(); ++j) text += sep;
      text += "\n";
    } else {
      // The first header cell is an empty quoted name in R's style and gene otherwise. Fault 21
      // leaves the cell out but keeps the separator after it. Fault 29 leaves out both, so the
      // header is one field shorter than the rows.
      text += fault == 21 || fault == 29 ? "" : r_style ? "\"\"" : "gene";
      for (size_t j = 0; j < m.header.size(); ++j)
        text += (fault == 29 && j == 0 ? "" : sep) + name(m.header[j]);
      text += "\n";
    }
    for (size_t i = 0; i < m.names.size(); ++i) {
      text += name(m.names[i]);
      for (size_t j = 0; j < m.values[i].size(); ++j) {
        const double v = m.values[i][j];
        std::string cell = std::isnan(v) ? "NA" : number(v);
        // These cells replace the number in the file only; the meaning written for the judge keeps
        // the number first drawn.
        if (fault == 17 && i == 0 && j == 0) cell = "\"1,234\"";
        if (fault == 18 && i == 0 && j == 0)
          cell =
              "1\xc2\xa0"
              "234,50";
        if (fault == 19 && i == 0 && j == 1) cell = odd_cell;
        if (form_feed && i == 0 && j == 0) cell += "\f";
        text += sep + cell;
      }
      if (fault == 13) text += sep + "#N/A";
      text += "\n";
    }
    return text;
  }

  std::mt19937 rng;
  int writer = 0;
  std::string odd_cell;
  bool form_feed = false;
};

std::string hex(const std::string& bytes) {
  std::string h;
  char two[3];
  for (unsigned char c : bytes) std::snprintf(two, sizeof two, "%02x", c), h += two;
  // An empty string is written as a dash, which unhex turns back. An empty word at the end of a
  // line would be lost when R splits the line at blanks.
  return h.empty() ? "-" : h;
}

// What the table means, for R to hold its drawing against.
std::string meant_file(const Meant& m) {
  // Three lines, each led by a label that the judge drops. The values run row by row, hence byrow
  // = TRUE there. The table's size is not written, as it follows from the counts of names and
  // header cells.
  std::string s = "header";
  for (const std::string& h : m.header) s += " " + hex(h);
  s += "\nnames";
  for (const std::string& n : m.names) s += " " + hex(n);
  s += "\nvalues";
  char v[40];
  for (const auto& row : m.values)
    for (double x : row) {
      if (std::isnan(x))
        s += " NA";
      else if (std::isinf(x))
        s += x > 0 ? " Inf" : " -Inf";
      else
        std::snprintf(v, sizeof v, " %.17g", x), s += v;
    }
  return s + "\n";
}

// In one R session: the exact temp.R of each table, its picture devices
// writing nothing and each heat map drawn once; the verdict is whether R
// drew the table as it means it: rows, names (the samples' as R makes them
// syntactic), numbers, no row flat and not every row blank by the
// colouring; and how many rows a Simple Heatmap left blank.
const char* const judge = R"(
installed.packages <- function(...) matrix("gplots", dimnames = list(NULL, "Package"))
suppressPackageStartupMessages(library(gplots))
tiff <- png <- jpeg <- function(...) pdf(NULL)
drawn <- NULL
heatmap.2 <- function(x, ...) {
  if (!is.null(drawn)) return(invisible(drawn$h))
  h <- gplots::heatmap.2(x, ...); drawn <<- list(x = x, h = h, kind = "c"); invisible(h)
}
heatmap <- function(x, ...) {
  if (!is.null(drawn)) return(invisible(drawn$h))
  h <- stats::heatmap(x, ...); drawn <<- list(x = x, h = h, kind = "s"); invisible(h)
}
unhex <- function(h) if (h == "-") "" else rawToChar(as.raw(strtoi(substring(h, seq(1, nchar(h), 2), seq(2, nchar(h), 2)), 16L)))
verdict <- function(meant) {
  words <- strsplit(readLines(meant), " ")
  header <- vapply(words[[1]][-1], unhex, "", USE.NAMES = FALSE)
  names <- vapply(words[[2]][-1], unhex, "", USE.NAMES = FALSE)
  values <- as.numeric(words[[3]][-1])
  x <- drawn$x
  if (!identical(dim(x), c(length(names), length(header)))) return(paste("size", paste(dim(x), collapse = "x")))
  if (!identical(as.character(rownames(x)), names)) return("row names")
  if (!identical(colnames(x), make.names(header, unique = TRUE))) return("column names")
  m <- matrix(values, nrow = length(names), byrow = TRUE)
  same <- (is.na(m) & is.na(x)) | (!is.na(m) & !is.na(x) & abs(m - x) <= 1e-9 * pmax(1, abs(m)))
  if (!all(same)) return("values")
  blank <- 0
  if (drawn$kind == "s") {
    s <- sweep(x, 1, rowMeans(x, na.rm = TRUE)); s <- sweep(s, 1, apply(s, 1, sd, na.rm = TRUE), "/")
    for (i in seq_len(nrow(s))) {
      if (!any(is.finite(s[i, ]))) { blank <- blank + 1; next }
      v <- s[i, is.finite(s[i, ])]; if (length(unique(x[i, !is.na(x[i, ])])) > 1 && length(unique(v)) < 2) return("a flat row")
    }
    if (blank == nrow(s)) return("an empty map")
  }
  paste("drawn as laid out", blank)
}
for (f in sort(list.files(".", pattern = "^w[0-9]+[.]R$"))) {
  drawn <- NULL
  said <- tryCatch({
    suppressWarnings(source(f, local = globalenv()))
    graphics.off()
    verdict(sub("[.]R$", ".meant", f))
  }, error = function(e) { graphics.off(); paste("error:", gsub("\n", " ", conditionMessage(e))) })
  cat(f, said, "\n", sep = "\t")
}
)";

}  // namespace whole_road

TEST(DataTableProblem, AgreesWithRsWholeRoad) {
  using namespace whole_road;
  // About a minute; WHOLE_ROAD_TABLES sets another count for a longer run.
  const char* asked = std::getenv("WHOLE_ROAD_TABLES");
  // The count is also the number of answers demanded of R further down. Past 9999 the file names
  // grow to five digits, which the pattern in judge.R and the lookup below both take.
  const int count = asked != nullptr ? std::atoi(asked) : 3000;
  gui::TempDir dir;
  Maker maker(20261225);
  std::vector<Case> cases;
  for (int i = 0; i < count; ++i) {
    cases.push_back(maker.make());
    char name[32];
    std::snprintf(name, sizeof name, "w%04d", i);
    const std::string data = (dir.path() / (std::string(name) + ".txt")).string();
    gui::write_text(data, cases.back().text);
    gui::write_text(dir.path() / (std::string(name) + ".meant"), meant_file(cases.back().meant));
    gui::write_text(
        dir.path() / (std::string(name) + ".R"),
        r_script_text(data, {"green", "red", cases.back().clustered, SaveFormat::tiff}));
  }
  gui::write_text(dir.path() / "judge.R", judge);
  const std::string said =
      gui::sh("cd '" + dir.path().string() + "' && LC_ALL=C.UTF-8 Rscript judge.R 2>&1");
  std::map<std::string, std::string> r_said;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    // For 'w0001.R', a tab, 'drawn as laid out 0' and another tab, the tabs are at 7 and 27, so
    // the key is the 7 characters before the first and the verdict the 19 between them. Lines that
    // do not begin with w are passed over.
    const size_t tab = line.find('\t');
    if (tab != std::string::npos && line[0] == 'w')
      r_said[line.substr(0, tab)] = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
  }
  ASSERT_EQ(r_said.size(), static_cast<size_t>(count)) << said.substr(0, 3000);
  int disagreements = 0;
  std::map<std::string, int> tally;
  for (int i = 0; i < count; ++i) {
    const Case& c = cases[static_cast<size_t>(i)];
    char name[32];
    std::snprintf(name, sizeof name, "w%04d.R", i);
    const std::string r = r_said[name];
    // The blank at the end belongs to the prefix: what follows it is the number of rows R left
    // blank, which is compared as text with the check's own count.
    const std::string laid_out = "drawn as laid out ";
    const bool drawn = r.rfind(laid_out, 0) == 0;
    BlankRows blank;
    const DataProblem p = data_table_problem(c.text, c.clustered, nullptr, nullptr, &blank);
    std::string wrong;
    if (!p && !drawn) wrong = "let through, but R " + r;
    if (p && drawn) wrong = "refused, though R draws it as laid out";
    // The rows a Simple Heatmap leaves blank, as the check tells them.
    if (!p && drawn && !c.clustered && std::to_string(blank.count) != r.substr(laid_out.size()))
      wrong = "let through with " + std::to_string(blank.count) + " blank rows, but R leaves " +
              r.substr(laid_out.size());
    // Any of the reasons, parted by |.
    bool reason_given = c.reason.empty();
    // Tries the alternatives in turn. For 'close|single value', 18 characters, it looks for
    // 'close' with from at 0 and for 'single value' with from at 6. No second bar is found, so bar
    // becomes 18, from becomes 19 and the loop ends.
    for (size_t from = 0; from <= c.reason.size() && !reason_given;) {
      const size_t bar = std::min(c.reason.find('|', from), c.reason.size());
      reason_given = p.what.find(c.reason.substr(from, bar - from)) != std::string::npos;
      from = bar + 1;
    }
    if (p && !drawn && !reason_given) wrong = "refused for another reason than '" + c.reason + "'";
    // The key joins the fault, the kind of map and the outcome, so the printout shows how each
    // fault fares. R's verdict is added only where it and the check part ways.
    ++tally[(c.fault.empty() ? "clean" : c.fault) + (c.clustered ? ", clustered: " : ", simple: ") +
            (p ? "refused" : drawn && r != laid_out + "0" ? "drawn, rows left blank" : "drawn") +
            (drawn == !p ? "" : " (R: " + r + ")")];
    if (wrong.empty()) continue;
    if (++disagreements <= 25)
      ADD_FAILURE() << name << ": " << wrong
                    << "\n  made: " << (c.fault.empty() ? "clean" : c.fault)
                    << (c.clustered ? ", clustered" : ", simple")
                    << "\n  text: " << generated::escaped(c.text)
                    << "\n  check: " << (p ? p.what : "nothing") << "\n  R: " << r;
  }
  EXPECT_EQ(disagreements, 0);
  for (const auto& t : tally) std::printf("%s: %d\n", t.first.c_str(), t.second);
}

TEST(DataTableProblem, CountsTheRowsAndColumnsOfATableThatReadsWell) {
  TableShape shape;
  // Only g1 and g2 count as rows: the note, the header and the empty line do not, and one CRLF
  // among the LF ends changes nothing. The three columns leave out the row names.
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
  // twice.gz is two gzip members one after the other, and more.txt has no header, so together they
  // make one table of 3 + 2 rows. cut.xz keeps only the first 30 bytes, enough for its start to
  // show it as xz.
  gui::sh(
      "for f in good bad more; do gzip -k $f.txt; bzip2 -k $f.txt; xz -k $f.txt; done; "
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

// Tables as people export them, made by the programs that make them: each
// is read as R reads it, or refused with words that say what is wrong and
// what to do.
TEST(DataFileProblem, RealExportsAreReadOrExplained) {
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  const char* const make =
      "m <- matrix(c(1.5, 2, 3, 4, 5, 6.25, 7, 1, 9, 3, 2, 8), 4,"
      "  dimnames = list(c('g1', 'g2', 'g3', 'g4'), c('s1', 's2', 's3')));"
      "write.table(m, 'default.txt');"
      "write.table(m, 'noquote.txt', quote = FALSE);"
      "write.table(m, 'colna.txt', col.names = NA);"
      "write.csv(m, 'csv.csv');"
      "write.csv2(m, 'csv2.csv');"
      "write.table(m, 'crlf.txt', col.names = NA, eol = '\\r\\n');"
      "write.table(m, 'deccomma.txt', col.names = NA, dec = ',', sep = '\\t');"
      "i <- m; i[2, 3] <- Inf; write.table(i, 'inf.txt', col.names = NA);"
      "n <- m; n[3, ] <- NA; write.table(n, 'narow.txt', col.names = NA);"
      "h <- m; rownames(h)[1] <- 'BRCA1 #2'; write.table(h, 'hash.txt', col.names = NA);"
      "e <- m; e[] <- 1; write.table(e, 'equal.txt', col.names = NA);"
      "write.table(m, 'hidden.txt', quote = FALSE, sep = '\\t', col.names = NA);"
      "b <- m; b[2, 2] <- NA; write.table(b, 'blanks.txt', quote = FALSE, sep = '\\t',"
      "  col.names = NA, na = '');"
      "l <- m; rownames(l)[2] <- 'caf\\u00e9'; write.table(l, 'utf8.txt', col.names = NA,"
      "  fileEncoding = 'UTF-8');"
      "write.table(m, 'plain.txt', col.names = NA);"
      "q <- m; colnames(q)[1] <- 'ctrl\\nrep 1'; write.table(q, 'qheader.txt', col.names = NA);"
      "write.table(m, 'cr.txt', col.names = NA, eol = '\\r');"
      "p <- m; p[1, 2:3] <- NA; p[2, 1] <- NA; write.table(p, 'proteins.txt', col.names = NA,"
      "  sep = '\\t');";
  // Silence is expected: a warning or an error from R shows here, before any verdict on a file
  // that was not made.
  ASSERT_EQ(gui::sh("Rscript -e \"" + std::string(make) + "\" 2>&1"), "");
  gui::sh("iconv -f UTF-8 -t UTF-16 colna.txt > utf16.txt");
  // The accented letter's two bytes in UTF-8 become the single byte E9, which is not valid UTF-8
  // by itself.
  gui::sh("iconv -f UTF-8 -t WINDOWS-1252 utf8.txt > latin1.txt");
  gui::sh("sed -i '1s/^/#/' hidden.txt");     // "#\ts1\ts2\ts3", as several tools write it
  gui::sh("sed -i '1s/^/gene/' blanks.txt");  // a spreadsheet's export names the first column
  gui::sh("gzip -k plain.txt; bzip2 -k plain.txt; xz -k plain.txt; cp plain.txt.gz gz.txt");
  gui::sh(
      "printf '#1.2\\n2\\t3\\nName\\tDescription\\ts1\\ts2\\ts3\\n"
      "g1\\tna\\t1\\t2\\t3\\ng2\\tna\\t3\\t1\\t2\\n' > expr.gct");
  gui::sh(
      "printf '# Program:featureCounts v2.0.3; Command:\"featureCounts\" -a genes.gtf\\n"
      "Geneid\\tChr\\tStart\\tEnd\\tStrand\\tLength\\ts1.bam\\ts2.bam\\n"
      "g1\\tchr1;chr1\\t11;40\\t20;60\\t+;+\\t31\\t5\\t9\\n"
      "g2\\tchr2\\t100\\t300\\t-\\t201\\t12\\t3\\n' > counts.txt");
  gui::sh("printf 'TP53\\nMYC\\nBRCA1\\n' > names.txt");
  // printf takes at most three octal digits, \302\240 being C2 A0, so the digit after them in
  // \2401 is a value of the table and not part of the escape.
  gui::sh("printf 'gene\\302\\240s1\\302\\240s2\\ng1\\302\\2401\\302\\2402\\n' > nbsp.txt");
  gui::sh("printf 'gene\\ts1\\ts2\\ng1\\t1.5\\t\\342\\210\\2220.5\\ng2\\t2\\t1\\n' > minus.txt");
  gui::sh("printf 'gene\\ts1\\ts2\\ts3\\ng1\\t1\\t2\\t3\\ng2\\t4\\t#DIV/0!\\t6\\n' > errors.txt");
  gui::sh(
      "printf 'Name\\tLength\\tEffectiveLength\\tTPM\\tNumReads\\n"
      "ENST01\\t1500\\t1320.5\\t12.1\\t30\\nENST02\\t900\\t720\\t3.2\\t5\\n' > quant.sf");
  gui::sh(
      "printf 'target_id\\tlength\\teff_length\\test_counts\\ttpm\\n"
      "ENST01\\t1500\\t1320.5\\t30\\t12.1\\nENST02\\t900\\t720\\t5\\t3.2\\n' > abundance.tsv");
  gui::sh(
      "printf 'N_unmapped\\t26\\t26\\t26\\nN_multimapping\\t5\\t5\\t5\\n"
      "N_noFeature\\t1\\t9\\t3\\nN_ambiguous\\t1\\t0\\t1\\nENSG01\\t1\\t2\\t0\\n"
      "ENSG02\\t4\\t0\\t6\\n' > ReadsPerGene.out.tab");
  // Two percent signs in printf's format print one, so the four here give the two that open the
  // file.
  gui::sh(
      "printf '%%%%MatrixMarket matrix coordinate integer general\\n%%%%\\n3 4 2\\n"
      "1 1 5\\n3 2 1\\n' > matrix.mtx");
  gui::write_text("book.xlsx",
                  std::string("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0", 14) + "[Content_Types].xml");
  gui::write_text("geo.txt",
                  "!Series_title\t\"ALL samples\"\n!Series_geo_accession\t\"GSE0001\"\n"
                  "!series_matrix_table_begin\n\"ID_REF\"\t\"GSM1\"\t\"GSM2\"\n"
                  "\"1007_s_at\"\t7.1\t7.3\n\"1053_at\"\t5.2\t5.0\n!series_matrix_table_end\n");

  const struct {
    const char* file;
    std::vector<const char*> words;  // none: read as it is
  } cases[] = {
      {"colna.txt", {}},
      {"crlf.txt", {}},
      {"hash.txt", {}},
      {"default.txt",
       {"has 4 fields on line 2 but 3 in its header: the header has no name for the row-name "
        "column",
        "for instance gene", "col.names = NA"}},
      {"noquote.txt", {"the header has no name for the row-name column"}},
      {"csv.csv", {"is comma-separated (line 1:", "tab-delimited text"}},
      {"csv2.csv", {"is semicolon-separated (line 1:", "replace each semicolon by a tab"}},
      {"utf16.txt", {"is UTF-16 text", "iconv -f UTF-16 -t UTF-8"}},
      {"geo.txt",
       {"GEO series-matrix file: line 1 begins with '!Series_title'",
        "!series_matrix_table_begin"}},
      {"deccomma.txt", {"uses decimal commas: column 2 (s1) holds '1,5' on line 2", "1.5"}},
      {"inf.txt",
       {"holds an infinite value, which a heat map cannot colour: column 4 (s3) holds 'Inf' on "
        "line 3",
        "a number or NA"}},
      {"narow.txt", {"line 4 (g3) holds only missing values", "remove the row"}},
      {"equal.txt", {"holds a single value: every number in it is 1", "the table you meant"}},
      {"utf8.txt", {}},
      {"plain.txt.gz", {}},
      {"plain.txt.bz2", {}},
      {"plain.txt.xz", {}},
      {"gz.txt", {}},  // known by its bytes, not its name
      {"hidden.txt",
       {"has its header on a line that begins with #: R skips line 1 as a comment and takes "
        "line 2 ('g1' ...) as the header",
        "remove the # at the start of line 1"}},
      {"latin1.txt",
       {"has a name that is not UTF-8 text, as an older spreadsheet or Windows saves it: line 3 "
        "holds 'caf?'",
        "iconv -f WINDOWS-1252 -t UTF-8"}},
      {"blanks.txt",
       {"has an empty cell on line 3 (column 3 (s2)): R reads a run of tabs as one separator",
        "write NA in every empty cell"}},
      {"expr.gct",
       {"is a GenePattern GCT file: line 1 is '#1.2' and line 2 holds its dimensions",
        "Description column"}},
      {"counts.txt",
       {"is a featureCounts table: columns 2 to 6 (Chr, Start, End, Strand, Length)",
        "cut -f 1,7-"}},
      {"book.xlsx", {"is a zip archive (as an .xlsx workbook is), not a text table"}},
      {"qheader.txt", {}},
      {"cr.txt", {}},
      {"names.txt", {"holds a single column (names, no numbers)"}},
      {"nbsp.txt",
       {"has cells parted by no-break spaces (U+00A0), which R does not take for blanks: line 1",
        "replace each of them by a tab"}},
      {"minus.txt",
       {"writes its minus signs as the minus sign \xe2\x88\x92 (U+2212), which R does not read as "
        "a minus: column 3 (s2) holds '\xe2\x88\x92"
        "0.5' on line 2",
        "sed 's/\xe2\x88\x92/-/g'"}},
      {"errors.txt",
       {"holds a spreadsheet's error value, which R takes for the start of a comment: column 3 "
        "(s2) holds '#DIV/0!' on line 3",
        "by NA"}},
      {"quant.sf", {"is salmon's table of one sample (quant.sf)", "cut -f 1,4,9"}},
      {"abundance.tsv", {"is kallisto's table of one sample (abundance.tsv)", "cut -f 1,5,10"}},
      {"ReadsPerGene.out.tab",
       {"is an aligner's table of read counts per gene (STAR's ReadsPerGene.out.tab)",
        "remove those four lines, add a header"}},
      {"matrix.mtx", {"is a Matrix Market file", "Matrix::readMM"}},
      {"proteins.txt",
       {"has two rows that share no measured sample, so clustering cannot compare them: line 2 "
        "(g1) and line 3 (g2)",
        "remove one of them"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each file is checked as for a clustered map. narow.txt and proteins.txt are refused on that
    // ground alone, the first for its row without a number, the second for two rows with no sample
    // in common.
    const DataProblem p = data_file_problem(c.file, true);
    if (c.words.empty()) {
      EXPECT_EQ(p.what, "");
      continue;
    }
    for (const char* w : c.words)
      EXPECT_NE((p.what + " " + p.fix).find(w), std::string::npos)
          << w << " in " << p.what << "; " << p.fix;
  }
}

TEST(DataFileProblem, RefusesANameRCannotUseInAUtf8Locale) {
  gui::TempDir dir;
  // The name holds a lone byte E9, a letter in Latin-1 but not valid in UTF-8. The table itself is
  // a good one, so the verdict rests on the name and the locale.
  const std::string latin1 = (dir.path() / "caf\xe9.txt").string();
  gui::write_text(latin1, "gene s1 s2\ng1 1 2\ng2 2 1\n");
  const char* old = std::getenv("LC_ALL");
  // Copied before setenv, which may overwrite or free the string that getenv points to. Afterwards
  // old only tells whether the variable was set at all.
  const std::string saved = old ? old : "";
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(data_file_problem(latin1, true).what,
            "has a name that is not valid UTF-8, which R cannot use in a UTF-8 locale");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(data_file_problem(latin1, true).what, "");
  // The variable belongs to the whole process, so later tests and the programs they start would
  // inherit it. It is put back, or removed if it was not set before.
  if (old)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
