/*
 * Checks the functions that turn clipboard data into what the inspector displays: size labels,
 * kinds of types, hex dumps, facts about a text, rows and a change signature. The list of types to
 * probe comes first: the fixed types, then the extras. Rows and signatures are built by walking
 * that list over a QMimeData, with the text and the picture placed ahead of the probed types.
 * Expected strings are written out in full, so a change in wording or spacing shows here.
 */
#include "tools/system/ClipboardFormats.h"

#include "base/NumberFormat.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QMimeData>

namespace {

using namespace ClipboardFormats;

TEST(ClipboardFormats, SizesInPowersOfTwo) {
  // The unit is chosen before rounding: 1048575 is one byte short of a megabyte, so it stays in KB
  // and rounds up to 1,024.0. Megabytes are not exceeded even at 5 GB.
  const std::pair<qint64, const char*> cases[] = {
      {0, "0 B"},          {1023, "1023 B"},         {1024, "1.0 KB"}, {1536, "1.5 KB"}, {1048575, "1,024.0 KB"},
      {1048576, "1.0 MB"}, {5LL << 30, "5,120.0 MB"}};
  for (const auto& [count, text] : cases) EXPECT_EQ(FormatBytes(count), text) << count;
}

// The fixed list keeps its kinds: 1 to 17 text, 18 to 22 and 24 pictures,
// the rest neither.
TEST(ClipboardFormats, FixedTypesAndTheirKinds) {
  const QStringList& types = FixedTypes();
  ASSERT_EQ(types.size(), 28);
  EXPECT_EQ(types.first(), kUtf8Text);
  EXPECT_EQ(types[15], "x-special/gnome-copied-files");
  EXPECT_EQ(types.last(), "application/octet-stream");
  for (qsizetype i = 0; i < types.size(); ++i) {
    // Numbers count from 1 as in the comment above, so index 15 is number 16. The kind expected
    // depends on the position alone, which means a type inserted in the middle shifts the ranges
    // below.
    const int number = static_cast<int>(i) + 1;
    SCOPED_TRACE(types[i].toStdString());
    const bool picture = (number >= 18 && number <= 22) || number == 24;
    EXPECT_EQ(LooksLikeText(types[i]), number <= 17);
    EXPECT_EQ(LooksLikeImage(types[i]), picture);
  }
  EXPECT_TRUE(LooksLikeImage("PUBLIC.JPG"));
  EXPECT_TRUE(LooksLikeText("NSFilenamesPboardType"));
  EXPECT_FALSE(LooksLikeText("public.data"));
}

TEST(ClipboardFormats, ExtrasAreProbedAfterTheFixedTypes) {
  // Empty parts are dropped but the others are not trimmed, so "c " keeps its space.
  EXPECT_EQ(SplitExtras(";a/b;;c ;"), (QStringList{"a/b", "c "}));
  EXPECT_EQ(SplitExtras(""), QStringList{});
  // Repeats are kept, even of a fixed type such as text/html: 28 fixed types and 3 extras give 31
  // probes.
  const QStringList probes = Probes({"x/y", "x/y", "text/html"});
  ASSERT_EQ(probes.size(), 31);
  EXPECT_EQ(probes.mid(28), (QStringList{"x/y", "x/y", "text/html"}));
}

TEST(ClipboardFormats, HexDumpRowsAreSeventyThreeColumns) {
  // A short row is padded so that its text still starts at column 57: 8 columns for the offset, 47
  // for sixteen hex pairs and their gaps, 2 spaces. Sixteen characters more make 73.
  EXPECT_EQ(HexDump(QByteArray("Hello, World!\n")),
            "000000  48 65 6C 6C 6F 2C 20 57 6F 72 6C 64 21 0A        Hello, World!.");
  EXPECT_EQ(HexDump(QByteArray()), "");

  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  const QStringList rows = HexDump(all).split('\n');
  ASSERT_EQ(rows.size(), 16);
  for (const QString& row : rows) EXPECT_EQ(row.size(), 73);
  EXPECT_EQ(rows[0].mid(57), QString(16, '.'));
  EXPECT_EQ(rows[2].mid(57), " !\"#$%&'()*+,-./");
  // Printable characters end at 7E, so the last byte of this row, 7F, shows as a dot.
  EXPECT_EQ(rows[7].mid(57), "pqrstuvwxyz{|}~.");
  EXPECT_EQ(rows[15], "0000F0  F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF  ................");

  // The dump stops after 4096 bytes, which are 256 rows of 16. Anything beyond adds one closing
  // row with the remainder: 10000 - 4096 = 5,904. The last full row starts at 255 * 16 = 4080, hex
  // FF0.
  const struct {
    qsizetype size;
    qsizetype rows;
    const char* last;
  } sizes[] = {
      {4096, 256, nullptr}, {4097, 257, "... 1 more bytes not shown"}, {10000, 257, "... 5,904 more bytes not shown"}};
  for (const auto& s : sizes) {
    const QStringList dump = HexDump(QByteArray(s.size, 'a')).split('\n');
    EXPECT_EQ(dump.size(), s.rows);
    EXPECT_TRUE(dump[255].startsWith("000FF0  "));
    if (s.last) {
      EXPECT_EQ(dump.last(), s.last);
    }
  }
}

TEST(ClipboardFormats, TextFacts) {
  // Lines are the line breaks plus one, with CR LF as a single break, so a text ending in a break
  // counts an empty last line. Characters are code points, not UTF-16 units: the emoji in the last
  // case is one character and four bytes.
  const std::pair<const char*, const char*> cases[] = {
      {"Hello\r\nWorld\n",
       "13 characters, 13 bytes, 3 lines. Line endings: LF + CRLF. Has leading or trailing whitespace."},
      {"a", "1 characters, 1 bytes, 1 line. Line endings: none."},
      {"a\n", "2 characters, 2 bytes, 2 lines. Line endings: LF. Has leading or trailing whitespace."},
      {"a\r\nb", "4 characters, 4 bytes, 2 lines. Line endings: CRLF."},
      {"a\nb\r\nc\rd", "8 characters, 8 bytes, 4 lines. Line endings: LF + CRLF + CR."},
      {"a\rb", "3 characters, 3 bytes, 2 lines. Line endings: CR."},
      {" a\tb",
       "4 characters, 4 bytes, 1 line. Line endings: none. Has leading or trailing whitespace. Contains tabs."},
      {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "5 characters, 10 bytes, 1 line. Line endings: none."},
  };
  for (const auto& [text, facts] : cases) EXPECT_EQ(TextFacts(QString::fromUtf8(text)), facts) << text;
  EXPECT_EQ(TextFacts(QString(1500, 'x')), "1,500 characters, 1,500 bytes, 1 line. Line endings: none.");
}

QByteArray Png(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so it is filled before it is encoded.
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(ClipboardFormats, RowsListTextPictureThenProbedTypes) {
  QMimeData mime;
  // The accented letter takes two bytes in UTF-8, hence 6 B for five letters.
  mime.setText(QString::fromUtf8("h\xC3\xA9llo"));
  mime.setData("text/html", "<b>x</b>");
  mime.setImageData(QImage(640, 480, QImage::Format_RGB32));
  mime.setData("x/extra", "123");
  // A type probed twice gives two rows, and one that is absent gives none.
  const std::vector<Row> rows = Rows(&mime, Probes({"x/extra", "x/extra", "x/absent"}));
  std::vector<std::tuple<QString, QString, QString>> got;
  for (const Row& r : rows) got.emplace_back(r.format, r.size, r.tag);
  const std::vector<std::tuple<QString, QString, QString>> expected = {
      {"Text (plain)", "6 B", "text"},         {"Picture (640 x 480)", "", "picture"},
      {"text/plain", "6 B", "raw:text/plain"}, {"text/html", "8 B", "raw:text/html"},
      {"x/extra", "3 B", "raw:x/extra"},       {"x/extra", "3 B", "raw:x/extra"},
  };
  // The picture also sits under Qt's own picture type.
  ASSERT_GE(got.size(), expected.size());
  // j runs ahead of i by one once the row for Qt's own picture type has been skipped, so the
  // expected list need not say where that row falls.
  for (std::size_t i = 0, j = 0; i < expected.size(); ++i, ++j) {
    if (std::get<0>(got[j]) == "application/x-qt-image") ++j;
    EXPECT_EQ(got[j], expected[i]) << i;
  }
  QMimeData empty;
  EXPECT_TRUE(Rows(&empty, Probes({})).empty());
  EXPECT_TRUE(Rows(nullptr, Probes({})).empty());
}

TEST(ClipboardFormats, SignatureSumsUpTextPictureAndTypes) {
  QMimeData pictures;
  pictures.setData("image/png", Png(640, 480, Qt::red));
  pictures.setData("image/tiff", "not really");
  // Encoded bytes under image/png do not make a P part; that takes a picture set as image data.
  // The TIFF bytes are not decoded, their presence is enough.
  EXPECT_EQ(Signature(&pictures, Probes({})), "image/png|image/tiff");
  pictures.setImageData(QImage(640, 480, QImage::Format_RGB32));
  EXPECT_TRUE(Signature(&pictures, Probes({})).startsWith("P640x480|image/png|image/tiff"));

  auto textSignature = [](const char* text) {
    QMimeData mime;
    mime.setText(QString::fromUtf8(text));
    // With no types to probe only the text part is left: T, the UTF-8 byte count, a colon and the
    // MD5 digest in hex.
    return Signature(&mime, {});
  };
  EXPECT_EQ(textSignature("abc"), "T3:900150983cd24fb0d6963f7d28e17f72");
  EXPECT_NE(textSignature("abd"), textSignature("abc"));

  // The content of a type and the pixels of a picture do not count, only
  // their presence and size.
  QMimeData a, b;
  a.setData("text/html", "one");
  // One byte longer than the other, so the signature ignores the length of a probed type as well
  // as its content.
  b.setData("text/html", "two!");
  a.setImageData(QImage(5, 5, QImage::Format_RGB32));
  QImage other(5, 5, QImage::Format_RGB32);
  other.fill(Qt::blue);
  b.setImageData(other);
  EXPECT_EQ(Signature(&a, Probes({})), Signature(&b, Probes({})));

  QMimeData unknown;
  unknown.setData("x/unprobed", "1");
  EXPECT_EQ(Signature(&unknown, Probes({})), "");
  EXPECT_EQ(Signature(&unknown, Probes({"x/unprobed", "x/unprobed"})), "x/unprobed|x/unprobed");
}

// Large texts are measured and digested a piece at a time; the figures must
// be those of the whole UTF-8 form, whatever falls on a piece's edge (a
// surrogate pair, a lone half) and however long the text is.
TEST(ClipboardFormats, LargeTextsAreMeasuredAsTheirWholeUtf8Form) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  QString loneHigh(1, QChar(0xD83D));
  QString loneLow(1, QChar(0xDE00));
  // The first text puts the emoji's two halves at units 65535 and 65536, on either side of a 65536
  // edge; the second starts the pair right on it. The third has a lone half just before the edge,
  // and the last has lone halves at both ends.
  const QString texts[] = {
      QString(65535, 'a') + emoji + "b",
      QString(65536, 'a') + emoji,
      QString(65535, 'a') + loneHigh + "x" + loneLow,
      QString::fromUtf8("\xC3\xA9\xE2\x82\xAC").repeated(50000) + emoji.repeated(40000),
      loneLow + QString(70000, ' ') + loneHigh,
  };
  for (const QString& text : texts) {
    // Converting the whole text at once gives the reference for byte count and digest, including
    // whatever toUtf8 puts in place of a lone half.
    const QByteArray utf8 = text.toUtf8();
    QMimeData mime;
    mime.setText(text);
    EXPECT_EQ(Signature(&mime, {}), "T" + QString::number(utf8.size()) + ":" +
                                        QCryptographicHash::hash(utf8, QCryptographicHash::Md5).toHex());
    EXPECT_TRUE(TextFacts(text).contains(NumberFormat::Format(qint64(utf8.size()), "#,0") + " bytes,"));
    EXPECT_EQ(Rows(&mime, {})[0].size, FormatBytes(utf8.size()));
  }
}

}  // namespace
