// A first look at the data table before R reads it, for the faults R would
// not report but draw wrongly, or report only cryptically; the rest is R's.
#include "table/data_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "platform/text.h"
#include "table/table_file.h"

namespace {

using Fields = std::vector<std::string>;

// The parts a line splits into at `sep` outside quotes.
size_t parts_at(const std::string& line, const std::string& sep) {
  size_t parts = 1;
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (line.compare(i, sep.size(), sep) == 0) {
      ++parts;
      i += sep.size() - 1;
    }
  }
  return parts;
}

// Whether a line reads as fields separated by `sep` rather than by blanks:
// it splits into more parts at `sep` (outside quotes) than R finds fields.
bool separated_by(const std::string& line, size_t fields, char sep) {
  const size_t parts = parts_at(line, std::string(1, sep));
  return parts > 1 && parts > fields;
}

// "1,5" and "-0,25e3": a number once its comma is a point.
bool decimal_comma(std::string cell) {
  const size_t comma = cell.find(',');
  if (comma == std::string::npos || cell.find(',', comma + 1) != std::string::npos) return false;
  cell[comma] = '.';
  double ignored;
  return numeric_for_r(cell, &ignored);
}

struct Unicode {
  const char* bytes;
  const char* name;
};

// Spaces that R, splitting on blanks and tabs, takes for part of a cell.
const Unicode unicode_spaces[] = {
    {"\xc2\xa0", "no-break spaces (U+00A0)"},
    {"\xe2\x80\xaf", "narrow no-break spaces (U+202F)"},
    {"\xe2\x80\x87", "figure spaces (U+2007)"},
    {"\xe2\x80\x89", "thin spaces (U+2009)"},
    {"\xe2\x80\x82", "en spaces (U+2002)"},
    {"\xe2\x80\x83", "em spaces (U+2003)"},
    {"\xe3\x80\x80", "ideographic spaces (U+3000)"},
};

// Signs that typeset numbers write for a minus, which R does not read as one.
const Unicode unicode_minus[] = {
    {"\xe2\x88\x92", "the minus sign \xe2\x88\x92 (U+2212)"},
    {"\xe2\x80\x93", "the en dash \xe2\x80\x93 (U+2013)"},
    {"\xe2\x80\x94", "the em dash \xe2\x80\x94 (U+2014)"},
    {"\xe2\x80\x92", "the figure dash \xe2\x80\x92 (U+2012)"},
    {"\xe2\x80\x90", "the hyphen \xe2\x80\x90 (U+2010)"},
    {"\xe2\x80\x91", "the non-breaking hyphen \xe2\x80\x91 (U+2011)"},
    {"\xef\xb9\xa3", "the small hyphen-minus \xef\xb9\xa3 (U+FE63)"},
    {"\xef\xbc\x8d", "the fullwidth hyphen-minus \xef\xbc\x8d (U+FF0D)"},
};

// The sign that stands for the minus in a cell that is a number once that
// sign is a plain "-"; null for any other cell.
const Unicode* unicode_minus_in(const std::string& cell) {
  for (const Unicode& u : unicode_minus) {
    const size_t at = cell.find(u.bytes);
    if (at == std::string::npos) continue;
    double ignored;
    const std::string plain = cell.substr(0, at) + "-" + cell.substr(at + std::strlen(u.bytes));
    return numeric_for_r(plain, &ignored) ? &u : nullptr;
  }
  return nullptr;
}

// A cell or line as quoted in a message: short, one line, and text that
// can be shown (a byte that is not UTF-8 as "?").
std::string shown(const std::string& text) {
  const size_t total = platform::utf8_count(text);
  const size_t limit = total > 40 ? 37 : 40;
  std::string s;
  size_t chars = 0;
  for (size_t i = 0; i < text.size() && chars < limit; ++chars) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t len = platform::utf8_length(c);
    const std::string one = text.substr(i, len);
    if (c < ' ') {
      s += ' ';
      ++i;
    } else if (platform::valid_utf8(one)) {
      s += one;
      i += len;
    } else {
      s += '?';
      ++i;
    }
  }
  return "'" + s + (total > limit ? "..." : "") + "'";
}

