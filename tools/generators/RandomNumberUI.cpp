/*
 * Builds the random number form, passes its fields as text to RandomNumberGenerator and shows
 * either the numbers or the reason there are none. The constructor lays out the widgets and
 * Opening makes the first run. The separator selector, the Generate button and Return in a field
 * lead to Generate, which collects a new request each time. Checking is left to the generator;
 * this code only turns its Problem value into a message.
 */
#include "tools/generators/RandomNumberUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "base/NumberFormat.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "tools/generators/RandomNumberGenerator.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Anchors;
using namespace FormControls;

// Only the factory is stored; it is called later, inside the generator, once per run that passes
// the checks.
RandomNumberUI::RandomNumberUI(RandomSource::RangeFactory newRange, QWidget* parent)
    : ToolView(parent), mNewRange(std::move(newRange)) {
  BuildForm();
}

void RandomNumberUI::BuildForm() {
  setObjectName(QStringLiteral("RandomNumberUI"));
  resize(744, 600);
  auto* layout = new AnchorLayout(this, QSize(744, 600));

  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 76), kLeftTopRight);
  auto* card = new AnchorLayout(mCard1, QSize(736, 76));
  mMinLabel = Label("MinLabel", QStringLiteral("Min"));
  card->Place(mMinLabel, QRect(8, 12, 36, 20));
  mMinField = Field("MinField", QStringLiteral("1"));
  card->Place(mMinField, QRect(46, 11, 150, 22));
  mMaxLabel = Label("MaxLabel", QStringLiteral("Max"));
  card->Place(mMaxLabel, QRect(210, 12, 36, 20));
  mMaxField = Field("MaxField", QStringLiteral("100"));
  card->Place(mMaxField, QRect(248, 11, 150, 22));
  mCountLabel = Label("CountLabel", QStringLiteral("Count"));
  card->Place(mCountLabel, QRect(412, 12, 44, 20));
  mCountField = Field("CountField", QStringLiteral("10"));
  card->Place(mCountField, QRect(458, 11, 80, 22));
  mUniqueCheck = Check("UniqueCheck", QStringLiteral("No duplicates"), false);
  card->Place(mUniqueCheck, QRect(8, 44, 140, 22));
  // The captions follow the order of RandomNumberGenerator::Separator, because the selected index
  // goes into the request as it is: segment 1, "Comma", is kComma.
  mSeparatorMenu = new SegmentedButton({QStringLiteral("New line"), QStringLiteral("Comma"), QStringLiteral("Space")});
  mSeparatorMenu->setObjectName(QStringLiteral("SeparatorMenu"));
  mSeparatorMenu->SetTabStop(false);
  card->Place(mSeparatorMenu, QRect(156, 43, 270, 24));
  mGenerateButton = Button("GenerateButton", QStringLiteral("Generate"), this, &RandomNumberUI::GenerateButton_Pressed);
  mGenerateButton->setDefault(true);
  card->Place(mGenerateButton, QRect(440, 45, 100, 20));

  mOutputArea = TextArea("OutputArea", true);
  layout->Place(mOutputArea, QRect(4, 88, 736, 468), kAll);
  mCopyButton = Button("CopyButton", QStringLiteral("Copy"), this, &RandomNumberUI::CopyButton_Pressed);
  layout->Place(mCopyButton, QRect(4, 566, 80, 24), kLeftBottom);
  mStatusLabel = Label("StatusLabel", QString());
  layout->Place(mStatusLabel, QRect(96, 568, 640, 20), kLeftRightBottom);

  Guarded::Connect(mSeparatorMenu, &SegmentedButton::Pressed, this,
                   [this](int index) { SeparatorMenu_Pressed(index); });
  // Return in any of the three fields presses the default button.
  for (QLineEdit* field : {mMinField, mMaxField, mCountField}) {
    Guarded::Connect(field, &QLineEdit::returnPressed, this, [this] { GenerateButton_Pressed(); });
  }
}

// The first run uses the values set in BuildForm: ten numbers from 1 to 100, one per line, repeats
// allowed.
void RandomNumberUI::Opening() {
  mOutputArea->setFont(Fonts::Named(MonospaceFontName(), 14));
  Generate();
}

// A failed check changes only the status line. The fields keep what was typed, so it can be
// corrected, and the output keeps the numbers of the last good run.
void RandomNumberUI::Generate() {
  using Problem = RandomNumberGenerator::Problem;
  RandomNumberGenerator::Request request;
  request.min = ExactText::Get(mMinField);
  request.max = ExactText::Get(mMaxField);
  request.count = ExactText::Get(mCountField);
  request.unique = mUniqueCheck->isChecked();
  request.separator = mSeparatorMenu->SelectedSegment();
  const RandomNumberGenerator::Result result = RandomNumberGenerator::Generate(request, mNewRange);
  const QString grouped = QStringLiteral("#,0");
  // Each problem returns from its own case, so only kNone reaches the code after the switch. A new
  // Problem value needs a case here, or it would be reported as a success.
  switch (result.problem) {
    case Problem::kNotWholeNumbers:
      SetStatus(QStringLiteral("Min, Max and Count must be whole numbers (up to 15 digits)."), true);
      return;
    case Problem::kMinAboveMax:
      SetStatus(QStringLiteral("Min must not be greater than Max."), true);
      return;
    case Problem::kCountOutOfRange:
      // The limit is taken from the generator's constant, so message and check cannot drift apart.
      SetStatus(QStringLiteral("Count must be between 1 and ") +
                    NumberFormat::Format(RandomNumberGenerator::kMaxCount, grouped) + QStringLiteral("."),
                true);
      return;
    case Problem::kTooFewValues:
      // Count and span are already filled in when this check fails. Min 1, Max 5 and Count 10
      // without duplicates give "Can't pick 10 different numbers from only 5 possible values."
      SetStatus(QStringLiteral("Can't pick ") + QString::number(result.count) +
                    QStringLiteral(" different numbers from only ") + NumberFormat::Format(result.span, grouped) +
                    QStringLiteral(" possible values."),
                true);
      return;
    case Problem::kNone:
      break;
  }
  ExactText::Set(mOutputArea, result.text);
  // The bounds are the parsed numbers and not the typed text, so a Min of "007" is shown as 7.
  SetStatus(QStringLiteral("Generated ") + NumberFormat::Format(result.count, grouped) +
                (result.count == 1 ? QStringLiteral(" number") : QStringLiteral(" numbers")) +
                QStringLiteral(" from ") + QString::number(result.min) + QStringLiteral(" to ") +
                QString::number(result.max) + QStringLiteral("."),
            false);
}

void RandomNumberUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }

// The index is not needed, as Generate reads the selector. A new separator also draws new numbers;
// the old ones are not joined again.
void RandomNumberUI::SeparatorMenu_Pressed(int) { Generate(); }

void RandomNumberUI::GenerateButton_Pressed() { Generate(); }

// Copies the output area, which after a failed check still holds the earlier numbers.
void RandomNumberUI::CopyButton_Pressed() { QGuiApplication::clipboard()->setText(ExactText::Get(mOutputArea)); }
