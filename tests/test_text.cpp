// The text helpers every layer shares: UTF-8 characters counted and told
// from stray bytes.
#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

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
  for (const auto& c : cases) EXPECT_EQ(platform::valid_utf8(c.text), c.valid) << c.text;
}

TEST(Utf8Count, CountsCharactersAndEachStrayByteAsOne) {
  EXPECT_EQ(platform::utf8_count("caf\xc3\xa9"), 4u);
  EXPECT_EQ(platform::utf8_count("\xe2\x88\x92"
                                 "1"),
            2u);
  EXPECT_EQ(platform::utf8_count("caf\xe9"), 4u);
  EXPECT_EQ(platform::utf8_length(0xF0), 4u);
  EXPECT_EQ(platform::utf8_length('a'), 1u);
}

}  // namespace
