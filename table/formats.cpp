// How real files go wrong for R: the writers, tools and habits whose
// tables R reads otherwise than they mean, each known by its marks.
#include "table/formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/text.h"

namespace {

// Where `sep` next stands outside quotes in a line, from `from` (the
// line's start, or just past a separator) on; npos for nowhere.
size_t separator_at(const std::string& line, const std::string& sep, size_t from = 0) {
  // Holds the quote character that is open, 0 outside quotes, so an apostrophe inside double
  // quotes is plain text. Each call starts closed, which is why `from` must not lie within quotes.
  // In `"a,b",c` the comma at 2 is passed over and 5 comes back.
  char quote = 0;
  for (size_t i = from; i < line.size(); ++i) {
    const char c = line[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (line.compare(i, sep.size(), sep) == 0) {
      return i;
    }
  }
  // A quote still open at the line's end hides the separators after it, so such a line also ends
  // here.
  return std::string::npos;
}

// The parts a line splits into at `sep` outside quotes.
size_t parts_at(const std::string& line, const std::string& sep) {
  // Counts separators plus one, so an empty line is one part and "a,,b" is three: unlike R with
  // blanks, a run of separators is not merged.
  size_t parts = 1;
  for (size_t i = separator_at(line, sep); i != std::string::npos;
       i = separator_at(line, sep, i + sep.size()))
    ++parts;
  return parts;
}

// The first of the parts a line splits into at `sep` outside quotes.
std::string first_part(const std::string& line, char sep) {
  // Without a separator the npos passes into substr as the length, and the whole line is the first
  // part.
  return line.substr(0, separator_at(line, std::string(1, sep)));
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// The name a blank-separated line begins with when its fields past the
// header's count are words and all after them numbers ("my gene 3 4"
// under "gene s1 s2"); empty when the line does not read so.
std::string words_before_numbers(const std::string& line, size_t header) {
  // Splits at blanks without regard to quotes; field_count_problem drops a result that holds a
  // quote mark.
  std::vector<std::string> words;
  for (size_t at = line.find_first_not_of(" \t"); at != std::string::npos;) {
    const size_t end = line.find_first_of(" \t", at);
    words.push_back(line.substr(at, end - at));
    at = end == std::string::npos ? end : line.find_first_not_of(" \t", end);
  }
  // Below two header fields there is no value column to tell a name from, and without a surplus
  // word there is nothing to join.
  if (header < 2 || words.size() <= header) return {};
  // The surplus words belong to the name: "my gene 3 4" under three header fields gives 4 - 3 + 1
  // = 2 name words.
  const size_t name_words = words.size() - header + 1;
  double value;
  // One comparison checks both halves: words before `name_words` must not be numbers, those from
  // it on must be. The first word is not tested, so a name may begin with a number.
  for (size_t i = 1; i < words.size(); ++i)
    if (numeric_for_r(words[i], &value) != (i >= name_words)) return {};
  std::string name = words[0];
  for (size_t i = 1; i < name_words; ++i) name += " " + words[i];
  return name;
}

// The UTF-8 bytes to search a cell or line for, and the words that name them in a message.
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

// numeric_for_r may accept a cell and give NaN for it; such a cell does not count as a number
// here, so the checks built on this look for real values.
bool a_number(const std::string& cell) {
  double v;
  return numeric_for_r(cell, &v) && !std::isnan(v);
}

// `cell` with each `from` replaced by `to`.
std::string replaced(std::string cell, const std::string& from, const std::string& to) {
  // Stepping past `to` keeps the inserted text from being searched again. `from` must not be
  // empty, since find would match it at each position and the loop would not end.
  for (size_t at = 0; (at = cell.find(from, at)) != std::string::npos; at += to.size())
    cell.replace(at, from.size(), to);
  return cell;
}

// The sign that stands for the minus in a cell that is a number once that
// sign is a plain "-"; null for any other cell.
const Unicode* unicode_minus_in(const std::string& cell) {
  // The first listed sign found in the cell decides, and each occurrence of it is replaced: a cell
  // with a leading U+2212 before 2.5 becomes "-2.5" and matches, while a range such as 1 to 2
  // written with an en dash becomes "1-2" and gives null.
  for (const Unicode& u : unicode_minus)
    if (cell.find(u.bytes) != std::string::npos)
      return a_number(replaced(cell, u.bytes, "-")) ? &u : nullptr;
  return nullptr;
}

// Whether `cell` groups its digits by threes with `sep` ("1,234,567",
// "1 234"), with a decimal part after `point` if any.
bool grouped(const std::string& cell, const std::string& sep, char point) {
  // An empty cell is allowed: cell[0] is then the string's terminating NUL, no digit follows, and
  // the test of `lead` turns it down.
  size_t i = cell[0] == '-' || cell[0] == '+' ? 1 : 0;
  size_t lead = 0;
  while (i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i]))) ++i, ++lead;
  // The leading group has one to three digits, so "1234,567" is not grouped.
  if (lead == 0 || lead > 3) return false;
  size_t groups = 0;
  // At the cell's end compare sees an empty rest, which differs from `sep`, so the loop stops
  // without reading past it. For "1,234,567" it runs twice, each time over a separator and three
  // digits; "1,23" fails on its two digits.
  while (cell.compare(i, sep.size(), sep) == 0) {
    i += sep.size();
    size_t digits = 0;
    while (i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i]))) ++i, ++digits;
    if (digits != 3) return false;
    ++groups;
  }
  // Plain digits such as "123" hold no separator and must not pass for grouped.
  if (groups == 0) return false;
  if (i < cell.size() && cell[i] == point) {
    ++i;
    while (i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i]))) ++i;
  }
  // Whatever is left over, such as a percent sign, a second point or an exponent, means that the
  // cell is not a grouped number.
  return i == cell.size();
}

