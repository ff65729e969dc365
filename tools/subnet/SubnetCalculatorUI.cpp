/*
 * Shows the details of a typed network, its split into smaller subnets and whether another address
 * lies inside it. A change in one of the three fields leads to Recalculate, which rebuilds both
 * lists, the labels and the status from the current field texts, so no partial result is carried
 * over. The same pass collects a plain text report in mCopyText, which the Copy button puts on the
 * clipboard. BuildForm places the controls at design coordinates, and Arrange later reads those
 * back to share out the height of a short window.
 */
#include "tools/subnet/SubnetCalculatorUI.h"

#include "app/widgets/MessageLine.h"
#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/ListBox.h"
#include "app/widgets/RoundedCard.h"
#include "tools/subnet/SubnetMath.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Anchors;
using namespace FormControls;

namespace {

// Equal to 2^8, which ties it to the "> 8" test and the "first 256" text in Recalculate; the three
// must change together.
constexpr qint64 kRowLimit = 256;

// The plain decimal form of a prefix length: digits only, no sign and no
// leading zero. Longer than three digits is beyond any width anyway.
bool ReadPrefix(const QString& text, qint64& value) {
  // The length limit also keeps the sum below at 999 or less, so it cannot overflow. The caller's
  // value is written only on success.
  if (text.isEmpty() || text.size() > 3) return false;
  // "0" itself passes, while "028" is refused.
  if (text.size() > 1 && text[0] == QLatin1Char('0')) return false;
  qint64 number = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    number = number * 10 + (c.unicode() - '0');
  }
  value = number;
  return true;
}

}  // namespace

SubnetCalculatorUI::SubnetCalculatorUI(QWidget* parent) : InputCardView(parent) { BuildForm(); }

void SubnetCalculatorUI::BuildForm() {
  setObjectName(QStringLiteral("SubnetCalculatorUI"));
  resize(744, 776);
  // The rectangles below are positions in this 744 by 776 design; the anchor flags say which edges
  // a control follows when the view has another size.
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  PlaceInputCard(layout, 44, false, 70);

  mAddressLabel = Label(QStringLiteral("AddressLabel"), QStringLiteral("IP address, with a prefix length or netmask"),
                        LabelColors::Panel);
  layout->Place(mAddressLabel, QRect(12, 56, 720, 20), kLeftTop);
  mInputField = Field(QStringLiteral("InputField"));
  mInputField->setPlaceholderText(QStringLiteral("192.168.1.130/26"));
  mInputField->setFont(Fonts::Named(QStringLiteral("System"), 18));
  layout->Place(mInputField, QRect(12, 78, 720, 32), kLeftTopRight);
  Guarded::Connect(mInputField, &QLineEdit::textChanged, this, [this] { InputField_TextChanged(); });

  mSplitLabel = Label(QStringLiteral("SplitLabel"), QStringLiteral("Split into /"), LabelColors::Panel);
  layout->Place(mSplitLabel, QRect(12, 122, 80, 20), kLeftTop);
  mSplitField = Field(QStringLiteral("SplitField"));
  mSplitField->setPlaceholderText(QStringLiteral("28"));
  layout->Place(mSplitField, QRect(96, 119, 56, 22), kLeftTop);
  Guarded::Connect(mSplitField, &QLineEdit::textChanged, this, [this] { SplitField_TextChanged(); });

  mCheckLabel = Label(QStringLiteral("CheckLabel"), QStringLiteral("Contains"), LabelColors::Panel);
  layout->Place(mCheckLabel, QRect(176, 122, 64, 20), kLeftTop);
  mCheckField = Field(QStringLiteral("CheckField"));
  mCheckField->setPlaceholderText(QStringLiteral("192.168.1.140"));
  layout->Place(mCheckField, QRect(244, 119, 200, 22), kLeftTop);
  Guarded::Connect(mCheckField, &QLineEdit::textChanged, this, [this] { CheckField_TextChanged(); });

  mContainsLabel = Label(QStringLiteral("ContainsLabel"), QString(), LabelColors::Panel);
  MessageLine::Use(mContainsLabel);
  layout->Place(mContainsLabel, QRect(454, 122, 278, 20), kLeftTopRight);

  mDetailsList = new ListBox;
  mDetailsList->setObjectName(QStringLiteral("DetailsList"));
  // Starting widths only: Recalculate sets them again for the kind of address entered.
  mDetailsList->SetColumnWidths(QStringLiteral("150,240,*"));
  layout->Place(mDetailsList, QRect(12, 154, 720, 296), kLeftTopRight);

  mSubnetsLabel = Label(QStringLiteral("SubnetsLabel"), QStringLiteral("Subnets"), LabelColors::Panel);
  MessageLine::Use(mSubnetsLabel);
  layout->Place(mSubnetsLabel, QRect(12, 458, 720, 20), kLeftTopRight);
  mSubnetsList = new ListBox;
  mSubnetsList->setObjectName(QStringLiteral("SubnetsList"));
  mSubnetsList->SetColumnWidths(QStringLiteral("50,200,300,*"));
  layout->Place(mSubnetsList, QRect(12, 478, 720, 218), kAll);

  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this, &SubnetCalculatorUI::CopyButton_Pressed);
  layout->Place(mCopyButton, QRect(12, 712, 80, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(100, 714, 632, 20), kLeftRightBottom);

  TabOrder({ClipboardButton, SampleButton, ClearButton, mInputField, mSplitField, mCheckField, mDetailsList,
            mSubnetsList, mCopyButton});
}

