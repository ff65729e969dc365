/*
 * Checks the GUID generator against known bytes, scripted random blocks and real randomness.
 * Format is tested alone with fixed 16-byte arrays, so the version and variant bits and the text
 * forms can be compared exactly. Generate is then run as a whole, where a count given as text is
 * parsed and clamped and one GUID per line is produced. The scripted source also records the size
 * of each request, which shows how many random bytes a batch consumes.
 */
#include "tools/generators/GuidGenerator.h"

#include "tests/support/QtPrinters.h"
#include "tests/tools/generators/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

namespace {

// Takes ints so that values such as 0xff can be listed without a narrowing error; the cast then
// keeps the low eight bits.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values) bytes.append(static_cast<char>(v));
  return bytes;
}

// The high half of byte 6 becomes 4 and the top two bits of byte 8 become 10, with the other bits
// kept. So 0x3c turns into 0x4c, and 0x5a (01011010) into 0x9a (10011010).
TEST(GuidGenerator, VersionAndVariantBitsOverwriteOnlyTheirBits) {
  const struct {
    QByteArray bytes;
    const char* text;
  } cases[] = {
      {QByteArray(16, '\0'), "00000000-0000-4000-8000-000000000000"},
      {QByteArray(16, '\xff'), "ffffffff-ffff-4fff-bfff-ffffffffffff"},
      {Bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}),
       "00112233-4455-4677-8899-aabbccddeeff"},
      {Bytes({0, 0, 0, 0, 0, 0, 0x3c, 0, 0x5a, 0, 0, 0, 0, 0, 0, 0}), "00000000-0000-4c00-9a00-000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GuidGenerator::Format(c.bytes, GuidGenerator::kLowercase), c.text);
  }
}

TEST(GuidGenerator, FourWholeForms) {
  const QByteArray bytes =
      Bytes({0xde, 0xad, 0xbe, 0xef, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xfe, 0xdc, 0xba, 0x98});
  EXPECT_EQ(GuidGenerator::Format(bytes, 0), "deadbeef-0123-4567-89ab-cdeffedcba98");
  EXPECT_EQ(GuidGenerator::Format(bytes, 1), "DEADBEEF-0123-4567-89AB-CDEFFEDCBA98");
  EXPECT_EQ(GuidGenerator::Format(bytes, 2), "deadbeef0123456789abcdeffedcba98");
  EXPECT_EQ(GuidGenerator::Format(bytes, 3), "{DEADBEEF-0123-4567-89AB-CDEFFEDCBA98}");
  // Format numbers outside 0 to 3, on either side, fall back to the lower-case hyphenated form.
  EXPECT_EQ(GuidGenerator::Format(bytes, 4), "deadbeef-0123-4567-89ab-cdeffedcba98");
  EXPECT_EQ(GuidGenerator::Format(bytes, -1), "deadbeef-0123-4567-89ab-cdeffedcba98");
}

TEST(GuidGenerator, EveryGuidOfARealBatchIsVersion4Rfc4122) {
  const GuidGenerator generator;
  const GuidGenerator::Batch batch = generator.Generate("1000", GuidGenerator::kLowercase);
  const QStringList guids = batch.text.split('\n');
  ASSERT_EQ(guids.size(), 1000);
  EXPECT_EQ(batch.text.count('\n'), 999);
  QSet<QString> seen;
  for (const QString& guid : guids) {
    ASSERT_EQ(guid.size(), 36);
    // Without hyphens, digit 12 is the high half of byte 6 and digit 16 the high half of byte 8,
    // which hold the version and the variant.
    const QString digits = QString(guid).remove('-');
    EXPECT_EQ(digits[12], QChar('4')) << guid.toStdString();
    EXPECT_TRUE(QStringLiteral("89ab").contains(digits[16])) << guid.toStdString();
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 1000);
}

// Two blocks must give two separate requests of 16 bytes. In the first GUID byte 6 goes from 0x11
// to 0x41 and byte 8 to 0x91; in the second 0x22 becomes 0x42 and 0xa2.
TEST(GuidGenerator, SixteenFreshBytesPerGuid) {
  auto script = std::make_shared<ByteScript>();
  script->blocks = {QByteArray(16, '\x11'), QByteArray(16, '\x22')};
  const GuidGenerator generator(ScriptedBytes(script));
  const auto batch = generator.Generate("2", GuidGenerator::kNoHyphens);
  EXPECT_EQ(batch.text, "11111111111141119111111111111111\n2222222222224222a222222222222222");
  EXPECT_EQ(script->requests, (std::vector<qsizetype>{16, 16}));
}

// Text with no leading number counts as 1, and "12abc" is read up to its first letter. A number
// too long for 64 bits must still end at the upper limit of 1000, not wrap or drop to 1.
TEST(GuidGenerator, CountIsClampedAndReported) {
  const struct {
    const char* text;
    qint64 count;
    const char* status;
  } cases[] = {
      {"1", 1, "Generated 1 GUID."},
      {"0", 1, "Generated 1 GUID."},
      {"-7", 1, "Generated 1 GUID."},
      {"", 1, "Generated 1 GUID."},
      {"abc", 1, "Generated 1 GUID."},
      {" 12 ", 12, "Generated 12 GUIDs."},
      {"12abc", 12, "Generated 12 GUIDs."},
      {"1000", 1000, "Generated 1000 GUIDs."},
      {"1001", 1000, "Generated 1000 GUIDs."},
      {"250000", 1000, "Generated 1000 GUIDs."},
      {"99999999999999999999999", 1000, "Generated 1000 GUIDs."},
  };
  const GuidGenerator generator;
  for (const auto& c : cases) {
    const auto batch = generator.Generate(QString::fromLatin1(c.text), GuidGenerator::kBraces);
    EXPECT_EQ(batch.count, c.count) << c.text;
    EXPECT_EQ(batch.status, c.status) << c.text;
    EXPECT_EQ(batch.text.split('\n').size(), c.count) << c.text;
    EXPECT_FALSE(batch.text.endsWith('\n'));
  }
}

// The source returns 8 bytes whatever size is asked for, so NewGuid has to check the length before
// it formats 16.
TEST(GuidGenerator, ShortSecureBlockIsAnErrorNotAnOverread) {
  const GuidGenerator generator([](qsizetype) { return QByteArray(8, '\0'); });
  EXPECT_THROW(generator.NewGuid(0), RandomSource::RandomSourceException);
}

}  // namespace
