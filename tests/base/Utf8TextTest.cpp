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

// Counted as the encoder writes them: one to four bytes a character, and
// one for a surrogate without its partner.
TEST(Utf8TextTest, EncodedSizeIsTheEncodersLength) {
  const std::u16string_view texts[] = {
      u"", u"abc", u"\u007F\u0080", u"\u07FF\u0800", u"caf\u00E9 \uFFFF", u"\U0001F44B!", u"\xD800",
      u"\xDC00x", u"\xD800\xD800", u"a\xD83D", u"\xDE4B\xD83D\xDE4B",
  };
  for (std::u16string_view text : texts) {
    const QStringView view(text.data(), qsizetype(text.size()));
    EXPECT_EQ(Utf8Text::EncodedSize(view), view.toString().toUtf8().size()) << view.toString().toStdString();
  }
}

}  // namespace
