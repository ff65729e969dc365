// The IP / Subnet Calculator view and tool, driven through their controls.
#include "tools/subnet/SubnetCalculatorTool.h"
#include "tools/subnet/SubnetCalculatorUI.h"

#include "app/widgets/ListBox.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

using ViewTesting::Click;
using ViewTesting::ShowsError;
using ViewTesting::Type;

class SubnetCalculatorUITest : public ViewTesting::ToolViewFixture<SubnetCalculatorTool, SubnetCalculatorUI> {
 protected:
  // The view has to be on screen, because the focus checks below fail for a widget in a hidden
  // window.
  void SetUp() override {
    ToolViewFixture::SetUp();
    ViewTesting::Show(*mUI);
  }

  // Collects the cells of one row from left to right, so that a test can compare a whole row at
  // once.
  static QStringList Row(const ListBox* list, int row) {
    QStringList cells;
    for (int column = 0; column < list->columnCount(); ++column) cells << list->Cell(row, column);
    return cells;
  }
};

// Shown in the status line while the network field is empty, both at the start and after Clear.
const char* const kHint = "Enter an IPv4 or IPv6 address with a prefix, such as 192.168.1.130/26 or 2001:db8::/32.";
// Stands over the subnet list when nothing is asked for: with an empty split field, one holding
// just a slash, or no valid network.
const char* const kNoSplit = "Subnets (enter a prefix length in Split into to list them)";

// An empty network field is a state of its own and not an error, so the hint appears without the
// error look and the copy text is empty.
TEST_F(SubnetCalculatorUITest, OpensEmpty) {
  EXPECT_EQ(mUI->InputField()->text(), "");
  EXPECT_EQ(mUI->InputField()->placeholderText(), "192.168.1.130/26");
  EXPECT_EQ(mUI->SplitField()->placeholderText(), "28");
  EXPECT_EQ(mUI->CheckField()->placeholderText(), "192.168.1.140");
  EXPECT_EQ(mUI->DetailsList()->headerItem()->text(2), "Binary");
  EXPECT_EQ(mUI->SubnetsList()->headerItem()->text(3), "Broadcast");
  EXPECT_EQ(mUI->DetailsList()->RowCount(), 0);
  EXPECT_EQ(mUI->StatusLabel()->text(), kHint);
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  EXPECT_EQ(mUI->SubnetsLabel()->text(), kNoSplit);
  EXPECT_EQ(mUI->CopyText(), "");
}

TEST_F(SubnetCalculatorUITest, SampleFillsAllThreeFields) {
  Click(mUI->SampleButton);
  EXPECT_EQ(mUI->InputField()->text(), "192.168.1.130/26");
  EXPECT_EQ(mUI->SplitField()->text(), "28");
  EXPECT_EQ(mUI->CheckField()->text(), "192.168.1.140");
  EXPECT_TRUE(mUI->InputField()->hasFocus());
  EXPECT_EQ(mUI->DetailsList()->ColumnWidths(), "150,250,*");
  EXPECT_EQ(mUI->SubnetsList()->ColumnWidths(), "50,200,300,*");
  ASSERT_EQ(mUI->DetailsList()->RowCount(), 12);
  EXPECT_EQ(Row(mUI->DetailsList(), 0),
            (QStringList{"Address", "192.168.1.130", "11000000.10101000.00000001.10000010"}));
  EXPECT_EQ(mUI->SubnetsLabel()->text(), "Subnets: 4 x /28");
  ASSERT_EQ(mUI->SubnetsList()->RowCount(), 4);
  EXPECT_EQ(Row(mUI->SubnetsList(), 0),
            (QStringList{"1", "192.168.1.128/28", "192.168.1.129 - 192.168.1.142", "192.168.1.143"}));
  EXPECT_EQ(mUI->ContainsLabel()->text(), "Yes, 192.168.1.140 is inside this network.");
  EXPECT_EQ(mUI->StatusLabel()->text(), "");

  Click(mUI->CopyButton());
  // The report has one "label: value" line per detail row without its binary form, then an empty
  // line and the subnets. Subnet lines leave out the row number and separate the remaining cells
  // with two spaces.
  EXPECT_EQ(QApplication::clipboard()->text(),
            "Address: 192.168.1.130\n"
            "Network (CIDR): 192.168.1.128/26\n"
            "Netmask: 255.255.255.192\n"
            "Wildcard mask: 0.0.0.63\n"
            "Network address: 192.168.1.128\n"
            "Broadcast address: 192.168.1.191\n"
            "First usable host: 192.168.1.129\n"
            "Last usable host: 192.168.1.190\n"
            "Usable hosts: 62\n"
            "Total addresses: 64\n"
            "Type: Private (RFC 1918)\n"
            "Reverse DNS: 130.1.168.192.in-addr.arpa\n"
            "\n"
            "Subnets of /28 (4)\n"
            "192.168.1.128/28  192.168.1.129 - 192.168.1.142  192.168.1.143\n"
            "192.168.1.144/28  192.168.1.145 - 192.168.1.158  192.168.1.159\n"
            "192.168.1.160/28  192.168.1.161 - 192.168.1.174  192.168.1.175\n"
            "192.168.1.176/28  192.168.1.177 - 192.168.1.190  192.168.1.191\n");
  EXPECT_EQ(mUI->StatusLabel()->text(), "Copied.");
  // The next change clears it.
  Type(mUI->CheckField(), "192.168.1.200");
  EXPECT_EQ(mUI->StatusLabel()->text(), "");
}