// "\xc2\xa0" for a no-break space, as sed reads it: the space itself
// would not show in a message.
std::string escaped_bytes(const char* bytes) {
  // The cast to unsigned char matters where char is signed: without it a byte such as 0xc2 would
  // be widened as a negative int and print as ffffffc2, not c2.
  std::string e;
  char code[8];
  for (const char* b = bytes; *b != '\0'; ++b)
    std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(*b)), e += code;
  return e;
}

// Tables that the tools of the trade write for one sample, known by their
// header: the columns beside the sample's values describe the transcripts.
struct Quantifier {
  // tool_problem compares this with the whole header, so names, order and count must agree; one
  // renamed or added column and the table is not recognised. `what` and `fix` then become the
  // problem's two texts.
  std::vector<std::string> header;
  const char* what;
  const char* fix;
};

// The column numbers in the commands count through the pasted files: salmon's table has 5 columns,
// so the second sample's TPM is 5 + 4 = 9; the RSEM tables have 7 and 8, which gives 7 + 6 = 13
// and 8 + 6 = 14. Changing a header or the chosen value column means working them out again.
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

// NUL bytes from `at` on that end a line: only more NULs, then its end
// (or the text's, after a line's end).
bool nuls_end_line(const std::string& text, size_t at) {
  const size_t from = at;
  while (at < text.size() && text[at] == '\0') ++at;
  if (at == text.size()) return from == 0 || text[from - 1] == '\n' || text[from - 1] == '\r';
  return text[at] == '\n' || text[at] == '\r';
}

}  // namespace

// Makes any text fit for a message: quoted, on one line, and cut by characters and not bytes, so
// that no multi-byte character is split.
std::string shown(const std::string& text) {
  const size_t total = platform::utf8_count(text);
  // Up to 40 characters are shown whole. A longer text keeps 37 and gets three points, so it too
  // takes 40.
  const size_t limit = total > 40 ? 37 : 40;
  std::string s;
  size_t chars = 0;
  for (size_t i = 0; i < text.size() && chars < limit; ++chars) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t len = platform::utf8_length(c);
    // substr stops at the text's end, so a character whose last bytes are cut off reaches
    // valid_utf8 with just the bytes it has.
    const std::string one = text.substr(i, len);
    // Tabs, line ends and other control characters become blanks, which keeps the message on one
    // line.
    if (c < ' ') {
      s += ' ';
      ++i;
    } else if (platform::valid_utf8(one)) {
      s += one;
      i += len;
    } else {
      // A single byte is skipped, not `len`, so that a good character right after a stray byte is
      // still shown.
      s += '?';
      ++i;
    }
  }
  return "'" + s + (total > limit ? "..." : "") + "'";
}

