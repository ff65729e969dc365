#include "base/Utf8Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8TextTest, EveryCharacterIsKept) {
  const struct {
    std::string_view bytes;
    std::u16string_view text;
  } cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xEF\xBB\xBF", u"\uFEFF"},
      {"\xEF\xBB\xBFhi", u"\uFEFFhi"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF\uFEFF"},
      {"a\xEF\xBB\xBF", u"a\uFEFF"},
      {"\xEF\xBB", u"\uFFFD\uFFFD"},
      {"\xF0\x9F\x91\x8B\xFF", u"\U0001F44B\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8Text::Decode(c.bytes), QStringView(c.text).toString()) << c.bytes;
  }
}

}  // namespace