// With a height of 676, 100 pixels are lost out of 296 + 218 = 514. The details list gives up 100
// * 296 / 514 = 57 and keeps 239, the subnets list keeps 514 - 100 - 239 = 175. The label moves to
// 401 and the subnets list to 421, so it ends at 596, still 80 above the bottom edge as in the
// design.
void SubnetCalculatorUI::Arrange() {
  // Shorter than designed, the two lists give up height in proportion, so
  // the subnets keep rows to show instead of shrinking to their header;
  // at the designed height or taller the design holds.
  auto* anchors = static_cast<AnchorLayout*>(layout());
  const QRect details = anchors->DesignRect(mDetailsList);
  const QRect label = anchors->DesignRect(mSubnetsLabel);
  const QRect subnets = anchors->DesignRect(mSubnetsList);
  const int designed = details.height() + subnets.height();
  const int lost = anchors->DesignSize().height() - height();
  // From a loss of 514 on, nothing would be left to share and the heights would reach zero or
  // less, so the lists are not moved here.
  if (lost <= 0 || lost >= designed) return;
  // Keeps the side margins of the design, 744 - 720 = 24 in all: a view 844 wide gives lists 820
  // wide.
  const int width = this->width() - (anchors->DesignSize().width() - details.width());
  const int detailsHeight = details.height() - lost * details.height() / designed;
  // Taken as the remainder instead of by a second division, so rounding cannot lose a pixel and
  // the two heights add up to exactly what is left.
  const int subnetsHeight = designed - lost - detailsHeight;
  // QRect::bottom() is top + height - 1, here 449, so the extra 1 gives the true gap of 458 - 450
  // = 8.
  const int labelTop = details.top() + detailsHeight + (label.top() - details.bottom() - 1);
  const int subnetsTop = labelTop + (subnets.top() - label.top());
  anchors->Move(mDetailsList, QRect(details.left(), details.top(), width, detailsHeight));
  anchors->Move(mSubnetsLabel, QRect(label.left(), labelTop, width, label.height()));
  anchors->Move(mSubnetsList, QRect(subnets.left(), subnetsTop, width, subnetsHeight));
}