// The network runs from .128 to .191, so .200 is outside. An address of the other family and text
// that is no address get answers of their own, and blank text gets none.
TEST_F(SubnetCalculatorUITest, ContainmentAnswers) {
  Type(mUI->InputField(), "192.168.1.130/26");
  const struct {
    const char* text;
    const char* answer;
  } cases[] = {
      {"192.168.1.200", "No, 192.168.1.200 is outside this network."},
      {"::1", "That is a different kind of address (IPv4 or IPv6)."},
      {"abc", "That is not a valid address."},
      {"  ", ""},
  };
  for (const auto& c : cases) {
    Type(mUI->CheckField(), QString::fromLatin1(c.text));
    EXPECT_EQ(mUI->ContainsLabel()->text(), c.answer) << c.text;
  }
  Type(mUI->InputField(), "2001:db8::/32");
  Type(mUI->CheckField(), "2001:DB8::1");
  // The answer repeats the address in its formatted form, so the capitals that were typed come
  // back as small letters.
  EXPECT_EQ(mUI->ContainsLabel()->text(), "Yes, 2001:db8::1 is inside this network.");
}

// Slashes are dropped wherever they stand, so "2/8" reads as 28 and a lone "/" as empty.
// Everything else must be a plain number: an inner space, a sign, a leading zero or a fraction is
// refused. The range starts one past the prefix of the network, which is why 26 fails for a /26.
// The longest row is 2^64 + 27, which would pass as 27 if it wrapped round.
TEST_F(SubnetCalculatorUITest, SplitFieldReadings) {
  Type(mUI->InputField(), "192.168.1.130/26");
  const struct {
    const char* split;
    const char* label;
  } cases[] = {
      {"28", "Subnets: 4 x /28"},
      {"/28", "Subnets: 4 x /28"},
      {"2/8", "Subnets: 4 x /28"},
      {"", kNoSplit},
      {"  ", kNoSplit},
      {"/", kNoSplit},
      {"/ 28", "Subnets: Split into needs a prefix length from /27 to /32."},
      {"028", "Subnets: Split into needs a prefix length from /27 to /32."},
      {"+28", "Subnets: Split into needs a prefix length from /27 to /32."},
      {"-28", "Subnets: Split into needs a prefix length from /27 to /32."},
      {"28.0", "Subnets: Split into needs a prefix length from /27 to /32."},
      {"abc", "Subnets: Split into needs a prefix length from /27 to /32."},
      {"26", "Subnets: Split into needs a prefix length from /27 to /32."},
      {"33", "Subnets: Split into needs a prefix length from /27 to /32."},
      {"18446744073709551643", "Subnets: Split into needs a prefix length from /27 to /32."},
  };
  for (const auto& c : cases) {
    Type(mUI->SplitField(), QString::fromLatin1(c.split));
    EXPECT_EQ(mUI->SubnetsLabel()->text(), c.label) << c.split;
    // A bad split concerns the subnet list alone, so the status line stays empty and all twelve
    // detail rows remain.
    EXPECT_EQ(mUI->StatusLabel()->text(), "") << c.split;
    EXPECT_EQ(mUI->DetailsList()->RowCount(), 12) << c.split;
    // The report carries a subnet section only when subnets are listed.
    EXPECT_EQ(mUI->CopyText().contains("Subnets of"), mUI->SubnetsList()->RowCount() > 0) << c.split;
  }

  // The split text is read again when the network changes: 20 was typed under IPv4, and the
  // message now gives the IPv6 range.
  Type(mUI->SplitField(), "20");
  Type(mUI->InputField(), "2001:db8::/32");
  EXPECT_EQ(mUI->SubnetsLabel()->text(), "Subnets: Split into needs a prefix length from /33 to /128.");
  // IPv6 rows have neither a binary form nor a broadcast address, so the last column of both lists
  // gets width 0 and is hidden.
  EXPECT_EQ(mUI->DetailsList()->ColumnWidths(), "150,*,0");
  EXPECT_EQ(mUI->SubnetsList()->ColumnWidths(), "50,230,*,0");
  EXPECT_TRUE(mUI->DetailsList()->isColumnHidden(2));
  Type(mUI->SplitField(), "48");
  // 2^(48-32) is 65,536, while the list stops at 256 rows. The label and the report heading still
  // give the full count. The /40 split below makes exactly 256, so nothing is cut and the label
  // has no note.
  EXPECT_EQ(mUI->SubnetsLabel()->text(), "Subnets: 65,536 x /48 (showing the first 256)");
  EXPECT_EQ(mUI->SubnetsList()->RowCount(), 256);
  EXPECT_TRUE(mUI->CopyText().contains("\nSubnets of /48 (65,536)\n2001:db8::/48  2001:db8:: - 2001:db8:0:ffff:"));
  Type(mUI->SplitField(), "40");
  EXPECT_EQ(mUI->SubnetsLabel()->text(), "Subnets: 256 x /40");

  // An address without a prefix counts as a full-length one, which leaves no longer prefix to
  // split into. That message comes before any complaint about the split text itself.
  for (const char* single : {"10.0.0.1", "10.0.0.1/32", "::1/128"}) {
    Type(mUI->InputField(), QString::fromLatin1(single));
    Type(mUI->SplitField(), "abc");
    EXPECT_EQ(mUI->SubnetsLabel()->text(), "Subnets: a single address cannot be split.") << single;
  }
}

