#include "tools/encoding/Base64Codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>

namespace {

using Outcome = Base64Codec::Decoded::Outcome;

TEST(Base64CodecTest, Encode) {
  struct Case {
    QByteArray bytes;
    bool urlSafe;
    const char* expected;
  };
  const Case cases[] = {
      {"a", false, "YQ=="},
      {"a", true, "YQ"},
      {"", false, ""},
      {"\xFB\xFF\xBF", false, "+/+/"},
      {"\xFB\xFF\xBF", true, "-_-_"},
      {"\xFB\xFF", true, "-_8"},
      {"line\r\nend", false, "bGluZQ0KZW5k"},
  };
  for (const Case& c : cases) EXPECT_EQ(Base64Codec::Encode(c.bytes, c.urlSafe), c.expected) << c.expected;
}

TEST(Base64CodecTest, DecodeRepairsPaddingAndIgnoresWhiteSpace) {
  struct Case {
    QString text;
    QByteArray expected;
  };
  const Case cases[] = {
      {"YQ", "a"},
      {"YQ=", "a"},
      {"YQ==", "a"},
      {"YQ===", "a"},
      {"-_-_", "\xFB\xFF\xBF"},
      {"+/-_", "\xFB\xFF\xBF"},
      {"aGVs\r\nbG8g\n d29y bGQ=\t", "hello world"},
      {" \n\r\t", ""},
      {"====", ""},
      {"YWI", "ab"},
      {"YWJjZGU", "abcde"},
  };
  for (const Case& c : cases) {
    const auto decoded = Base64Codec::Decode(c.text);
    EXPECT_EQ(decoded.outcome, Outcome::Ok) << c.text.toStdString();
    EXPECT_EQ(decoded.bytes, c.expected) << c.text.toStdString();
  }
}

TEST(Base64CodecTest, DecodeReportsTheFirstUnexpectedCharacter) {
  struct Case {
    QString text;
    QString character;
    qint64 position;
  };
  const Case cases[] = {
      {"Hello from Mossglint!", "!", 19}, {"YQ==YQ==", "=", 3},
      {"YWJj\r\n  Z*", "*", 6},           {"ab\U0001F600cd", "\U0001F600", 3},
      {"abc\u00E9", "\u00E9", 4},         {"a!b", "!", 2},  // a bad character wins over a bad length
  };
  for (const Case& c : cases) {
    const auto decoded = Base64Codec::Decode(c.text);
    EXPECT_EQ(decoded.outcome, Outcome::UnexpectedCharacter) << c.text.toStdString();
    EXPECT_EQ(decoded.character, c.character) << c.text.toStdString();
    EXPECT_EQ(decoded.position, c.position) << c.text.toStdString();
  }
}

TEST(Base64CodecTest, DecodeRejectsLengthsThatLeaveOneOver) {
  for (const char* text : {"Y", "YWJjZ", "YWJjZ==="})
    EXPECT_EQ(Base64Codec::Decode(text).outcome, Outcome::BadLength) << text;
}

// Decoding in parts splits the text wherever its length falls, between the
// characters of a group, in a run of line ends or inside a surrogate pair:
// whatever the split, the outcome is the one-thread decode's, bytes, bad
// character and position exactly.
TEST(Base64CodecTest, DecodingInPartsGivesWhatOneThreadGives) {
  QByteArray bytes;
  for (int n = 0; n < 61; ++n) bytes.append(static_cast<char>((n * 53 + 7) & 0xFF));
  const QString plain = Base64Codec::Encode(bytes, false);
  const auto broken = [&](const QString& separator, int every) {
    QString out;
    for (qsizetype at = 0; at < plain.size(); at += every) out += plain.mid(at, every) + separator;
    return out;
  };
  const QString lf = broken("\n", 16), crlf = broken("\r\n", 10), spaced = broken(" \t", 3);
  const QString texts[] = {
      plain,
      lf,
      crlf,
      spaced,
      Base64Codec::Encode(bytes, true),            // URL-safe, no padding
      Base64Codec::Encode(bytes.left(59), false),  // one "="
      Base64Codec::Encode(bytes.left(60), false),  // none
      plain.left(82),                              // padding missing
      plain + "==\r\n  \n",                        // excessive, then spaces
      crlf.left(crlf.size() - 7),                  // short last group
      plain.left(81),                              // one left over
      QString("\n").repeated(40) + plain.left(81) + "\n",
      "",
      " \r\n\t ",
      "====",
      "YWJj" + QString("\r\n").repeated(30) + "ZGVm",      // a part of line ends only
      "Y" + QString(" ").repeated(50) + "WJjZA",           // a group across several parts
      "YWJjZGVmZ2hp" + QString::fromUtf16(u"\U0001F600"),  // a pair at a cut
  };
  const auto same = [](const QString& text, const char* what) {
    SCOPED_TRACE(what);
    SCOPED_TRACE(text.toStdString());
    const auto one = Base64Codec::Decode(text, 1);
    for (const int parts : {2, 3, 4, 5, 8}) {
      const auto split = Base64Codec::Decode(text, parts);
      EXPECT_EQ(split.outcome, one.outcome) << parts;
      EXPECT_EQ(split.bytes, one.bytes) << parts;
      EXPECT_EQ(split.character, one.character) << parts;
      EXPECT_EQ(split.position, one.position) << parts;
    }
  };
  for (const QString& text : texts) same(text, "as it is");
  EXPECT_EQ(Base64Codec::Decode(lf, 4).bytes, bytes);
  EXPECT_EQ(Base64Codec::Decode(crlf, 3).bytes, bytes);
  EXPECT_EQ(Base64Codec::Decode(texts[4], 5).bytes, bytes);
  // A bad character at every place of a text with line ends, so in every
  // part and at every part's edge; a second one after it must not win.
  const QString bad[] = {"*", "=", QString::fromUtf16(u"\u00E9"), QString::fromUtf16(u"\U0001F600")};
  for (const QString& text : {lf, crlf}) {
    for (qsizetype at = 0; at < text.size(); ++at) {
      for (const QString& character : bad) {
        QString wrong = text;
        wrong.insert(at, character);
        wrong.insert(std::min(wrong.size(), at + 9), "!");
        if (wrong.trimmed().endsWith('=')) continue;  // padding, not a bad character
        same(wrong, "a bad character");
      }
    }
  }
  const auto late = Base64Codec::Decode(lf.left(70) + QString::fromUtf16(u"\U0001F600") + lf.mid(70), 4);
  EXPECT_EQ(late.outcome, Outcome::UnexpectedCharacter);
  EXPECT_EQ(late.character, QString::fromUtf16(u"\U0001F600"));
  EXPECT_EQ(late.position, 67);  // 70 characters less the line ends after 16, 32, 48 and 64
}

TEST(Base64CodecTest, Detect) {
  struct Case {
    QString text;
    qint64 score;
  };
  const Case cases[] = {
      {"", 0},
      {"   \n", 0},
      {"Zm9vYmFy", 0},             // 8 characters: too short
      {"YWJjZGVmZ2hp", 30},        // exactly 12
      {"\n YWJjZGVmZ2hp \n", 30},  // trimmed first
      {"YWJjZGVm\nZ2hpamts", 0},   // a line end inside
      {"YWJj ZGVm Z2hp", 0},       // 14 characters with spaces
      {"YWJj-GVmZ2h_", 0},         // URL-safe characters
      {"YWJjZGVmZ2h", 0},          // 11 characters
      {"abcdefghijkl", 30},        // any 12 letters
      {"YWJj=GVmZ2hp", 30},        // "=" anywhere
      {"YWJjZGVmZ2h\u00E9", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Base64Codec::Detect(c.text), c.score) << c.text.toStdString();
}

}  // namespace

namespace {

// The one-byte form of an encoding, written into exactly EncodedLength
// bytes; a byte past them, which must stay as it was, shows an overrun.
QString EncodedTo(qint64 bytes, bool urlSafe, const std::function<void(char*)>& encode) {
  QByteArray out(Base64Codec::EncodedLength(bytes, urlSafe) + 1, '\x01');
  encode(out.data());
  EXPECT_EQ(out.back(), '\x01') << "written past the end";
  out.chop(1);
  return QString::fromLatin1(out);
}

TEST(Base64CodecTest, AgreesWithQtOnEveryLengthAndByte) {
  QByteArray bytes;
  for (int n = 0; n < 300; ++n) {
    bytes.append(static_cast<char>((n * 37 + 11) & 0xFF));
    const QString standard = Base64Codec::Encode(bytes, false);
    EXPECT_EQ(standard, QString::fromLatin1(bytes.toBase64())) << n;
    const QString url =
        QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    EXPECT_EQ(Base64Codec::Encode(bytes, true), url) << n;
    EXPECT_EQ(EncodedTo(n + 1, false, [&](char* out) { Base64Codec::EncodeTo(bytes, false, out); }), standard) << n;
    EXPECT_EQ(EncodedTo(n + 1, true, [&](char* out) { Base64Codec::EncodeTo(bytes, true, out); }), url) << n;
    EXPECT_EQ(Base64Codec::Decode(standard).bytes, bytes) << n;
    EXPECT_EQ(Base64Codec::Decode(Base64Codec::Encode(bytes, true)).bytes, bytes) << n;
  }
}

}  // namespace

namespace {

// A text is encoded a piece at a time: every split of its UTF-8 bytes into
// groups, and every place a surrogate pair or a lone surrogate can fall
// against a piece's end, must give what encoding the whole conversion gives,
// in UTF-16 and, character for character, in the one-byte form, also when
// that is made in parts on several threads (each part's bytes starting
// anywhere in a group, cuts falling inside surrogate pairs).
TEST(Base64CodecTest, EncodingATextEqualsEncodingItsUtf8) {
  const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units, four bytes
  const QString high(QChar(0xD83D)), low(QChar(0xDE00));
  const QString fillers[] = {"a", QString::fromUtf8("\xC3\xA9"), QString::fromUtf8("\xE2\x82\xAC")};
  QList<QString> texts = {"",
                          "a",
                          "ab",
                          "abc",
                          pair,
                          high,
                          low,
                          high + "x",
                          low + high,
                          "line\r\nend",
                          "abcdefgh",
                          pair.repeated(7),
                          QString::fromUtf8("\xC3\xA9\xE2\x82\xAC") + pair + "a" + low + "bc",
                          pair.repeated(5000) + "x" + high + QString::fromUtf8("\xC3\xA9").repeated(999)};
  for (const QString& filler : fillers) {
    for (qsizetype units : {32 * 1024 - 2, 32 * 1024 - 1, 32 * 1024, 64 * 1024 + 1}) {
      QString base;
      while (base.size() < units) base += filler;
      base.truncate(units);
      for (const QString& end : {pair, high, low, low + high, QString("zz")}) texts << base + end + "tail";
    }
  }
  for (const QString& text : texts) {
    for (bool urlSafe : {false, true}) {
      const Base64Codec::EncodedText encoded = Base64Codec::EncodeText(text, urlSafe);
      const QByteArray utf8 = text.toUtf8();
      ASSERT_EQ(encoded.text, Base64Codec::Encode(utf8, urlSafe)) << text.size() << ' ' << urlSafe;
      ASSERT_EQ(encoded.bytes, utf8.size()) << text.size();
      for (const int parts : {1, 2, 3, 5}) {
        ASSERT_EQ(
            EncodedTo(utf8.size(), urlSafe, [&](char* out) { Base64Codec::EncodeTextTo(text, urlSafe, out, parts); }),
            encoded.text)
            << text.size() << ' ' << urlSafe << " parts " << parts;
      }
    }
  }
}

// The room for the encoding is made once the size is known, after the
// parts were counted: the size handed over is the UTF-8 count, and however
// the caller ends (no room made, or a failure while making it) the helper
// threads are let go and the call returns.
TEST(Base64CodecTest, EncodingInPartsHandsOverTheSizeAndEndsWhateverTheCallerDoes) {
  const QString text = QString::fromUtf8("\xC3\xA9x\xF0\x9F\x98\x80").repeated(4000);
  const qint64 utf8 = text.toUtf8().size();
  for (const int parts : {1, 4}) {
    SCOPED_TRACE(parts);
    qint64 told = -1;
    QByteArray out;
    Base64Codec::EncodeTextInParts(text, false, parts, [&](qint64 bytes, const Base64Codec::EncodedWriter& write) {
      told = bytes;
      out.resize(Base64Codec::EncodedLength(bytes, false));
      write(out.data());
    });
    EXPECT_EQ(told, utf8);
    EXPECT_EQ(QString::fromLatin1(out), Base64Codec::Encode(text.toUtf8(), false));

    bool asked = false;
    Base64Codec::EncodeTextInParts(text, false, parts,
                                   [&](qint64, const Base64Codec::EncodedWriter&) { asked = true; });
    EXPECT_TRUE(asked);
    EXPECT_THROW(Base64Codec::EncodeTextInParts(
                     text, true, parts, [](qint64, const Base64Codec::EncodedWriter&) { throw std::bad_alloc(); }),
                 std::bad_alloc);
  }
}

}  // namespace
