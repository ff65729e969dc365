/*
 * Builds the dice roller form and shows the outcome of each roll. The Roll button, Return in the
 * notation field, the quick-die buttons and the opening of the view all end in RollNow, which
 * reads the field, rolls through DiceNotation and updates the labels. A successful roll also goes
 * on top of the history; a failed one leaves the history alone.
 */
#include "tools/generators/DiceRollerUI.h"

#include "base/CodePoints.h"
#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/ColorPair.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "tools/generators/DiceNotation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Anchors;
using namespace FormControls;

namespace {

// Matched by index with kQuickNames and with the accessors in the header, where d4 is 0 and d100
// is 6. A change of order has to be made in all three.
const int kQuickSides[7] = {4, 6, 8, 10, 12, 20, 100};
const char* const kQuickNames[7] = {"QuickD4Button",  "QuickD6Button",  "QuickD8Button",  "QuickD10Button",
                                    "QuickD12Button", "QuickD20Button", "QuickD100Button"};

}  // namespace

DiceRollerUI::DiceRollerUI(RandomSource::RangeFactory newRange, QWidget* parent)
    : ToolView(parent), mNewRange(std::move(newRange)) {
  BuildForm();
}

void DiceRollerUI::BuildForm() {
  setObjectName(QStringLiteral("DiceRollerUI"));
  resize(744, 600);
  // The rectangles below are worked out for a form of this size: a card at 4 that is 736 wide
  // leaves 4 at the right as well.
  auto* layout = new AnchorLayout(this, QSize(744, 600));

  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 76), kLeftTopRight);
  auto* top = new AnchorLayout(mCard1, QSize(736, 76));
  mNotationField = Field("NotationField", QStringLiteral("2d6+3"));
  top->Place(mNotationField, QRect(8, 10, 600, 24), kLeftTopRight);
  mRollButton = Button("RollButton", QStringLiteral("Roll"), this, &DiceRollerUI::RollButton_Pressed);
  mRollButton->setDefault(true);
  top->Place(mRollButton, QRect(620, 12, 100, 20), Qt::TopEdge | Qt::RightEdge);
  for (int i = 0; i < 7; ++i) {
    const int sides = kQuickSides[i];
    // The number of sides is captured by value, because the loop's variable is gone by the time a
    // button is pressed.
    mQuickButtons[i] =
        Button(kQuickNames[i], QStringLiteral("d%1").arg(sides), this, [this, sides] { QuickButton_Pressed(sides); });
    top->Place(mQuickButtons[i], QRect(8 + 68 * i, 44, 60, 22));
  }

  mCard2 = Card(QStringLiteral("Card2"));
  layout->Place(mCard2, QRect(4, 88, 736, 88), kLeftTopRight);
  auto* result = new AnchorLayout(mCard2, QSize(736, 88));
  mTotalLabel = Label("TotalLabel", QString());
  mTotalLabel->setFont(Fonts::Named(QStringLiteral("System"), 36, true));
  result->Place(mTotalLabel, QRect(12, 4, 712, 50), kLeftTopRight);
  mDetailLabel = Label("DetailLabel", QString());
  result->Place(mDetailLabel, QRect(12, 58, 712, 22), kLeftTopRight);

  mHistoryArea = TextArea("HistoryArea", true, {.horizontal = Qt::ScrollBarAlwaysOff});
  layout->Place(mHistoryArea, QRect(4, 184, 736, 372), kAll);
  mClearButton = Button("ClearButton", QStringLiteral("Clear History"), this, &DiceRollerUI::ClearButton_Pressed);
  layout->Place(mClearButton, QRect(4, 566, 120, 24), kLeftBottom);

  // Return in the notation field presses the default button; typing alone
  // never rolls.
  Guarded::Connect(mNotationField, &QLineEdit::returnPressed, this, [this] { RollButton_Pressed(); });
}

// Rolls what the field holds, 2d6+3 as built, so a result shows without a click.
void DiceRollerUI::Opening() {
  mHistoryArea->setFont(Fonts::Named(MonospaceFontName()));
  RollNow();
}

// The focus returns to the field before the outcome is known, so after a click or an error the
// notation can be edited at once.
void DiceRollerUI::RollNow() {
  mNotationField->setFocus(Qt::OtherFocusReason);
  const QString notation = ExactText::Get(mNotationField);
  qint64 total = 0;
  QString detail;
  const QString error = DiceNotation::Roll(notation, total, detail, mNewRange);
  if (!error.isEmpty()) {
    // The old total is blanked so it doesn't stand next to an error message that has nothing to do
    // with it.
    mTotalLabel->setText(QString());
    ShowStatus(mDetailLabel, error, true);
    return;
  }
  const QString totalText = QString::number(total);
  mTotalLabel->setText(totalText);
  ApplyColorPair(mTotalLabel, QPalette::WindowText, ColorPair::Single(kTotalColor));
  ShowStatus(mDetailLabel, detail, false);

  // Faces 4 and 5 for 2d6+3 give "2d6+3 = 12", four spaces and "[4, 5] + 3". The notation keeps
  // its inner spacing and case.
  const QString line =
      notation.trimmed() + QStringLiteral(" = ") + totalText + QStringLiteral("    ") + detail + QLatin1Char('\n');
  // New lines go in front, so the cut at the limit takes the oldest text and may end inside a
  // line.
  QString history = line + ExactText::Get(mHistoryArea);
  // The limit counts characters, so an emoji in a notation never splits.
  if (CodePoints::Count(history) > kHistoryLimit) history = CodePoints::Mid(history, 0, kHistoryLimit);
  ExactText::Set(mHistoryArea, history);
}

void DiceRollerUI::RollButton_Pressed() { RollNow(); }

void DiceRollerUI::QuickButton_Pressed(int sides) {
  // The field must be set first, since RollNow reads the notation back from it.
  ExactText::Set(mNotationField, QStringLiteral("1d%1").arg(sides));
  RollNow();
}

// Only the history is emptied; the last total and detail stay on show.
void DiceRollerUI::ClearButton_Pressed() { ExactText::Set(mHistoryArea, QString()); }