// `col` counts from 0 and the message from 1. The header is indexed without a check, so callers
// first test that `col` lies within it, as empty_cell_problem and error_value_problem do.
std::string column_named(size_t col, const Fields& header) {
  return "column " + std::to_string(col + 1) + " (" + header[col] + ")";
}

// %g keeps six significant digits, so 1234567 shows as 1.23457e+06: for messages, not for
// computing.
std::string shown_number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The first field may be anything, as it would be a row's name; the rest must be numbers, and a
// NaN is not one. A lone field has no values and so is not data. header_problem uses this to see
// that a row was taken for the header.
bool looks_like_data(const Fields& fields) {
  for (size_t col = 1; col < fields.size(); ++col)
    if (!a_number(fields[col])) return false;
  return fields.size() > 1;
}

// Goes from the surest mark to the weakest: a byte-order mark, then NULs that alternate with
// letters, then a NUL in the midst of a line. UTF-16 must be ruled out before the last, which
// would otherwise claim it as a spreadsheet's own file.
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
  // The first 256 bytes are enough to see the alternation, and a shorter text is probed whole. A
  // first NUL beyond them leaves `nuls` at 0, which fails the test below.
  const size_t probe = std::min<size_t>(text.size(), 256);
  // Counts NULs by the parity of their offset: little-endian UTF-16 has them at odd offsets for
  // plain letters, big-endian at even ones.
  for (size_t i = 0; i < probe; ++i)
    if (text[i] == '\0') ++nuls, odd += i % 2;
  const auto line_of = [&](size_t at) {
    return std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  };
  // At least a third of the bytes must be NUL, with nine tenths of these on one parity. 256 bytes
  // of little-endian letters give nuls = 128 and odd = 128: 384 >= 256 and 1280 >= 1152. NULs
  // spread over both parities, as in binary data, fail the second part.
  if (nuls * 3 >= probe && (odd * 10 >= nuls * 9 || odd * 10 <= nuls))
    return {"is UTF-16 text (NUL bytes between its letters on line " + line_of(nul) +
                "), as spreadsheets save \"Unicode text\"",
            fix_text};
  // NULs that nuls_end_line accepts are passed over here; the first one that it refuses is
  // reported with its line.
  for (size_t at = nul; at != std::string::npos; at = text.find('\0', at + 1))
    if (!nuls_end_line(text, at))
      return {"is not a text table: it holds NUL bytes (line " + line_of(at) +
                  "), as a spreadsheet's own file does",
              "save the table from its program as tab-delimited text"};
  return {};
}

// NULs are judged one by one. In "a\0\0\n" both lead on to the line's end, so both go and "a\n" is
// left; a NUL with other text behind it stays.
std::string without_nuls_at_line_ends(const std::string& text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != '\0' || !nuls_end_line(text, i)) kept += text[i];
  return kept;
}

// The field counts are those of a split at blanks. A separator is blamed where it parts both lines
// alike and gives more parts than the blanks did: "gene,s1,s2" over "TP53,1,2" has 3 and 3 parts
// against one field each.
DataProblem separator_problem(const std::string& header, size_t header_fields, int header_number,
                              const std::string& data, size_t data_fields, int data_number) {
  const struct {
    char sep;
    const char* name;
  } seps[] = {{';', "semicolon"}, {',', "comma"}};
  // The semicolon comes first because such files often have decimal commas: "g;s1;s2" over
  // "a;1,5;2,5" has three parts in both lines at the semicolon and is settled before commas are
  // counted.
  for (const auto& s : seps) {
    const std::string sep(1, s.sep);
    const size_t in_header = parts_at(header, sep), in_data = parts_at(data, sep);
    // The data line may hold one part more: the header may lack the
    // row names' column.
    if (in_header < 2 || (in_data != in_header && in_data != in_header + 1)) continue;
    // If the separator parts the header no further than blanks do, the data line must show the
    // gain instead, and the message then quotes that line. Without either gain the commas merely
    // stand within fields, and the table is left alone.
    const bool header_parted = in_header > header_fields;
    if (!header_parted && in_data <= data_fields) continue;
    return {"is " + std::string(s.name) + "-separated (line " +
                std::to_string(header_parted ? header_number : data_number) + ": " +
                shown(header_parted ? header : data) + ")",
            "R reads fields separated by blanks or tabs: save the table as tab-delimited "
            "text, or replace each " +
                std::string(s.name) + " by a tab"};
  }
  return {};
}

