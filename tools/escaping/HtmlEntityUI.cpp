#include "tools/escaping/HtmlEntityUI.h"

#include "app/CodePoints.h"
#include "app/ExactText.h"
#include "app/Fonts.h"
#include "app/Guarded.h"
#include "app/NumberFormat.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "tools/escaping/HtmlEntities.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace FormControls;
using namespace Anchors;

namespace {

enum Mode { Encode = 0, Decode = 1 };

const AreaOptions kAreas{.colors = TextColors::Paper, .wrap = QPlainTextEdit::NoWrap};

}  // namespace

HtmlEntityUI::HtmlEntityUI(QWidget* parent) : ToolView(parent) {
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  mCard1 = Card(QStringLiteral("Card1"), this);
  layout->Place(mCard1, QRect(4, 4, 736, 76), kLeftTopRight);
  mSelectFileButton = Button(QStringLiteral("SelectFileButton"), QStringLiteral("Open File\u2026"), this,
                             &HtmlEntityUI::SelectFileButton_Pressed, this);
  layout->Place(mSelectFileButton, QRect(12, 12, 100, 20), kLeftTop);
  mClipboardButton = Button(QStringLiteral("ClipboardButton"), QStringLiteral("Clipboard"), this,
                            &HtmlEntityUI::ClipboardButton_Pressed, this);
  layout->Place(mClipboardButton, QRect(120, 12, 90, 20), kLeftTop);
  mSampleButton = Button(QStringLiteral("SampleButton"), QStringLiteral("Sample"), this,
                         &HtmlEntityUI::SampleButton_Pressed, this);
  layout->Place(mSampleButton, QRect(218, 12, 80, 20), kLeftTop);
  mClearButton = Button(QStringLiteral("ClearButton"), QStringLiteral("Clear"), this,
                        &HtmlEntityUI::ClearButton_Pressed, this);
  layout->Place(mClearButton, QRect(306, 12, 70, 20), kLeftTop);

  mModeMenu = new SegmentedButton(this);
  mModeMenu->setObjectName(QStringLiteral("ModeMenu"));
  mModeMenu->AddSegment(QStringLiteral("Encode"), true);
  mModeMenu->AddSegment(QStringLiteral("Decode"));
  mModeMenu->SetTabStop(false);
  layout->Place(mModeMenu, QRect(12, 46, 180, 24), kLeftTop);
  mStyleMenu = new QComboBox(this);
  mStyleMenu->setObjectName(QStringLiteral("StyleMenu"));
  layout->Place(mStyleMenu, QRect(204, 45, 380, 22), kLeftTop);

  mInputLabel = Label(QStringLiteral("InputLabel"), QStringLiteral("Input"), LabelColors::Panel, this);
  layout->Place(mInputLabel, QRect(12, 88, 300, 20), kLeftTop);
  mInputArea = TextArea(QStringLiteral("InputArea"), false, kAreas, this);
  layout->Place(mInputArea, QRect(12, 108, 720, 236), kLeftTopRight);
  mOutputLabel = Label(QStringLiteral("OutputLabel"), QStringLiteral("Output"), LabelColors::Panel, this);
  layout->Place(mOutputLabel, QRect(12, 356, 300, 20), kLeftTop);
  mOutputArea = TextArea(QStringLiteral("OutputArea"), true, kAreas, this);
  layout->Place(mOutputArea, QRect(12, 376, 720, 320), kAll);

  mCopyButton = Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this, &HtmlEntityUI::CopyButton_Pressed,
                       this);
  layout->Place(mCopyButton, QRect(12, 712, 80, 20), kLeftBottom);
  mSwapButton = Button(QStringLiteral("SwapButton"), QStringLiteral("Use as input"), this,
                       &HtmlEntityUI::SwapButton_Pressed, this);
  layout->Place(mSwapButton, QRect(100, 712, 150, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  layout->Place(mStatusLabel, QRect(262, 714, 470, 20), kLeftRightBottom);

  Guarded::Connect(mModeMenu, &SegmentedButton::Pressed, this, &HtmlEntityUI::ModeMenu_Pressed);
  Guarded::Connect(mStyleMenu, &QComboBox::currentIndexChanged, this, &HtmlEntityUI::StyleMenu_SelectionChanged);
  Guarded::Connect(mInputArea, &QPlainTextEdit::textChanged, this, &HtmlEntityUI::InputArea_TextChanged);

  TabOrder({mSelectFileButton, mClipboardButton, mSampleButton, mClearButton, mStyleMenu, mInputArea, mOutputArea,
            mCopyButton, mSwapButton});
}

void HtmlEntityUI::Opening() {
  PrimaryInput = mInputArea;
  AcceptFileDrops(mInputArea);
  mInputArea->setFont(Fonts::Named(MonospaceFontName(), 13));
  mOutputArea->setFont(Fonts::Named(MonospaceFontName(), 13));
  {
    // The rows are in place before the menu may announce a choice.
    const QSignalBlocker quiet(mStyleMenu);
    mStyleMenu->addItems({QStringLiteral("Special characters only (amp, lt, gt, quotes)"),
                          QStringLiteral("Non-ASCII as names (e.g. eacute)"),
                          QStringLiteral("Non-ASCII as decimal numbers"), QStringLiteral("Non-ASCII as hex numbers")});
    mStyleMenu->setCurrentIndex(0);
  }
  UpdateControls();
  Convert();
}

void HtmlEntityUI::SelectFileButton_Pressed() { OpenTextFile(); }

void HtmlEntityUI::ClipboardButton_Pressed() { PasteInput(); }

void HtmlEntityUI::SampleButton_Pressed() { LoadSample(); }

void HtmlEntityUI::ClearButton_Pressed() { ClearInput(); }

void HtmlEntityUI::ModeMenu_Pressed() {
  UpdateControls();
  Convert();
}

void HtmlEntityUI::StyleMenu_SelectionChanged() { Convert(); }

void HtmlEntityUI::InputArea_TextChanged() { Convert(); }

void HtmlEntityUI::CopyButton_Pressed() {
  QApplication::clipboard()->setText(ExactText::Get(mOutputArea));
  SetStatus(QStringLiteral("Copied."), false);
}

void HtmlEntityUI::SwapButton_Pressed() {
  const QString output = ExactText::Get(mOutputArea);
  mModeMenu->SetSelectedSegment(mModeMenu->SelectedSegment() == Encode ? Decode : Encode);
  ExactText::Set(mInputArea, output);
  UpdateControls();
  Convert();
}

void HtmlEntityUI::ClearRequested() {
  ExactText::Set(mInputArea, QString());
  Convert();
}

void HtmlEntityUI::FileError(const QString& message) { SetStatus(message, true); }

void HtmlEntityUI::FileLoaded(const QString& text, const QString&) {
  ExactText::Set(mInputArea, text);
  Convert();
}

QString HtmlEntityUI::SampleRequested() {
  return QString::fromUtf8(
      "<p class=\"note\">Caf\xC3\xA9 & cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e costs \xE2\x82\xAC" "5 \xE2\x80\x94 "
      "\xC2\xA9 2026</p>");
}

void HtmlEntityUI::TextReceived(const QString& text) {
  ExactText::Set(mInputArea, text);
  mModeMenu->SetSelectedSegment(HtmlEntities::LooksEncoded(text) ? Decode : Encode);
  UpdateControls();
  Convert();
}

void HtmlEntityUI::Convert() {
  const QString input = ExactText::Get(mInputArea);
  const QString output = mModeMenu->SelectedSegment() == Encode
                             ? HtmlEntities::Encode(input, mStyleMenu->currentIndex())
                             : HtmlEntities::Decode(input);
  ExactText::Set(mOutputArea, output);
  if (input.isEmpty()) {
    SetStatus(QStringLiteral("Type or paste some text."), false);
  } else {
    const QString pattern = QStringLiteral("#,0");
    SetStatus(NumberFormat::Format(CodePoints::Count(input), pattern) + QStringLiteral(" characters in, ") +
                  NumberFormat::Format(CodePoints::Count(output), pattern) + QStringLiteral(" out."),
              false);
  }
}

void HtmlEntityUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }

void HtmlEntityUI::UpdateControls() { mStyleMenu->setVisible(mModeMenu->SelectedSegment() == Encode); }
