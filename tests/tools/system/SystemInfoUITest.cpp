/*
 * Drives the system information view through a fixture and checks what it shows: the report text,
 * the status line and the clipboard after a copy. The report checks look at headings, order and
 * line beginnings, except for the CPU architecture line, which is compared whole and expects
 * x86-64.
 */
#include "tools/system/SystemInfoTool.h"
#include "tools/system/SystemInfoUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Appearance.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using ViewTesting::Click;

using SystemInfoUITest = ViewTesting::ToolViewFixture<SystemInfoTool, SystemInfoUI>;

TEST_F(SystemInfoUITest, OpensWithTheReportInFourSections) {
  const QString report = ExactText::Get(mUI->InfoArea());
  const QStringList lines = report.split('\n');
  EXPECT_EQ(lines.first(), "SYSTEM");
  // Three blank lines part the four sections, so a blank line inside a section would fail here
  // too.
  EXPECT_EQ(lines.count(QString()), 3);
  EXPECT_FALSE(report.endsWith('\n'));
  const qsizetype displays = lines.indexOf("DISPLAYS");
  const qsizetype drives = lines.indexOf("DRIVES");
  const qsizetype network = lines.indexOf("NETWORK");
  // A missing heading has index -1, so this chain checks presence as well as order.
  EXPECT_LT(0, displays);
  EXPECT_LT(displays, drives);
  EXPECT_LT(drives, network);
  EXPECT_TRUE(lines[1].startsWith("  Operating system:   "));
  EXPECT_EQ(lines[3], "  CPU architecture:   x86-64");
  // The root file system is listed first, as the boot drive.
  EXPECT_TRUE(lines[drives + 1].contains(" (boot drive)"));
  EXPECT_TRUE(mUI->StatusLabel()->text().startsWith("Updated "));
  EXPECT_TRUE(mUI->StatusLabel()->text().endsWith("."));
  EXPECT_TRUE(mUI->InfoArea()->isReadOnly());
}

TEST_F(SystemInfoUITest, CopyPutsTheWholeReportOnTheClipboard) {
  Click(mUI->RefreshButton());
  mUI->InfoArea()->selectAll();
  // Moving the cursor drops the selection, so the copy must take the whole text without one.
  mUI->InfoArea()->moveCursor(QTextCursor::Start);
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), ExactText::Get(mUI->InfoArea()));
  EXPECT_EQ(mUI->StatusLabel()->text(), "Copied to the clipboard.");
  Click(mUI->RefreshButton());
  EXPECT_TRUE(mUI->StatusLabel()->text().startsWith("Updated "));
}

TEST_F(SystemInfoUITest, StatusLineIsReadableInBothAppearances) {
  Appearance::SetDarkForTesting(true);
  EXPECT_GT(ViewTesting::TextColour(mUI->StatusLabel()).lightness(), 128);
  Appearance::SetDarkForTesting(false);
  EXPECT_LT(ViewTesting::TextColour(mUI->StatusLabel()).lightness(), 128);
  // Clears the forced value so that it can't carry over into later tests.
  Appearance::SetDarkForTesting(std::nullopt);
}

}  // namespace