// Explains a row whose count differs from the header's, from the most specific cause to the plain
// count. The counts must differ: whatever is not a surplus falls through to the last return, which
// speaks of missing values.
DataProblem field_count_problem(size_t fields, size_t header, int number, bool first_row,
                                const std::string& line, const std::string& header_line,
                                size_t next_fields) {
  const std::string what =
      "has " + std::to_string(fields) + (fields == 1 ? " field on line " : " fields on line ") +
      std::to_string(number) + " but " + std::to_string(header) + " in its header";
  // A name with a blank: the line splits right at its tabs, or the lines
  // below agree with the header.
  const std::string name = first_part(line, '\t');
  // "my gene\t3\t4" under three names has 4 fields at blanks but 3 parts at tabs, so the name
  // holds the blank. `next_fields` covers a first row with one field too many: if the row below
  // fits the header, the header does not lack a name and this row alone is at fault.
  const bool blank_in_name = fields > header &&
                             (parts_at(line, "\t") == header ||
                              (first_row && fields == header + 1 && next_fields == header)) &&
                             name.find(' ') != std::string::npos;
  const std::string unquoted_name = blank_in_name ? name : words_before_numbers(line, header);
  // The message says that the name is not quoted, so a name that holds a quote mark is left to the
  // explanations below.
  if (!unquoted_name.empty() && unquoted_name.find_first_of("\"'") == std::string::npos)
    return {"has a name with a blank in it that is not quoted, so R reads it as " +
                std::string(fields - header == 1 ? "two" : std::to_string(fields - header + 1)) +
                " fields: line " + std::to_string(number) + " begins with " +
                shown(unquoted_name),
            "quote such names (\"tumor protein\"), or join their words (tumor_protein)"};
  // R would take the first sample for the row names and drop its column.
  if (first_row && fields == header + 1) {
    // A UTF-8 byte-order mark would hide a tab or blank right behind it, so it is taken off before
    // the header's first character is looked at.
    const std::string bare =
        header_line.compare(0, 3, "\xef\xbb\xbf") == 0 ? header_line.substr(3) : header_line;
    // "\ts1\ts2" has two fields for R while "a\t1\t2" below has three. Both this case and the next
    // carry Remedy::name_row_column; they differ in whether the header has an empty place for the
    // name or none.
    if (!bare.empty() && blank(bare[0]))
      return {what +
                  ": the header begins with a tab or a blank, as write.table(quote = FALSE, "
                  "col.names = NA) writes it, and R skips the blanks at a line's start, so the "
                  "header has no name for the row-name column",
              "write a name at the header's start (for instance gene)", Remedy::name_row_column};
    return {what + ": the header has no name for the row-name column",
            "add one at its start (for instance gene); R's write.table writes such a header "
            "unless it is given col.names = NA",
            Remedy::name_row_column};
  }
  if (fields > header)
    return {what,
            "every line needs as many fields as the header: quote names that hold "
            "blanks (\"my gene\"), and remove notes above or below the table"};
  return {what, "every line needs as many fields as the header: write NA for a missing value"};
}

// Matrix Market is known from the raw line, before the header's fields are touched. After that
// header[0] is read unchecked, so the header must hold at least one field.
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
  // This table has no header, so its first row of counts stands in the header's place and its name
  // is found there.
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