std::string column_named(size_t col, const Fields& header) {
  return "column " + std::to_string(col + 1) + " (" + header[col] + ")";
}

DataProblem utf16_or_binary(const std::string& text) {
  const std::string fix_text =
      "save it as \"Text (Tab delimited)\" instead, or convert it: "
      "iconv -f UTF-16 -t UTF-8 old.txt > new.txt";
  if (text.compare(0, 2, "\xff\xfe") == 0 || text.compare(0, 2, "\xfe\xff") == 0)
    return {
        "is UTF-16 text (it begins with a UTF-16 byte-order mark), as spreadsheets save "
        "\"Unicode text\"",
        fix_text};
  const size_t nul = text.find('\0');
  if (nul == std::string::npos) return {};
  // In UTF-16 the letters of plain text alternate with NUL bytes.
  size_t nuls = 0, odd = 0;
  const size_t probe = std::min<size_t>(text.size(), 256);
  for (size_t i = 0; i < probe; ++i)
    if (text[i] == '\0') ++nuls, odd += i % 2;
  const std::string line = std::to_string(1 + std::count(text.begin(), text.begin() + nul, '\n'));
  if (nuls * 3 >= probe && (odd * 10 >= nuls * 9 || odd * 10 <= nuls))
    return {"is UTF-16 text (NUL bytes between its letters on line " + line +
                "), as spreadsheets save \"Unicode text\"",
            fix_text};
  return {"is not a text table: it holds NUL bytes (line " + line +
              "), as a spreadsheet's own file does",
          "save the table from its program as tab-delimited text"};
}

DataProblem separator_problem(const std::string& line, size_t fields, int number) {
  const struct {
    char sep;
    const char* name;
  } seps[] = {{';', "semicolon"}, {',', "comma"}};
  for (const auto& s : seps)
    if (separated_by(line, fields, s.sep))
      return {"is " + std::string(s.name) + "-separated (line " + std::to_string(number) + ": " +
                  shown(line) + ")",
              "R reads fields separated by blanks or tabs: save the table as tab-delimited "
              "text, or replace each " +
                  std::string(s.name) + " by a tab"};
  return {};
}

DataProblem field_count_problem(size_t fields, size_t header, int number, bool first_row) {
  const std::string what =
      "has " + std::to_string(fields) + (fields == 1 ? " field on line " : " fields on line ") +
      std::to_string(number) + " but " + std::to_string(header) + " in its header";
  // R would take the first sample for the row names and drop its column.
  if (first_row && fields == header + 1)
    return {what + ": the header has no name for the row-name column",
            "add one at its start (for instance gene); R's write.table writes such a header "
            "unless it is given col.names = NA"};
  if (fields > header)
    return {what,
            "every line needs as many fields as the header: quote names that hold "
            "blanks (\"my gene\"), and remove notes above or below the table"};
  return {what, "every line needs as many fields as the header: write NA for a missing value"};
}

std::string shown_number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

bool looks_like_data(const Fields& fields) {
  for (size_t col = 1; col < fields.size(); ++col) {
    double v;
    if (!numeric_for_r(fields[col], &v) || std::isnan(v)) return false;
  }
  return fields.size() > 1;
}

// Tables that the tools of the trade write for one sample, known by their
// header: the columns beside the sample's values describe the transcripts.
struct Quantifier {
  std::vector<std::string> header;
  const char* what;
  const char* fix;
};

