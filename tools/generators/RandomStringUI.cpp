/*
 * Builds the form and turns control changes into new batches of strings. Changes to the controls
 * lead to Generate, which copies their state into Settings, runs mGenerator and shows the
 * resulting text and status. A preset choice goes through ApplyPreset, which moves several
 * controls and then generates once. The mLoading flag gates this path: while it is set, Generate
 * returns at once. Opening fills the preset menu, clears the flag and applies the password preset,
 * which produces the first batch.
 */
#include "tools/generators/RandomStringUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

using namespace Anchors;
using namespace FormControls;

RandomStringUI::RandomStringUI(RandomSource::SecureBytes source, QWidget* parent)
    : ToolView(parent), mGenerator(std::move(source)) {
  BuildForm();
}

void RandomStringUI::BuildForm() {
  setObjectName(QStringLiteral("RandomStringUI"));
  resize(744, 600);
  // The rectangles below are written for this 744 by 600 size, and those inside the card for 736
  // by 112.
  auto* layout = new AnchorLayout(this, QSize(744, 600));

  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 112), kLeftTopRight);
  auto* card = new AnchorLayout(mCard1, QSize(736, 112));
  mPresetLabel = Label("PresetLabel", QStringLiteral("Preset"));
  card->Place(mPresetLabel, QRect(8, 12, 46, 20));
  mPresetMenu = new QComboBox;
  mPresetMenu->setObjectName(QStringLiteral("PresetMenu"));
  card->Place(mPresetMenu, QRect(56, 10, 150, 24));
  mLengthLabel = Label("LengthLabel", QStringLiteral("Length"));
  card->Place(mLengthLabel, QRect(216, 12, 48, 20));
  mLengthSlider = new QSlider(Qt::Horizontal);
  mLengthSlider->setObjectName(QStringLiteral("LengthSlider"));
  // This range is what bounds the string length; the generator limits the count but takes the
  // length as given.
  mLengthSlider->setRange(1, 256);
  mLengthSlider->setValue(20);
  mLengthSlider->setSingleStep(1);
  mLengthSlider->setPageStep(8);
  mLengthSlider->setTickPosition(QSlider::NoTicks);
  // With tracking on, the value changes during a drag, so the output follows the handle instead of
  // waiting for its release.
  mLengthSlider->setTracking(true);
  card->Place(mLengthSlider, QRect(266, 12, 130, 20));
  mLengthValue = Label("LengthValue", QStringLiteral("20"));
  card->Place(mLengthValue, QRect(400, 12, 32, 20));
  mCountLabel = Label("CountLabel", QStringLiteral("Count"));
  card->Place(mCountLabel, QRect(440, 12, 42, 20));
  mCountField = Field("CountField", QStringLiteral("5"));
  card->Place(mCountField, QRect(484, 11, 70, 22));
  mGenerateButton = Button("GenerateButton", QStringLiteral("Generate"), this, &RandomStringUI::Generate);
  card->Place(mGenerateButton, QRect(564, 12, 100, 20));

  mUpperCheck = Check("UpperCheck", QStringLiteral("Uppercase"), true);
  mLowerCheck = Check("LowerCheck", QStringLiteral("Lowercase"), true);
  mDigitCheck = Check("DigitCheck", QStringLiteral("Digits"), true);
  mSymbolCheck = Check("SymbolCheck", QStringLiteral("Symbols"), false);
  mLookalikeCheck = Check("LookalikeCheck", QStringLiteral("No look-alikes"), false);
  mEachCheck = Check("EachCheck", QStringLiteral("One of each set"), false);
  const QList<QCheckBox*> checks = {mUpperCheck, mLowerCheck, mDigitCheck, mSymbolCheck, mLookalikeCheck, mEachCheck};
  // Each check box as wide as its caption needs, so the row fits the
  // window's narrowest view.
  const int widths[] = {100, 100, 80, 90, 120, 130};
  int left = 8;
  // Boxes and widths are paired by index, so a box added to one list needs an entry in the other.
  // With gaps of 4 the left edges are 8, 112, 216, 300, 394 and 518, and the row ends at 648.
  for (int i = 0; i < checks.size(); ++i) {
    card->Place(checks[i], QRect(left, 44, widths[i], 22));
    left += widths[i] + 4;
  }

  mCustomLabel = Label("CustomLabel", QStringLiteral("Also include"));
  card->Place(mCustomLabel, QRect(8, 80, 90, 20));
  mCustomField = Field("CustomField", QString());
  mCustomField->setPlaceholderText(QStringLiteral("Extra characters to draw from"));
  card->Place(mCustomField, QRect(100, 78, 620, 22), kLeftTopRight);

  // Wrapping is off so that a long string stays on one line and is not mistaken for several.
  mOutputArea = TextArea("OutputArea", true, {.wrap = QPlainTextEdit::NoWrap});
  layout->Place(mOutputArea, QRect(4, 124, 736, 432), kAll);
  mCopyButton = Button("CopyButton", QStringLiteral("Copy"), this, &RandomStringUI::CopyButton_Pressed);
  layout->Place(mCopyButton, QRect(4, 566, 80, 24), kLeftBottom);
  mSaveButton = Button("SaveButton", QStringLiteral("Save..."), this, &RandomStringUI::SaveButton_Pressed);
  layout->Place(mSaveButton, QRect(92, 566, 80, 24), kLeftBottom);
  mStatusLabel = Label("StatusLabel", QString());
  layout->Place(mStatusLabel, QRect(184, 568, 552, 20), kLeftRightBottom);

  // These connections come after all controls exist, because one change event leads to Generate,
  // which reads the other controls and writes to the output and status.
  Guarded::Connect(mPresetMenu, &QComboBox::currentIndexChanged, this,
                   [this](int index) { PresetMenu_SelectionChanged(index); });
  Guarded::Connect(mLengthSlider, &QSlider::valueChanged, this, [this] { Generate(); });
  Guarded::Connect(mCountField, &QLineEdit::textChanged, this, [this] { Generate(); });
  for (QCheckBox* check : checks) {
    Guarded::Connect(check, &QCheckBox::toggled, this, [this] { Generate(); });
  }
  Guarded::Connect(mCustomField, &QLineEdit::textChanged, this, [this] { Generate(); });
}