DataProblem header_problem(const std::string& first_line, const Fields& header, int number,
                           const std::string& header_line, const Fields& comment,
                           const std::string& comment_text, int comment_number) {
  double rows, columns;
  // R skips the "#1.2" line as a comment, so the line of dimensions below it arrives as the
  // header: two fields, both numbers. Matching just the start lets tabs or blanks follow the
  // version.
  if ((platform::starts_with(first_line, "#1.2") || platform::starts_with(first_line, "#1.3")) &&
      header.size() == 2 && numeric_for_r(header[0], &rows) && numeric_for_r(header[1], &columns))
    return {"is a GenePattern GCT file: line 1 is " + shown(first_line) + " and line " +
                std::to_string(number) + " holds its dimensions",
            "delete its first two lines and its Description column (the second), and save it "
            "as tab-delimited text"};
  // A `comment_number` of 0 stands for no comment line above the header.
  if (comment_number == 0 || comment_text.empty()) return {};
  // A header put out of use: its # stands right before the first name,
  // it names the samples alone, or it is parted by tabs as the table is.
  // A note in words is not one.
  const bool like_header =
      !blank(comment_text[0]) || comment.size() + 1 == header.size() ||
      (comment_text.find('\t') != std::string::npos && header_line.find('\t') != std::string::npos);
  // The comment must read as column names where the line below reads as
  // numbers: numbers for names (time points) stay names.
  const bool same_width = comment.size() == header.size() || comment.size() + 1 == header.size();
  // With equal widths the comment's first field names the row-name column and is left out of the
  // test; with one field fewer all are samples. Over "TP53 3 4", both "gene s1 s2" and "s1 s2" are
  // tested from s1 on.
  const auto samples = comment.begin() + (comment.size() == header.size() ? 1 : 0);
  // One sample that is not a number is enough. A comment made up wholly of numbers could just as
  // well be a row put out of use, so it is not taken for names.
  const bool names = same_width && std::any_of(samples, comment.end(), [](const std::string& f) {
                       double v;
                       return !numeric_for_r(f, &v);
                     });
  if (like_header && looks_like_data(header) && names)
    return {"has its header on a line that begins with #: R skips line " +
                std::to_string(comment_number) + " as a comment and takes line " +
                std::to_string(number) + " (" + shown(header[0]) + " ...) as the header",
            "remove the # at the start of line " + std::to_string(comment_number)};
  return {};
}

// Puts the message together and judges nothing: the caller has already found words where the rows
// below have numbers. The row must hold at least one field.
DataProblem second_header_problem(const Fields& row, int number) {
  std::string words = row[0];
  for (size_t i = 1; i < row.size(); ++i) words += " " + row[i];
  return {"has a second header line, as pandas writes the levels of a MultiIndex: line " +
              std::to_string(number) + " (" + shown(words) +
              ") holds words where the rows below "
              "hold numbers",
          "keep a single header line, the sample names, for instance in pandas: "
          "df.columns = df.columns.get_level_values(0) before writing the table"};
}

DataProblem empty_cell_problem(const std::string& line, size_t fields, const Fields& header,
                               int number) {
  // `fields` is the count with runs of tabs merged, so an empty cell shows as a shortfall. A row
  // that is full by that count is not searched.
  if (fields >= header.size()) return {};
  size_t col = 0, from = 0;
  for (;; ++col) {
    const size_t tab = line.find('\t', from);
    const std::string cell = line.substr(from, tab == std::string::npos ? tab : tab - from);
    // For "a\t\t4" the cell at `col` 1 is empty, between two tabs, which the message calls column
    // 2. An empty cell after the last tab counts too, thanks to col > 0; a blank line without tabs
    // does not, since it has no cells.
    if (cell.find_first_not_of(' ') == std::string::npos && (tab != std::string::npos || col > 0))
      break;
    if (tab == std::string::npos) return {};
    from = tab + 1;
  }
  // A line with more tabs than the header has names can have its gap beyond the last name, where
  // there is just a number to give.
  const std::string where =
      col < header.size() ? column_named(col, header) : "column " + std::to_string(col + 1);
  return {"has an empty cell on line " + std::to_string(number) + " (" + where +
              "): R reads a run of tabs as one separator, so the values after it slide left",
          "write NA in every empty cell"};
}

