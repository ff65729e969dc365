#include "base/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Bytes decode a byte a character exactly when every character Decode
// gives is below 256, and then to those characters: ASCII and the two-byte
// forms, not a mark, a longer form, a broken or overlong one; a form that
// straddles the end of a 64-byte run of ASCII is read whole.
TEST(Utf8TextTest, Latin1DecodingAgreesWithDecode) {
  const std::string run(63, 'x');
  const std::string cases[] = {
      "",
      "abc",
      std::string("a\0b", 3),
      "caf\xC3\xA9",
      "\xC2\x80\xC3\xBF",
      run + "\xC3\xA9" + run + "\xC2\xA0",
      run + "y" + run + "\xC3\xA9",  // the form right after a whole ASCII run
      "\xC3",
      "\xC3"
      "a",
      "a\xC3",
      run + "\xC3",  // a form cut short
      "\xC0\x80",
      "\xC1\xBF",  // overlong
      "\xC4\x80",
      "\xE2\x82\xAC",
      "\xF0\x9F\x98\x80",  // beyond Latin-1
      "\xEF\xBB\xBF"
      "a",
      "\x80",
      "\xFF",
      "\xC3\xA9\xA9",  // a mark, lone continuations, junk
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const QString text = Utf8Text::Decode(bytes);
    const bool narrow = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
    const qsizetype size = Utf8Text::Latin1Size(bytes);
    ASSERT_EQ(size >= 0, narrow);
    if (!narrow) {
      // Other bytes end the writing at the first that does not fit, read from
      // a block of exactly their size (no terminator to run into).
      const std::vector<char> exact(bytes.begin(), bytes.end());
      std::string cells(bytes.size() + 1, '\x01');
      Utf8Text::DecodeLatin1(std::string_view(exact.data(), exact.size()),
                             reinterpret_cast<unsigned char*>(cells.data()));
      EXPECT_EQ(cells.back(), '\x01');
      continue;
    }
    std::string cells(size_t(size) + 1, '\x01');  // one more, which must stay
    Utf8Text::DecodeLatin1(bytes, reinterpret_cast<unsigned char*>(cells.data()));
    EXPECT_EQ(cells.back(), '\x01');
    cells.pop_back();
    EXPECT_EQ(QString::fromLatin1(cells.data(), qsizetype(cells.size())), text);
  }
}

// Counted as the encoder writes them: one to four bytes a character, and
// one for a surrogate without its partner.
TEST(Utf8TextTest, EncodedSizeIsTheEncodersLength) {
  const std::u16string_view texts[] = {
      u"",       u"abc",     u"\u007F\u0080", u"\u07FF\u0800", u"caf\u00E9 \uFFFF",   u"\U0001F44B!",
      u"\xD800", u"\xDC00x", u"\xD800\xD800", u"a\xD83D",      u"\xDE4B\xD83D\xDE4B",
  };
  for (std::u16string_view text : texts) {
    const QStringView view(text.data(), qsizetype(text.size()));
    EXPECT_EQ(Utf8Text::EncodedSize(view), view.toString().toUtf8().size()) << view.toString().toStdString();
  }
  // Long texts are counted a block at a time: every character kind, paired
  // and lone surrogates included, at every place around the blocks' edges.
  const QString kinds[] = {QString::fromUtf16(u"\U0001F44B"), QString(QChar(0xD83D)), QString(QChar(0xDE4B)),
                           QString::fromUtf16(u"\u00E9"), QString::fromUtf16(u"\u20AC")};
  for (const QString& kind : kinds) {
    for (int before = 0; before < 70; ++before) {
      const QString text = QString(before, QChar('a')) + kind + QString(40, QChar(0xE9)) + kind;
      ASSERT_EQ(Utf8Text::EncodedSize(text), text.toUtf8().size()) << before;
    }
  }
}

// Big texts take another road (pieces, huge pages) to the same result:
// surrogates and multi-byte characters placed against every piece's end,
// bytes that are not UTF-8, and marks at the start.
TEST(Utf8TextTest, BigTextsConvertAsSmallOnesDo) {
  const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QString ends[] = {pair, QString(QChar(0xD83D)), QString(QChar(0xDE00)), QString::fromUtf8("\xC3\xA9"), "z"};
  for (qsizetype size : {qsizetype(1) << 19, (qsizetype(1) << 20) + 5}) {
    for (qsizetype shift = 0; shift < 3; ++shift) {
      QString text(size - shift, QChar('a'));
      for (qsizetype at = 32 * 1024 - 1 - shift; at + 2 < text.size(); at += 32 * 1024)
        text.replace(at, 2, (ends[at % 5] + "bb").left(2));
      const QByteArray bytes = Utf8Text::Encode(text);
      ASSERT_EQ(bytes, text.toUtf8()) << size << ' ' << shift;
      ASSERT_EQ(Utf8Text::Decode(std::string_view(bytes.constData(), size_t(bytes.size()))), QString::fromUtf8(bytes));
    }
  }
  QByteArray broken(3 << 20, 'x');
  broken.replace(0, 3, "\xEF\xBB\xBF");
  for (qsizetype at = 1000; at < broken.size(); at += 77777) broken.replace(at, 2, at % 2 ? "\xFF\xC3" : "\xF0\x9F");
  const QString decoded = Utf8Text::Decode(std::string_view(broken.constData(), size_t(broken.size())));
  EXPECT_EQ(decoded, QString(QChar(0xFEFF)) + QString::fromUtf8(broken.mid(3)));
}

}  // namespace
