#include "base/ZoneFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray Big(quint64 value, int size) {
  QByteArray bytes(size, '\0');
  for (int i = size - 1; i >= 0; --i, value >>= 8) bytes[i] = static_cast<char>(value & 0xFF);
  return bytes;
}

// A zone file with `changes` between two types (-5 h and -4 h), a leap
// second record and both indicator arrays, in version `version`; from
// version 2 on a second, 64-bit part and the footer follow.
QByteArray MakeFile(char version, const QList<qint64>& changes, const QByteArray& footer) {
  const auto part = [&changes, version](int timeSize) {
    QByteArray head = "TZif" + QByteArray(1, version) + QByteArray(15, '\0');
    // UT and standard indicators, leap records, changes, types, characters.
    for (qint64 count : {qint64(2), qint64(2), qint64(1), qint64(changes.size()), qint64(2), qint64(8)})
      head += Big(quint64(count), 4);
    QByteArray data;
    for (qint64 change : changes) data += Big(quint64(change), timeSize);
    for (qsizetype i = 0; i < changes.size(); ++i) data += char(i % 2);
    data += Big(quint64(qint64(-18000)), 4) + '\0' + '\0';
    data += Big(quint64(qint64(-14400)), 4) + '\1' + '\4';
    data += QByteArray("EST\0EDT\0", 8);
    data += Big(78796800, timeSize) + Big(1, 4);
    data += QByteArray(2, '\0') + QByteArray(2, '\0');
    return head + data;
  };
  QByteArray file = part(4);
  if (version != '\0') file += part(8) + '\n' + footer + '\n';
  return file;
}

TEST(ZoneFileTest, LastChangeAndRule) {
  const QList<qint64> changes = {-100, 2140668000, 4000000000};
  for (char version : {'2', '3', '4'}) {
    const auto facts = ZoneFile::Read(MakeFile(version, changes, "EST5EDT,M3.2.0,M11.1.0"));
    ASSERT_TRUE(facts) << version;
    // The 64-bit part's times, which reach past 2038.
    EXPECT_EQ(facts->lastChange, 4000000000);
    EXPECT_EQ(facts->rule, "EST5EDT,M3.2.0,M11.1.0");
  }
  // Version 1 has 32-bit times and no footer.
  const auto old = ZoneFile::Read(MakeFile('\0', {-100, 2140668000}, {}));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->lastChange, 2140668000);
  EXPECT_TRUE(old->rule.isEmpty());
  // A zone that never changed writes no change; an empty footer, no rule.
  const auto fixed = ZoneFile::Read(MakeFile('2', {}, ""));
  ASSERT_TRUE(fixed);
  EXPECT_FALSE(fixed->lastChange.has_value());
  EXPECT_TRUE(fixed->rule.isEmpty());
}

// A file cut anywhere is refused before its footer, and gives no rule
// inside it; other magic is no zone file.
TEST(ZoneFileTest, CutAndForeignFiles) {
  const QByteArray whole = MakeFile('2', {1, 2, 3}, "JST-9");
  const qsizetype footer = whole.size() - 7;
  for (qsizetype size = 0; size < whole.size(); ++size) {
    const auto facts = ZoneFile::Read(whole.left(size));
    if (size < footer) {
      EXPECT_FALSE(facts.has_value()) << size;
    } else {
      ASSERT_TRUE(facts.has_value()) << size;
      EXPECT_TRUE(facts->rule.isEmpty()) << size;
    }
  }
  QByteArray foreign = whole;
  foreign[0] = 'X';
  EXPECT_FALSE(ZoneFile::Read(foreign).has_value());
  // Counts far beyond the file's size.
  QByteArray huge = whole;
  huge.replace(32, 4, Big(0xFFFFFFFF, 4));
  EXPECT_FALSE(ZoneFile::Read(huge).has_value());
}

TEST(ZoneFileTest, TheSystemsNewYork) {
  QFile file("/usr/share/zoneinfo/America/New_York");
  if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no zone data on this computer";
  const auto facts = ZoneFile::Read(file.readAll());
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->rule, "EST5EDT,M3.2.0,M11.1.0");
  // 2037-11-01 06:00 UTC at the earliest: data written out to 2037.
  EXPECT_GE(facts->lastChange.value_or(0), 2140668000);
}

}  // namespace
