/*
 * Builds the placeholder text form and refills its output whenever an option changes. The unit
 * selector, both check boxes, the Generate button and Return in the count field all lead to
 * Generate, which reads every option from the widgets, writes the clamped count back and shows
 * text and status. Only the generator carries state from one run to the next, so repeating the
 * same options goes on with its random sequence.
 */
#include "tools/generators/LoremIpsumUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "base/NumberFormat.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Anchors;
using namespace FormControls;

LoremIpsumUI::LoremIpsumUI(RandomSource::RangeFactory newRange, QWidget* parent)
    : ToolView(parent), mGenerator(std::move(newRange)) {
  BuildForm();
}

void LoremIpsumUI::BuildForm() {
  setObjectName(QStringLiteral("LoremIpsumUI"));
  resize(744, 600);
  auto* layout = new AnchorLayout(this, QSize(744, 600));

  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 76), kLeftTopRight);
  auto* card = new AnchorLayout(mCard1, QSize(736, 76));
  mCountLabel = Label("CountLabel", QStringLiteral("Count"));
  card->Place(mCountLabel, QRect(8, 12, 44, 20));
  mCountField = Field("CountField", QStringLiteral("3"));
  card->Place(mCountField, QRect(54, 11, 80, 22));
  // The captions follow the order of LoremIpsumGenerator::Unit, since the selected index is used
  // as the unit: segment 1, "Sentences", is kSentences.
  mUnitMenu = new SegmentedButton({QStringLiteral("Paragraphs"), QStringLiteral("Sentences"), QStringLiteral("Words")});
  mUnitMenu->setObjectName(QStringLiteral("UnitMenu"));
  card->Place(mUnitMenu, QRect(146, 10, 300, 24));
  mGenerateButton = Button("GenerateButton", QStringLiteral("Generate"), this, &LoremIpsumUI::Generate);
  mGenerateButton->setDefault(true);
  card->Place(mGenerateButton, QRect(458, 12, 100, 20));
  mStartCheck = Check("StartCheck", QStringLiteral("Start with 'Lorem ipsum'"), true);
  card->Place(mStartCheck, QRect(8, 44, 220, 22));
  mHtmlCheck = Check("HtmlCheck", QStringLiteral("Wrap in <p> tags"), false);
  card->Place(mHtmlCheck, QRect(236, 44, 220, 22));

  mOutputArea = TextArea("OutputArea", true);
  layout->Place(mOutputArea, QRect(4, 88, 736, 468), kAll);
  mCopyButton = Button("CopyButton", QStringLiteral("Copy"), this, &LoremIpsumUI::CopyButton_Pressed);
  layout->Place(mCopyButton, QRect(4, 566, 80, 24), kLeftBottom);
  mStatusLabel = Label("StatusLabel", QString());
  layout->Place(mStatusLabel, QRect(96, 568, 640, 20), kLeftRightBottom);

  // These connections come after all widgets exist and the boxes have their first state, so
  // setting up the form cannot start Generate while mOutputArea is still null.
  Guarded::Connect(mUnitMenu, &SegmentedButton::Pressed, this, [this] { Generate(); });
  // Return in the count field presses the default button; typing alone
  // starts nothing.
  Guarded::Connect(mCountField, &QLineEdit::returnPressed, this, [this] { Generate(); });
  Guarded::Connect(mStartCheck, &QCheckBox::toggled, this, [this] { Generate(); });
  Guarded::Connect(mHtmlCheck, &QCheckBox::toggled, this, [this] { Generate(); });
}

void LoremIpsumUI::Opening() {
  // The system font, only larger.
  QFont font = mOutputArea->font();
  // A widget's font cannot be changed in place, so a copy gets the new size and is set back.
  font.setPixelSize(14);
  mOutputArea->setFont(font);
  Generate();
}

void LoremIpsumUI::Generate() {
  const int unit = mUnitMenu->SelectedSegment();
  // The limit depends on the unit, so the unit is read first. Changing from 5000 words to
  // paragraphs cuts the field to 100, and changing back leaves it at 100, because the larger count
  // was overwritten.
  const qint64 count = LoremIpsumGenerator::ClampCount(ExactText::Get(mCountField), unit);
  ExactText::Set(mCountField, QString::number(count));
  const LoremIpsumGenerator::Output output =
      mGenerator.Generate(unit, QString::number(count), mStartCheck->isChecked(), mHtmlCheck->isChecked());
  ExactText::Set(mOutputArea, output.text);
  // The noun comes from the generator and already agrees with the count, as in "Generated 1
  // paragraph."
  ShowStatus(mStatusLabel,
             QStringLiteral("Generated ") + NumberFormat::Format(output.count, QStringLiteral("#,0")) +
                 QLatin1Char(' ') + output.noun + QLatin1Char('.'),
             false);
}

// Copies the output as it stands, with the <p> tags if they were asked for.
void LoremIpsumUI::CopyButton_Pressed() { QGuiApplication::clipboard()->setText(ExactText::Get(mOutputArea)); }
