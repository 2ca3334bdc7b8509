// How real files go wrong for R: the writers, tools and habits whose
// tables R reads otherwise than they mean, each known by its marks.
#pragma once

#include <string>
#include <vector>

#include "table/table.h"

using Fields = std::vector<std::string>;

// A cell or line as quoted in a message: short, one line, and text that
// can be shown (a byte that is not UTF-8 as "?").
std::string shown(const std::string& text);
// "column 3 (s2)".
std::string column_named(size_t col, const Fields& header);
// 1.5 as "1.5", 1e300 as "1e+300".
std::string shown_number(double v);
// Whether each field after the first reads as a number.
bool looks_like_data(const Fields& fields);

// The whole text: UTF-16, or a binary file (NUL bytes other than before
// a line's end, which R drops with a warning).
DataProblem utf16_or_binary(const std::string& text);
// The text without the NUL bytes that stand just before a line's end.
std::string without_nuls_at_line_ends(const std::string& text);

// A CSV file: its header (at line `header_number`) and first data line
// split alike at commas or semicolons, into more parts than R finds
// fields. A ;-list or commas inside one name split only their line.
DataProblem separator_problem(const std::string& header, size_t header_fields, int header_number,
                              const std::string& data, size_t data_fields, int data_number);

// A line of `fields` fields under a header of `header`: a header short of
// the row names' column (or beginning with a tab), a name with a blank, a
// line ragged. `line` and `header_line` are as written; `next_fields` is
// the next data line's count (0 for none).
DataProblem field_count_problem(size_t fields, size_t header, int number, bool first_row,
                                const std::string& line, const std::string& header_line,
                                size_t next_fields);

// What the first line with fields says of the file when it is no table's
// header: a sparse matrix, an aligner's counts, a quantifier's table.
DataProblem tool_problem(const std::string& line, const Fields& header);

// What the header R would take says of the table: a GenePattern GCT file,
// or a header hidden in a comment (`comment_text`, the comment after its
// #, split into `comment`, at line `comment_number`) above a line of
// numbers. A note in words above time points is no header.
DataProblem header_problem(const std::string& first_line, const Fields& header, int number,
                           const std::string& header_line, const Fields& comment,
                           const std::string& comment_text, int comment_number);

// The levels of a MultiIndex header, as pandas writes them: the first row
// (`row`, at line `number`) holds words where the rows below hold numbers.
DataProblem second_header_problem(const Fields& row, int number);

// A line short of fields because of an empty cell in a tab-separated
// file: R reads a run of tabs as one separator.
DataProblem empty_cell_problem(const std::string& line, size_t fields, const Fields& header,
                               int number);

// Columns of text beside the samples, as annotation columns are.
// `cells` names the first text cell of each such column.
DataProblem text_columns_problem(const Fields& header, const std::vector<std::string>& cells);

// Cells parted by spaces that R takes for part of a cell, as a web page
// or word processor copies them: the line splits right only at them,
// or they part numbers in a cell.
// `expected` is the header's count, 0 for the header line itself.
DataProblem unicode_space_problem(const std::string& line, const Fields& fields, size_t expected,
                                  int number);

// A line short of fields because a spreadsheet's error value in a cell
// begins a comment for R: `comment` is where the line's comment begins.
DataProblem error_value_problem(const std::string& line, size_t comment, const Fields& fields,
                                const Fields& header, int number);

// A # inside a name, which R takes for a comment's start and so cuts the
// name, and the rest of the line, there. `fields` are those before it.
DataProblem hash_in_name_problem(const std::string& line, size_t comment, const Fields& fields,
                                 bool header, int number);

// A byte R takes for part of a field although the writer meant none: a
// DOS end-of-file mark, a form feed on a line of its own, and the like.
// Numbers may carry form feeds and vertical tabs, which R trims.
DataProblem control_character_problem(const Fields& fields, bool names_only, int number);

// A quoted name that holds its quote doubled, as spreadsheets write one.
DataProblem doubled_quote_problem(const std::string& line, int number);

// A cell R reads as text that the writer meant as a number: decimal
// commas, thousands separators, a Unicode minus, a percent or currency
// sign. `points_elsewhere` tells whether the table writes other numbers
// with a decimal point, which makes "1,234" a thousand. `where` says
// which cell.
DataProblem odd_number_problem(const std::string& cell, bool points_elsewhere,
                               const std::string& where);

// A missing value spelt otherwise than NA (n/a, NULL, -), which R reads
// as text.
DataProblem missing_spelling_problem(const std::string& cell, const std::string& where);

// The row names as R draws them: R reads a first column that holds only
// numbers (or only logicals) as numbers, and draws each name as that
// number prints: "007" as 7, "1.50" as 1.5, "T" as TRUE. The first name
// R would draw otherwise, found in `names` (at `lines`).
DataProblem names_as_numbers_problem(const Fields& names, const std::vector<int>& lines);