void RandomStringUI::Opening() {
  mOutputArea->setFont(Fonts::Named(MonospaceFontName(), 14));
  {
    // A combo box announces its first row as a selection; the preset is
    // applied once, below, with every row in place.
    const QSignalBlocker quiet(mPresetMenu);
    // Clearing first keeps the rows from doubling if this runs again. The rows must follow the
    // order of the Preset enum, since the row index is used as the preset value.
    mPresetMenu->clear();
    mPresetMenu->addItems({QStringLiteral("Password"), QStringLiteral("Alphanumeric"), QStringLiteral("Hex"),
                           QStringLiteral("URL-safe token"), QStringLiteral("Numeric PIN"), QStringLiteral("Custom")});
    mPresetMenu->setCurrentIndex(kPassword);
  }
  mLoading = false;
  ApplyPreset(kPassword);
}

void RandomStringUI::ApplyPreset(qint64 preset) {
  mLoading = true;
  // Only some presets set these three controls, so they are reset first. Otherwise going from Hex
  // to Numeric PIN would leave the hex letters in the pool.
  ExactText::Set(mCustomField, QString());
  mLookalikeCheck->setChecked(false);
  mEachCheck->setChecked(false);
  switch (preset) {
    case kPassword:
      SetSets(true, true, true, true);
      mLengthSlider->setValue(20);
      // Four sets fit into 20 characters, so each password holds at least one character of each
      // set.
      mEachCheck->setChecked(true);
      break;
    case kAlphanumeric:
      SetSets(true, true, true, false);
      mLengthSlider->setValue(16);
      break;
    case kHex:
      // The pool comes from the extra characters alone, which keeps the letters lowercase. Sixteen
      // characters carry 4 bits each, so 32 of them give 128 bits.
      SetSets(false, false, false, false);
      ExactText::Set(mCustomField, QStringLiteral("0123456789abcdef"));
      mLengthSlider->setValue(32);
      break;
    case kUrlSafeToken:
      SetSets(true, true, true, false);
      // With 62 letters and digits these two make 64 characters, or 6 bits each: 192 bits at
      // length 32.
      ExactText::Set(mCustomField, QStringLiteral("-_"));
      mLengthSlider->setValue(32);
      break;
    case kNumericPin:
      // Six digits give 6 * 3.32 = 19.93, shown as about 20 bits.
      SetSets(false, false, true, false);
      mLengthSlider->setValue(6);
      break;
    // Any other value keeps the current sets and length, though the extra characters and the two
    // options above are already reset.
    default:
      break;
  }
  // Must be cleared before the call below, which would otherwise return without making a batch.
  mLoading = false;
  Generate();
}

// Each box that really changes emits toggled. Called outside ApplyPreset, this therefore makes one
// batch for each changed box.
void RandomStringUI::SetSets(bool upper, bool lower, bool digits, bool symbols) {
  mUpperCheck->setChecked(upper);
  mLowerCheck->setChecked(lower);
  mDigitCheck->setChecked(digits);
  mSymbolCheck->setChecked(symbols);
}

void RandomStringUI::Generate() {
  if (mLoading) return;
  // Updated here and not in a slider handler, so the number also follows a preset, once loading
  // has ended.
  mLengthValue->setText(QString::number(mLengthSlider->value()));
  RandomStringGenerator::Settings settings;
  settings.length = mLengthSlider->value();
  settings.countText = ExactText::Get(mCountField);
  settings.upper = mUpperCheck->isChecked();
  settings.lower = mLowerCheck->isChecked();
  settings.digits = mDigitCheck->isChecked();
  settings.symbols = mSymbolCheck->isChecked();
  settings.noLookalikes = mLookalikeCheck->isChecked();
  settings.oneOfEach = mEachCheck->isChecked();
  settings.custom = ExactText::Get(mCustomField);
  // On an error the output text is empty, so the old strings are cleared and only the message
  // remains.
  const RandomStringGenerator::Output output = mGenerator.Generate(settings);
  ExactText::Set(mOutputArea, output.text);
  ShowStatus(mStatusLabel, output.status, output.isError);
}

void RandomStringUI::PresetMenu_SelectionChanged(int index) {
  // An index of -1 means that no row is selected. Custom is left out too: choosing it keeps the
  // controls as they are, as a starting point for changes.
  if (index >= 0 && index < kCustom) ApplyPreset(index);
}

void RandomStringUI::CopyButton_Pressed() {
  // Reads the text on display and draws nothing new, so the clipboard matches what the user sees.
  QGuiApplication::clipboard()->setText(ExactText::Get(mOutputArea));
  ShowStatus(mStatusLabel, QStringLiteral("Copied."), false);
}

void RandomStringUI::SaveButton_Pressed() {
  SaveTextFile(ExactText::Get(mOutputArea), QStringLiteral("random-strings.txt"));
}

// The message stays until the next batch or copy writes its own status.
void RandomStringUI::FileError(const QString& message) { ShowStatus(mStatusLabel, message, true); }