DataProblem text_columns_problem(const Fields& header, const std::vector<std::string>& cells) {
  const char* const feature_counts[] = {"Chr", "Start", "End", "Strand", "Length"};
  // More than six names ensures that the five compared exist and that at least one sample column
  // follows them. This comes before the general advice, which would list the same columns one by
  // one.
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

DataProblem unicode_space_problem(const std::string& line, const Fields& fields, size_t expected,
                                  int number) {
  for (const Unicode& u : unicode_spaces) {
    if (line.find(u.bytes) == std::string::npos) continue;
    // The line splits right only at them, or they part numbers in a cell
    // (other than thousands); a space inside one name is the name's own.
    Fields split;
    // Splits the line anew as if these spaces were tabs. With `expected` 0 there is no count to
    // compare with, so one field must fall into several; otherwise the new count must equal
    // `expected` where the old one did not.
    split_fields(replaced(line, u.bytes, "\t"), split);
    bool parted = expected == 0 ? fields.size() == 1 && split.size() > 1
                                : fields.size() != expected && split.size() == expected;
    // The count can be right and a cell still hold two values: "3" and "4" joined by such a space
    // count because "3" is a number. "1" and "234" are left to odd_number_problem as thousands,
    // and the names in column 0 are not looked at.
    for (size_t col = 1; col < fields.size() && !parted && expected != 0; ++col) {
      const std::string& f = fields[col];
      const size_t at = f.find(u.bytes);
      parted = at != std::string::npos && !grouped(f, u.bytes, ',') && !grouped(f, u.bytes, '.') &&
               a_number(f.substr(0, at));
    }
    if (parted)
      return {"has cells parted by " + std::string(u.name) +
                  ", which R does not take for blanks: line " + std::to_string(number) + " is " +
                  shown(line),
              "replace each of them by a tab, for instance: sed 's/" + escaped_bytes(u.bytes) +
                  "/\\t/g' old.txt > new.txt"};
  }
  return {};
}

DataProblem error_value_problem(const std::string& line, size_t comment, const Fields& fields,
                                const Fields& header, int number) {
  // Takes just a # that begins a cell; one glued to the text before it is hash_in_name_problem's,
  // which makes the opposite test.
  if (comment == std::string::npos || (comment > 0 && !blank(line[comment - 1]))) return {};
  for (const char* e : {"#DIV/0!", "#N/A", "#NUM!", "#VALUE!", "#REF!", "#NAME?", "#NULL!"}) {
    const size_t n = std::strlen(e);
    // The error value must fill the cell up to a blank or the line's end, so "#N/A1" is an
    // ordinary comment.
    if (line.compare(comment, n, e) != 0 ||
        (comment + n < line.size() && !blank(line[comment + n])))
      continue;
    // The number of fields read before the # is also the index of the cell it cut off:
    // "TP53\t3\t#N/A" has two, so the cell is column 3.
    const size_t col = fields.size();
    const std::string where =
        col < header.size() ? column_named(col, header) : "column " + std::to_string(col + 1);
    return {"holds a spreadsheet's error value, which R takes for the start of a comment: " +
                where + " holds '" + e + "' on line " + std::to_string(number),
            "replace such values (#DIV/0!, #N/A, #NUM!, #VALUE!) by NA"};
  }
  return {};
}

DataProblem hash_in_name_problem(const std::string& line, size_t comment, const Fields& fields,
                                 bool header, int number) {
  // A # glued to what stands before it cuts that field; a data line's
  // cut field is its name when no other stands before the #.
  if (comment == std::string::npos || comment == 0 || blank(line[comment - 1]) ||
      (!header && fields.size() != 1))
    return {};
  // Widens from the # to the blanks on both sides to quote the name as written: in "HLA#1\t3" it
  // goes back to 0 and on to 5, and gives HLA#1.
  size_t from = comment, to = comment;
  while (from > 0 && !blank(line[from - 1])) --from;
  while (to < line.size() && !blank(line[to])) ++to;
  const std::string name = line.substr(from, to - from);
  return {
      "has a # inside a name, which R takes for the start of a comment, cutting the name and "
      "the rest of its line there: line " +
          std::to_string(number) + " holds " + shown(name),
      "quote the names that hold a # (\"" + name + "\"), or write them without it"};
}

DataProblem control_character_problem(const Fields& fields, bool names_only, int number) {
  for (size_t col = 0; col < fields.size(); ++col) {
    const std::string& f = fields[col];
    // Compared as unsigned, since the bytes of UTF-8 letters are negative where char is signed and
    // would all pass for control characters.
    const auto c = std::find_if(f.begin(), f.end(), [](char ch) {
      return static_cast<unsigned char>(ch) < ' ' && ch != '\t' && ch != '\n';
    });
    // A value that still reads as a number in spite of the character is let be. Names are not
    // excused so, nor is any field when `names_only` is set.
    if (c == f.end() || (!names_only && col > 0 && a_number(f))) continue;
    const unsigned byte = static_cast<unsigned char>(*c);
    char code[8];
    // tr takes bytes in octal, so 0x1a is written 032 in the command.
    std::snprintf(code, sizeof code, "%03o", byte);
    const std::string what = byte == 0x1a   ? "a DOS end-of-file mark (^Z)"
                             : byte == 0x0c ? "a form feed"
                             : byte == 0x0b
                                 ? "a vertical tab"
                                 : "a control character (byte " + std::to_string(byte) + ")";
    return {"holds " + what + ", which R reads as part of a field: line " + std::to_string(number) +
                " holds " + shown(f),
            "remove it, for instance: tr -d '\\" + std::string(code) + "' < old.txt > new.txt"};
  }
  return {};
}

DataProblem doubled_quote_problem(const std::string& line, int number) {
  char quote = 0;
  size_t opened = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote == 0) {
      // A quote opens just at the start of a field, so the apostrophe in 3'UTR does not set the
      // scan off.
      if ((c == '"' || c == '\'') && (i == 0 || blank(line[i - 1]))) quote = c, opened = i;
    } else if (c == '\\') {
      // A backslash inside quotes takes the next character with it, so \" does not close the name.
      ++i;
    } else if (c == quote) {
      // A quote closed and at once opened again, but not an empty name.
      if (i + 1 < line.size() && line[i + 1] == quote && i > opened + 1) {
        // Where such a name truly ends is uncertain once its quotes are doubled, so the message
        // shows the text from the opening quote to the next tab.
        const size_t end = line.find_first_of("\t", i);
        return {
            "has a name whose quotes are doubled inside it, as spreadsheets write a quote "
            "in a quoted name, which R does not read so: line " +
                std::to_string(number) + " holds " +
                shown(line.substr(opened, end == std::string::npos ? end : end - opened)),
            "write each inner quote as \\\" or as ', or remove it"};
      }
      quote = 0;
    }
  }
  return {};
}