const Quantifier quantifiers[] = {
    {{"Name", "Length", "EffectiveLength", "TPM", "NumReads"},
     "is salmon's table of one sample (quant.sf): Length and EffectiveLength describe the "
     "transcripts, and TPM (column 4) and NumReads (column 5, the read counts) are the sample's "
     "values",
     "put one value column of each sample beside the names in one table, for instance for two "
     "samples' TPM: paste a/quant.sf b/quant.sf | cut -f 1,4,9 > table.txt, then write the "
     "sample names into its header"},
    {{"target_id", "length", "eff_length", "est_counts", "tpm"},
     "is kallisto's table of one sample (abundance.tsv): length and eff_length describe the "
     "transcripts, and est_counts (column 4, the read counts) and tpm (column 5) are the "
     "sample's values",
     "put one value column of each sample beside the names in one table, for instance for two "
     "samples' TPM: paste a/abundance.tsv b/abundance.tsv | cut -f 1,5,10 > table.txt, then "
     "write the sample names into its header"},
    {{"gene_id", "transcript_id(s)", "length", "effective_length", "expected_count", "TPM", "FPKM"},
     "is RSEM's table of one sample (.genes.results): columns 2 to 4 describe the genes, and "
     "expected_count (column 5, the read counts), TPM (column 6) and FPKM are the sample's "
     "values",
     "put one value column of each sample beside the names in one table, for instance for two "
     "samples' TPM: paste a.genes.results b.genes.results | cut -f 1,6,13 > table.txt, then "
     "write the sample names into its header"},
    {{"transcript_id", "gene_id", "length", "effective_length", "expected_count", "TPM", "FPKM",
      "IsoPct"},
     "is RSEM's table of one sample (.isoforms.results): columns 2 to 4 describe the "
     "transcripts, and expected_count (column 5, the read counts), TPM (column 6), FPKM and "
     "IsoPct are the sample's values",
     "put one value column of each sample beside the names in one table, for instance for two "
     "samples' TPM: paste a.isoforms.results b.isoforms.results | cut -f 1,6,14 > table.txt, "
     "then write the sample names into its header"},
};

// What the first line with fields says of the file when it is no table's
// header: a sparse matrix, an aligner's counts, a quantifier's table.
DataProblem tool_problem(const std::string& line, const Fields& header) {
  if (platform::starts_with(line, "%%MatrixMarket"))
    return {
        "is a Matrix Market file (as single-cell pipelines write matrix.mtx): a sparse "
        "matrix listed as row, column and value, not a table",
        "make a table of the genes and cells you want in R, for instance: m <- "
        "as.matrix(Matrix::readMM(\"matrix.mtx\")); rownames(m) <- "
        "read.delim(\"features.tsv\", header = FALSE)[, 2]; colnames(m) <- "
        "readLines(\"barcodes.tsv\"); write.table(m[1:2000, 1:500], \"table.txt\", "
        "sep = \"\\t\", col.names = NA)"};
  if (header[0] == "N_unmapped")
    return {
        "is an aligner's table of read counts per gene (STAR's ReadsPerGene.out.tab): it "
        "has no header, and its first four lines (N_unmapped, N_multimapping, N_noFeature, "
        "N_ambiguous) count reads, not genes",
        "remove those four lines, add a header, and keep the gene column and the one count "
        "column that matches the library (2: unstranded, 3: first strand, 4: second "
        "strand), for instance: (printf 'gene\\ts1\\n'; tail -n +5 ReadsPerGene.out.tab "
        "| cut -f 1,2) > table.txt; put each sample's column beside it"};
  for (const Quantifier& q : quantifiers)
    if (header == q.header) return {q.what, q.fix};
  return {};
}

// What the header R would take says of the table: a GenePattern GCT file
// (#1.2, then its dimensions), or a header hidden in a comment just above
// a line of numbers.
DataProblem header_problem(const std::string& first_line, const Fields& header, int number,
                           const Fields& comment, int comment_number) {
  double rows, columns;
  if ((platform::starts_with(first_line, "#1.2") || platform::starts_with(first_line, "#1.3")) &&
      header.size() == 2 && numeric_for_r(header[0], &rows) && numeric_for_r(header[1], &columns))
    return {"is a GenePattern GCT file: line 1 is " + shown(first_line) + " and line " +
                std::to_string(number) + " holds its dimensions",
            "delete its first two lines and its Description column (the second), and save it "
            "as tab-delimited text"};
  // The comment must read as column names where the line below reads as
  // numbers: numbers for names (time points) stay names.
  const bool same_width = comment.size() == header.size() || comment.size() + 1 == header.size();
  const auto samples = comment.begin() + (comment.size() == header.size() ? 1 : 0);
  const bool names = same_width && std::any_of(samples, comment.end(), [](const std::string& f) {
                       double v;
                       return !numeric_for_r(f, &v);
                     });
  if (comment_number > 0 && looks_like_data(header) && names)
    return {"has its header on a line that begins with #: R skips line " +
                std::to_string(comment_number) + " as a comment and takes line " +
                std::to_string(number) + " (" + shown(header[0]) + " ...) as the header",
            "remove the # at the start of line " + std::to_string(comment_number)};
  return {};
}