// Replaces the font BuildForm gave the input field with the monospace one and fills in the
// headings. The closing Recalculate shows the prompt for an empty input before anything is typed.
void SubnetCalculatorUI::Opening() {
  PrimaryInput = mInputField;
  mDetailsList->SetHeadings({QStringLiteral("Property"), QStringLiteral("Value"), QStringLiteral("Binary")});
  mSubnetsList->SetHeadings(
      {QStringLiteral("#"), QStringLiteral("Subnet"), QStringLiteral("Usable range"), QStringLiteral("Broadcast")});
  mInputField->setFont(Fonts::Named(MonospaceFontName(), 18));
  const QFont mono = Fonts::Named(MonospaceFontName());
  for (QWidget* control : {static_cast<QWidget*>(mSplitField), static_cast<QWidget*>(mCheckField),
                           static_cast<QWidget*>(mDetailsList), static_cast<QWidget*>(mSubnetsList)}) {
    control->setFont(mono);
  }
  Recalculate();
}

void SubnetCalculatorUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }

// Everything shown is cleared first, so the early returns for empty or invalid input leave empty
// lists and no copy text from an earlier network.
void SubnetCalculatorUI::Recalculate() {
  mDetailsList->RemoveAllRows();
  mSubnetsList->RemoveAllRows();
  mCopyText.clear();
  mSubnetsLabel->setText(QStringLiteral("Subnets (enter a prefix length in Split into to list them)"));
  mContainsLabel->setText(QString());

  const QString input = ExactText::Get(mInputField).trimmed();
  if (input.isEmpty()) {
    SetStatus(QStringLiteral("Enter an IPv4 or IPv6 address with a prefix, such as 192.168.1.130/26 or "
                             "2001:db8::/32."),
              false);
    return;
  }
  SubnetMath::AddressBytes network;
  qint64 prefix = 0;
  QString message;
  if (!SubnetMath::ParseNetwork(input, network, prefix, message)) {
    SetStatus(message, true);
    return;
  }
  const bool v4 = network.size() == 4;
  // The address length in bytes tells the two kinds apart: 4 bytes give 32 bits, 16 bytes give
  // 128.
  const qint64 width = 8 * network.size();
  // For IPv6 the last column of each list, Binary and Broadcast, gets width 0 and the long
  // addresses take the room.
  mDetailsList->SetColumnWidths(v4 ? QStringLiteral("150,250,*") : QStringLiteral("150,*,0"));
  mSubnetsList->SetColumnWidths(v4 ? QStringLiteral("50,200,300,*") : QStringLiteral("50,230,*,0"));

  QString report;
  // Each row is one tab-separated line: property, value, binary. QStringList::value gives an empty
  // string for a cell that is not there, so a shorter row needs no check. The binary form is left
  // out of the report.
  for (const QString& row : SubnetMath::Describe(network, prefix)) {
    const QStringList cells = row.split(QLatin1Char('\t'));
    const int index = mDetailsList->AddRow(cells.value(0));
    mDetailsList->SetCell(index, 1, cells.value(1));
    mDetailsList->SetCell(index, 2, cells.value(2));
    report += cells.value(0) + QStringLiteral(": ") + cells.value(1) + QLatin1Char('\n');
  }

  QString split = ExactText::Get(mSplitField).trimmed();
  // Lets "/28" be typed as well as "28".
  split.remove(QLatin1Char('/'));
  if (!split.isEmpty()) {
    qint64 newPrefix = 0;
    // The new prefix must be longer than the current one, so a /26 accepts 27 to 32. A bad value
    // only changes the label: the details stay and the address check below still runs.
    if (!ReadPrefix(split, newPrefix) || newPrefix <= prefix || newPrefix > width) {
      // At full width the range in the other message would be empty, "/33 to /32", so this case
      // has its own text.
      mSubnetsLabel->setText(prefix == width ? QStringLiteral("Subnets: a single address cannot be split.")
                                             : QStringLiteral("Subnets: Split into needs a prefix length from /") +
                                                   QString::number(prefix + 1) + QStringLiteral(" to /") +
                                                   QString::number(width) + QStringLiteral("."));
    } else {
      QString total;
      // Each added prefix bit doubles the count: /26 into /28 makes 2^2 = 4 subnets. The total
      // comes back as text, which can hold counts such as the 2^96 of an IPv6 /32 split into /128,
      // far beyond a qint64.
      const QStringList rows = SubnetMath::Subnets(network, prefix, newPrefix, kRowLimit, total);
      QString heading = QStringLiteral("Subnets: ") + total + QStringLiteral(" x /") + QString::number(newPrefix);
      // Eight added bits make exactly 256 subnets, which all fit, so /16 into /24 gets no note and
      // /16 into /25 does.
      if (newPrefix - prefix > 8) heading += QStringLiteral(" (showing the first 256)");
      mSubnetsLabel->setText(heading);
      report += QLatin1Char('\n') + QStringLiteral("Subnets of /") + QString::number(newPrefix) + QStringLiteral(" (") +
                total + QStringLiteral(")\n");
      for (const QString& row : rows) {
        const QStringList cells = row.split(QLatin1Char('\t'));
        const int index = mSubnetsList->AddRow(cells.value(0));
        // Starts at 1 because AddRow has already filled column 0.
        for (int column = 1; column < 4; ++column) mSubnetsList->SetCell(index, column, cells.value(column));
        report += cells.value(1) + QStringLiteral("  ") + cells.value(2);
        // An empty broadcast cell adds no trailing spaces to the report line.
        if (!cells.value(3).isEmpty()) report += QStringLiteral("  ") + cells.value(3);
        report += QLatin1Char('\n');
      }
    }
  }

  const QString check = ExactText::Get(mCheckField).trimmed();
  if (!check.isEmpty()) {
    // An empty result means the text did not parse. The lengths are compared next, so
    // NetworkContains gets two addresses of the same kind.
    const SubnetMath::AddressBytes tested = SubnetMath::ParseAddress(check);
    if (tested.isEmpty()) {
      mContainsLabel->setText(QStringLiteral("That is not a valid address."));
    } else if (tested.size() != network.size()) {
      mContainsLabel->setText(QStringLiteral("That is a different kind of address (IPv4 or IPv6)."));
    } else if (SubnetMath::NetworkContains(network, prefix, tested)) {
      // Shows the address as parsed, which can differ from the way it was typed.
      mContainsLabel->setText(QStringLiteral("Yes, ") + SubnetMath::FormatAddress(tested) +
                              QStringLiteral(" is inside this network."));
    } else {
      mContainsLabel->setText(QStringLiteral("No, ") + SubnetMath::FormatAddress(tested) +
                              QStringLiteral(" is outside this network."));
    }
  }

  // Set only once the whole pass is done, so Copy has either a full report or nothing. The answer
  // of the address check is not part of it.
  mCopyText = report;
  // Also removes an earlier error or "Copied." once the fields give a valid network.
  SetStatus(QString(), false);
}