DataProblem odd_number_problem(const std::string& cell, bool points_elsewhere,
                               const std::string& where) {
  // Meant for a cell that did not read as a number: "1.234" given here would count as grouped by
  // points. The order matters too, since thousands must be ruled out before a lone comma is taken
  // for a decimal one.
  const char* const fix_numbers =
      "save the numbers without thousands separators and with a point as the decimal separator "
      "(1234.5)";
  for (const Unicode& u : unicode_spaces)
    if (grouped(cell, u.bytes, ',') || grouped(cell, u.bytes, '.'))
      return {"writes thousands separated by " + std::string(u.name) +
                  ", which R does not read as a number: " + where,
              fix_numbers};
  if (grouped(cell, "'", '.') || grouped(cell, " ", ','))
    return {"writes thousands separators, which R does not read as a number: " + where,
            fix_numbers};
  // "1,234" is a thousand where other numbers have decimal points, and
  // "1,234,567", "1,234.5" and the German "1.234,5" always.
  const size_t comma = cell.find(',');
  // "1,234" alone can be read both ways: with `points_elsewhere` it is a thousand, without it
  // falls to the next test and becomes 1.234. A point in the cell or a second comma settles it
  // without looking elsewhere.
  const bool thousands =
      grouped(cell, ".", ',') ||
      (grouped(cell, ",", '.') && (points_elsewhere || cell.find('.') != std::string::npos ||
                                   cell.find(',', comma + 1) != std::string::npos));
  if (thousands)
    return {"writes thousands separators, which R does not read as a number: " + where,
            fix_numbers};
  if (comma != std::string::npos && cell.find(',', comma + 1) == std::string::npos &&
      a_number(replaced(cell, ",", ".")))
    return {"uses decimal commas: " + where,
            "R needs a decimal point (1.5): save the table with a point as the decimal "
            "separator"};
  // The sed command holds the sign itself, as it can be seen, while the spaces above need
  // escaped_bytes.
  if (const Unicode* minus = unicode_minus_in(cell))
    return {"writes its minus signs as " + std::string(minus->name) +
                ", which R does not read as a minus: " + where,
            "replace each of them by the plain minus (-), for instance: sed 's/" +
                std::string(minus->bytes) + "/-/g' old.txt > new.txt"};
  if (cell.size() > 1 && cell.back() == '%' && a_number(cell.substr(0, cell.size() - 1)))
    return {"writes percent signs, which R does not read as part of a number: " + where,
            "write the numbers without the sign (12.5 for 12.5%)"};
  for (const char* sign : {"$", "\xe2\x82\xac", "\xc2\xa3", "\xc2\xa5"}) {
    // Lengths are in bytes: the euro sign takes three and the dollar one.
    const size_t n = std::strlen(sign);
    const bool before = cell.compare(0, n, sign) == 0;
    // The size test comes first because cell.size() - n is unsigned and would wrap round for a
    // cell shorter than the sign.
    const bool after = cell.size() > n && cell.compare(cell.size() - n, n, sign) == 0;
    if ((before && a_number(cell.substr(n))) ||
        (after && a_number(cell.substr(0, cell.size() - n))))
      return {"writes currency signs, which R does not read as part of a number: " + where,
              "write the numbers without the sign"};
  }
  return {};
}

