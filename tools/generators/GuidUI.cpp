/*
 * Builds the GUID form and turns its count and format into a batch of GUIDs. The constructor lays
 * out the widgets, and Opening sets the output font and makes the first batch. The format
 * selector, the Generate button and Return in the count field all end in Generate, which reads the
 * widgets afresh, so neither count nor format is kept anywhere else.
 */
#include "tools/generators/GuidUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Anchors;
using namespace FormControls;

GuidUI::GuidUI(RandomSource::SecureBytes source, QWidget* parent) : ToolView(parent), mGenerator(std::move(source)) {
  BuildForm();
}

void GuidUI::BuildForm() {
  setObjectName(QStringLiteral("GuidUI"));
  resize(744, 600);
  auto* layout = new AnchorLayout(this, QSize(744, 600));

  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 44), kLeftTopRight);
  auto* card = new AnchorLayout(mCard1, QSize(736, 44));
  mCountLabel = Label("CountLabel", QStringLiteral("Count"));
  card->Place(mCountLabel, QRect(8, 12, 48, 20));
  mCountField = Field("CountField", QStringLiteral("1"));
  card->Place(mCountField, QRect(58, 11, 80, 22));
  // The order of these captions must match GuidGenerator::Format, because the selected index is
  // passed on unchanged as the format: segment 2, "No hyphens", is kNoHyphens.
  mFormatMenu = new SegmentedButton({QStringLiteral("Lowercase"), QStringLiteral("Uppercase"),
                                     QStringLiteral("No hyphens"), QStringLiteral("{Braces}")});
  mFormatMenu->setObjectName(QStringLiteral("FormatMenu"));
  card->Place(mFormatMenu, QRect(150, 10, 380, 24));
  mGenerateButton = Button("GenerateButton", QStringLiteral("Generate"), this, &GuidUI::GenerateButton_Pressed);
  mGenerateButton->setDefault(true);
  card->Place(mGenerateButton, QRect(542, 12, 100, 20));

  mOutputArea = TextArea("OutputArea", true);
  layout->Place(mOutputArea, QRect(4, 56, 736, 500), kAll);
  mCopyButton = Button("CopyButton", QStringLiteral("Copy"), this, &GuidUI::CopyButton_Pressed);
  layout->Place(mCopyButton, QRect(4, 566, 80, 24), kLeftBottom);
  mStatusLabel = Label("StatusLabel", QString());
  layout->Place(mStatusLabel, QRect(96, 568, 640, 20), kLeftRightBottom);

  Guarded::Connect(mFormatMenu, &SegmentedButton::Pressed, this, [this](int index) { FormatMenu_Pressed(index); });
  // Return in the count field presses the default button.
  Guarded::Connect(mCountField, &QLineEdit::returnPressed, this, [this] { GenerateButton_Pressed(); });
}

// The output is filled here and not in the constructor, so building the view draws no random
// bytes.
void GuidUI::Opening() {
  mOutputArea->setFont(Fonts::Named(MonospaceFontName(), 14));
  Generate();
}

QString GuidUI::NewGuid() const { return mGenerator.NewGuid(mFormatMenu->SelectedSegment()); }

void GuidUI::Generate() {
  // The field shows the count used even when drawing the batch fails.
  const qint64 count = GuidGenerator::ClampCount(ExactText::Get(mCountField));
  ExactText::Set(mCountField, QString::number(count));
  // The generator takes the count as text, so the clamped number is turned back into digits for
  // it.
  const GuidGenerator::Batch batch = mGenerator.Generate(QString::number(count), mFormatMenu->SelectedSegment());
  ExactText::Set(mOutputArea, batch.text);
  SetStatus(batch.status, false);
}

void GuidUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }

// The index is ignored because Generate asks the selector itself. This relies on the selection
// having changed before Pressed is emitted.
void GuidUI::FormatMenu_Pressed(int) { Generate(); }

void GuidUI::GenerateButton_Pressed() { Generate(); }

// Copies what the output area shows now; no new batch is made.
void GuidUI::CopyButton_Pressed() { QGuiApplication::clipboard()->setText(ExactText::Get(mOutputArea)); }