// A line short of fields because of an empty cell in a tab-separated
// file: R reads a run of tabs as one separator.
DataProblem empty_cell_problem(const std::string& line, size_t fields, const Fields& header,
                               int number) {
  if (fields >= header.size()) return {};
  size_t col = 0, from = 0;
  for (;; ++col) {
    const size_t tab = line.find('\t', from);
    const std::string cell = line.substr(from, tab == std::string::npos ? tab : tab - from);
    if (cell.find_first_not_of(' ') == std::string::npos && (tab != std::string::npos || col > 0))
      break;
    if (tab == std::string::npos) return {};
    from = tab + 1;
  }
  const std::string where =
      col < header.size() ? column_named(col, header) : "column " + std::to_string(col + 1);
  return {"has an empty cell on line " + std::to_string(number) + " (" + where +
              "): R reads a run of tabs as one separator, so the values after it slide left",
          "write NA in every empty cell"};
}

// Columns of text beside the samples, as annotation columns are.
// `cells` names the first text cell of each such column.
DataProblem text_columns_problem(const Fields& header, const std::vector<std::string>& cells) {
  const char* const feature_counts[] = {"Chr", "Start", "End", "Strand", "Length"};
  if (header.size() > 6 && std::equal(header.begin() + 1, header.begin() + 6, feature_counts))
    return {
        "is a featureCounts table: columns 2 to 6 (Chr, Start, End, Strand, Length) "
        "describe the genes, not samples",
        "keep only the first column and the sample columns, for instance: "
        "cut -f 1,7- counts.txt > table.txt"};
  if (cells.size() == 1)
    return {"has a column that is not numeric: " + cells[0],
            "every column after the first must hold numbers (NA for a missing value); move "
            "notes and labels out of the table"};
  std::string list;
  for (size_t i = 0; i < cells.size(); ++i) list += (i == 0 ? "" : "; ") + cells[i];
  return {"has " + std::to_string(cells.size()) + " columns that are not numeric: " + list,
          "only the first column (the row names) and the sample columns may stay: remove the "
          "others"};
}

// "\xc2\xa0" for a no-break space, as sed reads it: the space itself
// would not show in a message.
std::string escaped_bytes(const char* bytes) {
  std::string e;
  char code[8];
  for (const char* b = bytes; *b != '\0'; ++b)
    std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(*b)), e += code;
  return e;
}

// Cells parted by spaces that R takes for part of a cell.
DataProblem unicode_space_problem(const std::string& line, int number) {
  for (const Unicode& u : unicode_spaces)
    if (line.find(u.bytes) != std::string::npos && parts_at(line, u.bytes) > 1)
      return {"has cells parted by " + std::string(u.name) +
                  ", which R does not take for blanks: line " + std::to_string(number) + " is " +
                  shown(line),
              "replace each of them by a tab, for instance: sed 's/" + escaped_bytes(u.bytes) +
                  "/\\t/g' old.txt > new.txt"};
  return {};
}

// A spreadsheet's error value in a cell: R takes its # for a comment's
// start and cuts the line there.
DataProblem error_value_problem(const std::string& line, size_t comment, const Fields& fields,
                                const Fields& header, int number) {
  if (comment == std::string::npos ||
      (comment > 0 && line[comment - 1] != ' ' && line[comment - 1] != '\t'))
    return {};
  for (const char* e : {"#DIV/0!", "#N/A", "#NUM!", "#VALUE!", "#REF!", "#NAME?", "#NULL!"}) {
    const size_t n = std::strlen(e);
    if (line.compare(comment, n, e) != 0 ||
        (comment + n < line.size() && line[comment + n] != ' ' && line[comment + n] != '\t'))
      continue;
    const size_t col = fields.size();
    const std::string where =
        col < header.size() ? column_named(col, header) : "column " + std::to_string(col + 1);
    return {"holds a spreadsheet's error value, which R takes for the start of a comment: " +
                where + " holds '" + e + "' on line " + std::to_string(number),
            "replace such values (#DIV/0!, #N/A, #NUM!, #VALUE!) by NA"};
  }
  return {};
}

