/*
 * Checks how system facts become report lines, using facts filled in by hand so that the expected
 * text is exact. Sample supplies the common starting point; tests change a few of its fields, pass
 * it to Lines and compare the result whole or by line index. The smaller formatters are also
 * called directly with their boundary values.
 */
#include "tools/system/SystemReport.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace SystemReport;

// Leaves userNameEnv unset, and gives one display, volume and interface of each form the report
// words differently: main or not, boot drive or read-only, with an address or without.
Facts Sample() {
  Facts f;
  f.osVersion = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
  f.build = QStringLiteral("6.1.0-18-amd64");
  f.architecture = QStringLiteral("x86-64");
  f.cpuCores = 8;
  f.uptimeSeconds = 90 * 60;
  f.userEnv = QStringLiteral("ada");
  f.home = QStringLiteral("/home/ada");
  f.locale = QStringLiteral("en_US");
  f.zoneAbbreviation = QStringLiteral("IST");
  f.zoneOffsetSeconds = 19800;
  f.displays = {{1920, 1080, 1}, {1280, 800, 2}};
  f.volumes = {Volume{QStringLiteral("/"), QStringLiteral("/"), false},
               Volume{QStringLiteral("Backup"), QStringLiteral("/media/backup"), true}};
  f.interfaces = {Interface{QStringLiteral("lo"), QStringLiteral("127.0.0.1"), QStringLiteral("255.0.0.0"), {}},
                  Interface{QStringLiteral("eth0"), {}, {}, {}}};
  return f;
}

// The label and its colon fill 20 characters after a two-space indent, so values start at the same
// column. "Build:" takes 6 and gets 14 spaces; the last two labels have 19 characters, which with
// the colon leave no padding at all.
TEST(SystemReport, LabelsArePaddedToOneColumn) {
  const struct {
    const char* label;
    const char* line;
  } cases[] = {
      {"Build", "  Build:              x"},
      {"CPU cores", "  CPU cores:          x"},
      {"Operating system", "  Operating system:   x"},
      {"Display 1", "  Display 1:          x"},
      {"    IP address", "      IP address:     x"},
      {"Eighteen characters", "  Eighteen characters:x"},
      {"A name of 19 chars.", "  A name of 19 chars.:x"},
  };
  for (const auto& c : cases) {
    QStringList lines;
    AddLine(lines, QString::fromLatin1(c.label), QStringLiteral("x"));
    EXPECT_EQ(lines, QStringList{QString::fromLatin1(c.line)});
  }
}

// Minutes appear only when they aren't zero, and spare seconds are dropped: 3660 gives "+1:01" but
// 3659 gives "+1". The sign applies to the whole offset, so -12600 is 3 hours 30 minutes behind,
// "-3:30", where rounding the hours down would give -4.
TEST(SystemReport, OffsetsAndUptimes) {
  const std::pair<qint64, const char*> offsets[] = {{0, "+0"},         {3600, "+1"},    {19800, "+5:30"},
                                                    {20700, "+5:45"},  {3660, "+1:01"}, {3659, "+1"},
                                                    {-12600, "-3:30"}, {-18000, "-5"},  {50400, "+14"}};
  for (const auto& [seconds, text] : offsets) EXPECT_EQ(OffsetText(seconds), text) << seconds;
  // Days are left out when zero, but hours and minutes stay. Each unit is singular only at 1, and
  // left-over seconds are dropped, as in 86459, which is one day and 59 seconds.
  const std::pair<qint64, const char*> uptimes[] = {{59, "0 hours, 0 minutes"},
                                                    {90 * 60, "1 hour, 30 minutes"},
                                                    {86400 + 59, "1 day, 0 hours, 0 minutes"},
                                                    {3 * 86400 + 2 * 3600 + 60, "3 days, 2 hours, 1 minute"}};
  for (const auto& [seconds, text] : uptimes) EXPECT_EQ(Uptime(seconds), text) << seconds;
}