void SubnetCalculatorUI::InputField_TextChanged() { Recalculate(); }

void SubnetCalculatorUI::SplitField_TextChanged() { Recalculate(); }

void SubnetCalculatorUI::CheckField_TextChanged() { Recalculate(); }

// Copies the text the last Recalculate left, without computing anew.
void SubnetCalculatorUI::CopyButton_Pressed() {
  QGuiApplication::clipboard()->setText(mCopyText);
  SetStatus(QStringLiteral("Copied."), false);
}

void SubnetCalculatorUI::ClearRequested() {
  ExactText::Set(mInputField, QString());
  ExactText::Set(mSplitField, QString());
  ExactText::Set(mCheckField, QString());
  // QLineEdit sends textChanged only when its text differs, so fields that were already empty
  // would not bring the view back to its prompt without this call.
  Recalculate();
}

QString SubnetCalculatorUI::SampleRequested() {
  ExactText::Set(mSplitField, QStringLiteral("28"));
  ExactText::Set(mCheckField, QStringLiteral("192.168.1.140"));
  return QStringLiteral("192.168.1.130/26");
}

// Takes only the first line of the text. Trimming first keeps leading blank lines from being that
// line, and text that is all white space leaves the field as it was.
void SubnetCalculatorUI::TextReceived(const QString& text) {
  QString cleaned = text.trimmed();
  cleaned.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  cleaned.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (!cleaned.isEmpty()) ExactText::Set(mInputField, cleaned.section(QLatin1Char('\n'), 0, 0).trimmed());
  Recalculate();
}