// Which cells of the rows and of the columns hold a number, as bits.
// Clustering measures two rows (or two columns) by the cells both hold,
// and stops when they hold none in common.
using Bits = std::vector<uint64_t>;

void set_bit(Bits& bits, size_t i) {
  if (bits.size() <= i / 64) bits.resize(i / 64 + 1);
  bits[i / 64] |= uint64_t{1} << (i % 64);
}

// The first two of `sets` (each in bits of `width`) that hold a number but
// none in common, by their places; false when there are none, or when the
// sets are too many kinds to compare in a moment.
bool disjoint_pair(const std::vector<Bits>& sets, size_t width, size_t* a, size_t* b) {
  // Sets alike compare alike: one of each kind, the emptiest first.
  std::map<Bits, size_t> kinds;
  for (size_t i = 0; i < sets.size(); ++i)
    if (std::any_of(sets[i].begin(), sets[i].end(), [](uint64_t w) { return w != 0; }))
      kinds.emplace(sets[i], i);
  if (kinds.size() > 20000) return false;
  std::vector<std::pair<size_t, size_t>> order;  // (numbers held, place)
  for (const auto& k : kinds) {
    size_t held = 0;
    for (uint64_t w : k.first) held += static_cast<size_t>(__builtin_popcountll(w));
    order.emplace_back(held, k.second);
  }
  std::sort(order.begin(), order.end());
  bool found = false;
  for (size_t i = 0; i < order.size(); ++i)
    // Two sets that hold more than `width` numbers between them must meet.
    for (size_t j = i + 1; j < order.size() && order[i].first + order[j].first <= width; ++j) {
      const Bits& x = sets[order[i].second];
      const Bits& y = sets[order[j].second];
      bool meet = false;
      for (size_t w = 0; w < std::min(x.size(), y.size()) && !meet; ++w) meet = (x[w] & y[w]) != 0;
      if (meet) continue;
      const size_t lo = std::min(order[i].second, order[j].second);
      const size_t hi = std::max(order[i].second, order[j].second);
      if (!found || std::make_pair(lo, hi) < std::make_pair(*a, *b)) *a = lo, *b = hi;
      found = true;
    }
  return found;
}

// A missing value as R reads it: NA, or a (quoted) cell of blanks.
bool missing(const std::string& cell) {
  return cell == "NA" || cell.find_first_not_of(" \t") == std::string::npos;
}

// Whether R runs in a UTF-8 locale, judged as R does from LC_ALL, LC_CTYPE
// and LANG.
bool utf8_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string v = value;
    for (char& ch : v) ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch;
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
  }
  return false;
}

}  // namespace