TEST(SystemReport, ReportHasFourSectionsAndNoFinalLineEnd) {
  const QStringList lines = Lines(Sample());
  EXPECT_EQ(lines.first(), "SYSTEM");
  EXPECT_EQ(lines.count(QString()), 3);
  // Comparing the whole list also fixes the line positions that other tests index: 1 for the
  // operating system and 6 for the user.
  EXPECT_EQ(lines, (QStringList{"SYSTEM",
                                "  Operating system:   Debian GNU/Linux 12 (bookworm)",
                                "  Build:              6.1.0-18-amd64",
                                "  CPU architecture:   x86-64",
                                "  CPU cores:          8",
                                "  Uptime:             1 hour, 30 minutes",
                                "  User:               ada",
                                "  Home folder:        /home/ada",
                                "  Locale:             en_US",
                                "  Time zone:          IST (UTC+5:30)",
                                "",
                                "DISPLAYS",
                                "  Display 1:          1920 x 1080 points, scale 1 (main)",
                                "  Display 2:          1280 x 800 points, scale 2",
                                "",
                                "DRIVES",
                                "  /:                  / (boot drive)",
                                "  Backup:             /media/backup (read-only)",
                                "",
                                "NETWORK",
                                "  lo",
                                "      IP address:     127.0.0.1",
                                "      Subnet mask:    255.0.0.0",
                                "  eth0"}));
}

// The user is userEnv if it has text, otherwise userNameEnv. With both empty the line is omitted,
// so "Home folder" moves up to index 6.
TEST(SystemReport, SystemLinesFollowTheEnvironment) {
  const struct {
    const char* user;
    const char* userName;
    const char* shown;  // nullptr: no User line
  } users[] = {{"ada", "lovelace", "ada"}, {"", "lovelace", "lovelace"}, {"", "", nullptr}};
  for (const auto& u : users) {
    Facts f = Sample();
    f.userEnv = QString::fromLatin1(u.user);
    f.userNameEnv = QString::fromLatin1(u.userName);
    const QStringList lines = Lines(f);
    if (u.shown) {
      EXPECT_EQ(lines[6], "  User:               " + QString::fromLatin1(u.shown));
    } else {
      EXPECT_TRUE(lines[6].startsWith("  Home folder:"));
    }
  }
  // The text is cut at the first "@", but one in first place cuts nothing, as that would leave an
  // empty locale.
  EXPECT_EQ(LocaleText("de_DE@euro"), "de_DE");
  EXPECT_EQ(LocaleText("sr_RS@latin@x"), "sr_RS");
  EXPECT_EQ(LocaleText("@odd"), "@odd");

  Facts f = Sample();
  // "Linux " is put in front only when the version doesn't already name it in either case: "6.1
  // (x)" gains it, "Arch linux" doesn't.
  f.osVersion = QStringLiteral("6.1 (x)");
  EXPECT_EQ(Lines(f)[1], "  Operating system:   Linux 6.1 (x)");
  f.osVersion = QStringLiteral("Arch linux");
  EXPECT_EQ(Lines(f)[1], "  Operating system:   Arch linux");
}

TEST(SystemReport, EmptySectionsKeepTheirHeaders) {
  Facts f = Sample();
  f.displays.clear();
  // Only two of these five entries give lines: the empty optional and the volumes under
  // CoreSimulator and /system/volumes are skipped. The colon in "Data:Disk" is removed from the
  // label, and the 19-character name leaves no space before its path.
  f.volumes = {std::nullopt, Volume{QStringLiteral("Data:Disk"), QStringLiteral("/data"), true},
               Volume{QStringLiteral("Sim"), QStringLiteral("/x/CoreSimulator/y"), false},
               Volume{QStringLiteral("Sys"), QStringLiteral("/system/volumes/vm"), false},
               Volume{QStringLiteral("A volume named long"), QStringLiteral("/long"), false}};
  f.interfaces = {std::nullopt};
  const QStringList lines = Lines(f);
  const qsizetype displays = lines.indexOf("DISPLAYS");
  // With no displays, the separating blank line follows the heading directly.
  EXPECT_EQ(lines[displays + 1], "");
  EXPECT_EQ(lines[displays + 2], "DRIVES");
  EXPECT_EQ(lines[displays + 3], "  DataDisk:           /data (read-only)");
  EXPECT_EQ(lines[displays + 4], "  A volume named long:/long");
  EXPECT_FALSE(lines.join('\n').contains("boot drive"));
  // A list holding only an empty optional counts as no interfaces, and mid runs to the end, so
  // nothing may follow the message.
  EXPECT_EQ(lines.mid(lines.indexOf("NETWORK")), (QStringList{"NETWORK", "  No network interfaces found."}));
}

}  // namespace