// Starts from a filled view to show that a bad network clears every result. The split and check
// fields still hold the sample's text, but without a network they produce nothing.
TEST_F(SubnetCalculatorUITest, BadNetworksReportInTheStatusLine) {
  Click(mUI->SampleButton);
  Type(mUI->InputField(), "300.1.1.1");
  EXPECT_EQ(mUI->StatusLabel()->text(), "That is not a valid IPv4 or IPv6 address.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  EXPECT_EQ(mUI->DetailsList()->RowCount(), 0);
  EXPECT_EQ(mUI->SubnetsList()->RowCount(), 0);
  EXPECT_EQ(mUI->ContainsLabel()->text(), "");
  EXPECT_EQ(mUI->SubnetsLabel()->text(), kNoSplit);
  EXPECT_EQ(mUI->CopyText(), "");
  Type(mUI->InputField(), "10.0.0.0/33");
  EXPECT_EQ(mUI->StatusLabel()->text(), "The prefix length must be from 0 to 32.");
  // Widths stay from the last network that parsed.
  EXPECT_EQ(mUI->DetailsList()->ColumnWidths(), "150,250,*");
}

// Follows the network field through Clear and several kinds of clipboard content, and checks what
// must stay as it was.
TEST_F(SubnetCalculatorUITest, ClearClipboardAndReceivedText) {
  Click(mUI->SampleButton);
  Click(mUI->ClearButton);
  EXPECT_EQ(mUI->InputField()->text(), "");
  EXPECT_EQ(mUI->SplitField()->text(), "");
  EXPECT_EQ(mUI->CheckField()->text(), "");
  EXPECT_EQ(mUI->StatusLabel()->text(), kHint);
  EXPECT_EQ(mUI->CopyText(), "");
  EXPECT_TRUE(mUI->InputField()->hasFocus());

  // Set beforehand to show that the clipboard button replaces the network alone. The /26 that
  // arrives is then split at once, into 2^(27-26) = 2.
  Type(mUI->SplitField(), "27");
  QApplication::clipboard()->setText(QStringLiteral("  192.168.1.130/26  \r\nother"));
  Click(mUI->ClipboardButton);
  // The first line that is not blank is taken and trimmed, and the text after it is ignored.
  EXPECT_EQ(mUI->InputField()->text(), "192.168.1.130/26");
  EXPECT_EQ(mUI->SplitField()->text(), "27");
  EXPECT_EQ(mUI->SubnetsLabel()->text(), "Subnets: 2 x /27");

  QApplication::clipboard()->setText(QStringLiteral("\n\n2001:db8::/32"));
  Click(mUI->ClipboardButton);
  EXPECT_EQ(mUI->InputField()->text(), "2001:db8::/32");

  QApplication::clipboard()->setText(QStringLiteral(" \n \n"));
  Click(mUI->ClipboardButton);
  // Blank text, and the image below that carries no text, leave the field as it was instead of
  // emptying it.
  EXPECT_EQ(mUI->InputField()->text(), "2001:db8::/32");

  // The clipboard takes ownership of the object, so it is not deleted here.
  auto* data = new QMimeData;
  data->setImageData(QImage(2, 2, QImage::Format_RGB32));
  QApplication::clipboard()->setMimeData(data);
  Click(mUI->ClipboardButton);
  EXPECT_EQ(mUI->InputField()->text(), "2001:db8::/32");

  // Copy with nothing parsed empties the clipboard's text and still says so.
  Click(mUI->ClearButton);
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(mUI->StatusLabel()->text(), "Copied.");
}

// Text that reads as a network scores 70 with a slash and 40 without, even when a mask or length
// follows a space. Anything else scores 0, such as a bad prefix, a time of day or a line break
// left inside after trimming.
TEST(SubnetCalculatorTool, DetectScores) {
  const struct {
    const char* text;
    qint64 score;
  } cases[] = {
      {"192.168.1.130/26", 70},
      {"2001:db8::/32", 70},
      {"10.0.0.0/255.0.0.0", 70},
      {"10.0.0.0/", 70},
      {"10.0.0.0/8\n", 70},
      {"10.0.0.1", 40},
      {"10.0.0.0 255.0.0.0", 40},
      {"10.0.0.0 8", 40},
      {"fe80::1", 40},
      {"::", 40},
      {"cafe::", 40},
      {"10.0.0.0/8\n10.0.0.0/8", 0},
      {"10.0.0.0/8\r", 70},
      {"10.0.0.0\r/8", 0},
      {"10.0.0.0/33", 0},
      {"300.1.1.1", 0},
      {"fe80::1%en0", 0},
      {"12:30", 0},
      {"", 0},
      {"  ", 0},
  };
  SubnetCalculatorTool tool;
  for (const auto& c : cases) EXPECT_EQ(tool.Detect(QString::fromLatin1(c.text)), c.score) << c.text;
  // 60 characters after the trim still count; 61 do not.
  const QString sixty = QStringLiteral("10.0.0.0") + QString(49, QLatin1Char(' ')) + QStringLiteral("/ 8");
  // 8 characters of address, 49 spaces and the 3 of "/ 8" make 60. The added outer spaces do not
  // count because they are trimmed first, while one more inner space gives 61.
  ASSERT_EQ(sixty.size(), 60);
  EXPECT_EQ(tool.Detect(QStringLiteral("  ") + sixty + QStringLiteral(" ")), 70);
  EXPECT_EQ(tool.Detect(QStringLiteral("10.0.0.0") + QString(50, QLatin1Char(' ')) + QStringLiteral("/ 8")), 0);
  EXPECT_EQ(tool.ToolName(), "IP / Subnet Calculator");
  EXPECT_EQ(tool.Category(), "Network");
  // The test owns both views. The tool makes a new one on each call and does not hand out a shared
  // one.
  std::unique_ptr<ToolView> first(tool.CreateView());
  std::unique_ptr<ToolView> second(tool.CreateView());
  EXPECT_NE(first.get(), second.get());
}

}  // namespace