DataProblem data_table_problem(const std::string& input, bool clustered, TableShape* shape,
                               const Progress& progress) {
  if (packing_of(input) == Packing::zip)
    return {"is a zip archive (as an .xlsx workbook is), not a text table",
            "save the table from its program as tab-delimited text"};
  if (DataProblem p = utf16_or_binary(input)) return p;
  // R reads a UTF-8 byte-order mark's bytes into the first name, which is
  // harmless unless a comment follows: then the mark alone is the header.
  const std::string mark = "\xef\xbb\xbf";
  if (input.compare(0, 3, mark) == 0 && input.compare(3, 1, "#") == 0)
    return {
        "begins with a byte-order mark and then a # comment on line 1, so R reads the mark "
        "for the header",
        "delete the comment on line 1, or save the table as UTF-8 without a byte-order mark"};
  size_t at = 0;

  const std::string fix_clustering = ", or choose Simple Heatmap";
  const std::string fix_size = "a heat map needs at least two rows and two columns of numbers";
  Fields header, fields, comment;
  int number = 0, rows = 0, comment_number = 0, first_row_number = 0;
  std::string first_line;
  std::vector<bool> column_has_number, text_column;
  std::vector<char> column_kind;  // 'l' for logicals, 'n' for numbers
  std::vector<std::string> text_cells;
  std::string row_without_number;
  double lowest = INFINITY, highest = -INFINITY;
  // For clustering: the cells that hold a number, by row and by column.
  std::vector<Bits> row_numbers, column_numbers;
  std::vector<std::string> row_names;
  size_t told = 0;  // where the progress was told last: every MB of text
  for (std::string line; next_line(input, &at, &line);) {
    if (progress && at >= told + (1 << 20)) {
      told = at;
      if (!progress(0.3 + 0.7 * static_cast<double>(at) / static_cast<double>(input.size())))
        return {check_stopped, ""};
    }
    ++number;
    if (number == 1) first_line = line;
    const int line_number = number;
    size_t comment_at;
    const int joined = header.empty() ? split_across_lines(input, &at, &line, fields, &comment_at)
                       : split_fields(line, fields, &comment_at) ? 0
                                                                 : -1;
    number += std::max(joined, 0);
    if (joined < 0)
      return {"has a quote that its line leaves open: line " + std::to_string(line_number) +
                  " is " + shown(line),
              "close the quote, or remove it; otherwise R reads the lines after it as part of "
              "one name"};
    const size_t start = line.find_first_not_of(" \t");
    if (fields.empty()) {
      // (The note atop a table of the most variable rows is no header.)
      if (start != std::string::npos && line[start] == '#' && header.empty() &&
          !written_by_top_rows(line)) {
        comment_number = number;
        if (!split_fields(line.substr(start + 1), comment)) comment.clear();
      }
      continue;
    }
    if (line[start] == '!')
      return {"holds the notes of a GEO series-matrix file: line " + std::to_string(number) +
                  " begins with " + shown(fields[0]),
              "keep only the table between the lines !series_matrix_table_begin and "
              "!series_matrix_table_end"};
    if (header.empty()) {
      // Known by their first line, byte-order mark or not.
      Fields bare = fields;
      const bool marked = bare[0].compare(0, 3, mark) == 0;
      if (marked) bare[0].erase(0, 3);
      if (DataProblem p = tool_problem(line.substr(marked ? 3 : 0), bare)) return p;
    }
    if (header.empty() || rows == 0)
      if (DataProblem p = separator_problem(line, fields.size(), number)) return p;
    if (DataProblem p = unicode_space_problem(line, number)) return p;
    for (size_t col = 0; col < (header.empty() ? fields.size() : 1); ++col)
      if (!platform::valid_utf8(fields[col]))
        return {
            "has a name that is not UTF-8 text, as an older spreadsheet or Windows saves "
            "it: line " +
                std::to_string(number) + " holds " + shown(fields[col]),
            "save the table as UTF-8 text, or convert it: iconv -f WINDOWS-1252 -t UTF-8 "
            "old.txt > new.txt"};
    if (header.empty()) {
      header = fields;
      column_has_number.assign(header.size(), false);
      text_column.assign(header.size(), false);
      column_kind.assign(header.size(), 0);
      if (clustered) column_numbers.assign(header.size(), {});
      if (DataProblem p = header_problem(first_line, header, number, comment, comment_number))
        return p;
      continue;
    }
    if (DataProblem p = error_value_problem(line, comment_at, fields, header, number)) return p;
    if (fields.size() != header.size()) {
      if (DataProblem p = empty_cell_problem(line, fields.size(), header, number)) return p;
      return field_count_problem(fields.size(), header.size(), number, rows == 0);
    }
    if (++rows == 1) first_row_number = number;

    bool row_has_number = false;
    Bits numbers;
    for (size_t col = 1; col < fields.size(); ++col) {
      if (text_column[col]) continue;
      double value;
      bool logical;
      const auto cell = [&] {
        return column_named(col, header) + " holds " + shown(fields[col]) + " on line " +
               std::to_string(number);
      };
      if (!numeric_for_r(fields[col], &value, &logical)) {
        if (decimal_comma(fields[col]))
          return {"uses decimal commas: " + cell(),
                  "R needs a decimal point (1.5): save the table with a point as the decimal "
                  "separator"};
        if (const Unicode* minus = unicode_minus_in(fields[col]))
          return {"writes its minus signs as " + std::string(minus->name) +
                      ", which R does not read as a minus: " + cell(),
                  "replace each of them by the plain minus (-), for instance: sed 's/" +
                      std::string(minus->bytes) + "/-/g' old.txt > new.txt"};
        text_column[col] = true;
        text_cells.push_back(cell());
        continue;
      }
      // R reads a column as logical, or else as numbers, or else as text.
      if (!std::isnan(value) || !missing(fields[col])) {
        char& kind = column_kind[col];
        if (kind != 0 && kind != (logical ? 'l' : 'n'))
          return {
              "has a column that mixes numbers with the logical values T, F, TRUE or FALSE, "
              "which R then reads as text: " +
                  cell(),
              "write the logical values as 1 and 0, or NA where a value is missing"};
        kind = logical ? 'l' : 'n';
      }
      if (clustered && std::isinf(value))
        return {"holds an infinite value, which clustering cannot use: " + cell(),
                "replace it by a number or NA" + fix_clustering};
      if (!std::isnan(value)) {
        row_has_number = column_has_number[col] = true;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        if (clustered) set_bit(numbers, col), set_bit(column_numbers[col], rows - 1);
      }
    }
    const auto row_named = [&] {
      return "line " + std::to_string(number) + " (" + fields[0] + ")";
    };
    if (!row_has_number && row_without_number.empty()) row_without_number = row_named();
    if (clustered) row_numbers.push_back(std::move(numbers)), row_names.push_back(row_named());
  }

  if (shape != nullptr) *shape = {rows, header.empty() ? 0 : static_cast<long>(header.size()) - 1};
  if (!text_cells.empty()) return text_columns_problem(header, text_cells);
  // Nothing at all is R's to report ("no lines available in input"); the
  // rest would stop R while it draws.
  if (header.empty()) return {};
  if (header.size() == 1) return {"holds a single column (names, no numbers)", fix_size};
  if (rows == 0) return {"has a header but no rows below it", fix_size};
  if (rows == 1)
    return {"has a single row (line " + std::to_string(first_row_number) + ")", fix_size};
  if (header.size() < 3)
    return {"has a single column of numbers (" + column_named(1, header) + ")", fix_size};
  if (!(lowest < highest))
    return {lowest > highest ? "holds no numbers at all: every cell is missing"
                             : "holds a single value: every number in it is " +
                                   shown_number(lowest) + ", so colour has nothing to tell apart",
            "check that this is the table you meant"};
  if (!clustered) return {};
  if (!row_without_number.empty())
    return {"has a row without a single number, which clustering cannot use: " +
                row_without_number + " holds only missing values",
            "remove the row" + fix_clustering};
  for (size_t col = 1; col < header.size(); ++col)
    if (!column_has_number[col])
      return {"has a column without a single number, which clustering cannot use: " +
                  column_named(col, header) + " holds only missing values",
              "remove the column" + fix_clustering};
  size_t a, b;
  if (disjoint_pair(row_numbers, header.size(), &a, &b))
    return {"has two rows that share no measured sample, so clustering cannot compare them: " +
                row_names[a] + " and " + row_names[b],
            "remove one of them" + fix_clustering};
  if (disjoint_pair(column_numbers, static_cast<size_t>(rows), &a, &b))
    return {"has two columns that share no measured row, so clustering cannot compare them: " +
                column_named(a, header) + " and " + column_named(b, header),
            "remove one of them" + fix_clustering};
  return {};
}

namespace {

const DataProblem too_big_for_memory{
    "is too big to read in this computer's free memory",
    "keep fewer rows or columns, or close other programs and try again"};

}  // namespace

DataProblem read_data_file(const std::string& path, std::string* text, platform::FileStamp* stamp,
                           const Progress& progress) {
  if (utf8_locale() && !platform::valid_utf8(path))
    return {"has a name that is not valid UTF-8, which R cannot use in a UTF-8 locale",
            "rename it, using letters R can read"};
  try {
    return read_table_text(path, text, stamp, progress);
  } catch (const std::bad_alloc&) {
    return too_big_for_memory;
  }
}

DataProblem data_file_problem(const std::string& path, bool clustered, TableShape* shape) {
  std::string text;
  if (DataProblem p = read_data_file(path, &text)) return p;
  try {
    return data_table_problem(text, clustered, shape);
  } catch (const std::bad_alloc&) {
    return too_big_for_memory;
  }
}