DataProblem missing_spelling_problem(const std::string& cell, const std::string& where) {
  // The whole cell must match, letter case included, so "Null" is not known here, and a "-" or "."
  // within a longer cell does not count.
  for (const char* spelling : {"n/a", "N/A", "n.a.", "NULL", "null", "None", "none", "nan", "-",
                               "--", "?", ".", "#N/A", "missing", "NA's"})
    if (cell == spelling)
      return {"writes a missing value otherwise than NA, which R reads as text: " + where,
              "write NA for each missing value"};
  return {};
}

// Works out the one type R gives the whole column, then writes each name back in that type and
// looks for the first that changes. `lines` runs parallel to `names` and must be as long.
DataProblem names_as_numbers_problem(const Fields& names, const std::vector<int>& lines) {
  // R reads the names as logicals if each is one (or NA), as integers if
  // each is a whole number in range, as doubles if each is a number.
  bool logical = true, integer = true, any_logical = false;
  std::vector<double> values;
  for (const std::string& n : names) {
    double v;
    bool is_logical;
    // A single name that is not a number keeps the column text, and R then draws the names as they
    // stand.
    if (!numeric_for_r(n, &v, &is_logical)) return {};
    const bool na = n == "NA";
    any_logical = any_logical || is_logical;
    logical = logical && (is_logical || na);
    // The spelling counts as well as the value: "1e3" and "0x10" rule out integers though they are
    // whole. The bound is R's largest integer, 2^31 - 1; one name beyond it turns the column into
    // doubles.
    integer = integer && !is_logical && n.find_first_of(".eEpPxX") == std::string::npos &&
              (na || std::fabs(v) <= 2147483647.0);
    // The values are kept because the type is known only after the last name, so the comparison
    // needs a pass of its own.
    values.push_back(v);
  }
  // Logicals among numbers make the column text.
  if (any_logical && !logical) return {};
  for (size_t i = 0; i < names.size(); ++i) {
    const double v = values[i];
    // The names "007" and "12" make an integer column, so "007" comes back as "7" and is reported.
    // With "7" and "12" both come back as written and there is no problem.
    const std::string as_drawn = std::isnan(v) && names[i] == "NA" ? "NA"
                                 : logical                         ? (v != 0 ? "TRUE" : "FALSE")
                                 : integer ? std::to_string(static_cast<long long>(v))
                                           : r_character(v);
    if (as_drawn == names[i]) continue;
    return {"has gene names that R reads as " +
                std::string(logical ? "logical values" : "numbers") +
                " and so draws otherwise: line " + std::to_string(lines[i]) + " holds " +
                shown(names[i]) + ", drawn as " + as_drawn,
            "write a letter before each name (for instance g" + names[i] +
                "), so that R keeps them as written"};
  }
  return {};
}
