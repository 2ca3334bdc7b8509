// What every reader of a table shares: lines ended as R ends them, fields
// split as R's scan splits them.
#include <gtest/gtest.h>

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

}  // namespace
