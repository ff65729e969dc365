#include "tools/escaping/BackslashEscapeUI.h"

#include "app/CodePoints.h"
#include "app/ExactText.h"
#include "app/Fonts.h"
#include "app/Guarded.h"
#include "app/NumberFormat.h"
#include "app/Settings.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "tools/escaping/BackslashEscape.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

using namespace FormControls;
using namespace Anchors;

namespace {

enum Mode { Escape = 0, Unescape = 1 };

const QString kSettingKey = QStringLiteral("escapeStyle");

const AreaOptions kAreas{.colors = TextColors::Paper, .wrap = QPlainTextEdit::NoWrap};

}  // namespace

BackslashEscapeUI::BackslashEscapeUI(QWidget* parent) : ToolView(parent) {
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  mCard1 = Card(QStringLiteral("Card1"), this);
  layout->Place(mCard1, QRect(4, 4, 736, 76), kLeftTopRight);
  mSelectFileButton = Button(QStringLiteral("SelectFileButton"), QStringLiteral("Open File\u2026"), this,
                             &BackslashEscapeUI::SelectFileButton_Pressed, this);
  layout->Place(mSelectFileButton, QRect(12, 12, 100, 20), kLeftTop);
  mClipboardButton = Button(QStringLiteral("ClipboardButton"), QStringLiteral("Clipboard"), this,
                            &BackslashEscapeUI::ClipboardButton_Pressed, this);
  layout->Place(mClipboardButton, QRect(120, 12, 90, 20), kLeftTop);
  mSampleButton = Button(QStringLiteral("SampleButton"), QStringLiteral("Sample"), this,
                         &BackslashEscapeUI::SampleButton_Pressed, this);
  layout->Place(mSampleButton, QRect(218, 12, 80, 20), kLeftTop);
  mClearButton = Button(QStringLiteral("ClearButton"), QStringLiteral("Clear"), this,
                        &BackslashEscapeUI::ClearButton_Pressed, this);
  layout->Place(mClearButton, QRect(306, 12, 70, 20), kLeftTop);

  mModeMenu = new SegmentedButton(this);
  mModeMenu->setObjectName(QStringLiteral("ModeMenu"));
  mModeMenu->AddSegment(QStringLiteral("Escape"), true);
  mModeMenu->AddSegment(QStringLiteral("Unescape"));
  mModeMenu->SetTabStop(false);
  layout->Place(mModeMenu, QRect(12, 46, 170, 24), kLeftTop);
  mStyleMenu = new QComboBox(this);
  mStyleMenu->setObjectName(QStringLiteral("StyleMenu"));
  layout->Place(mStyleMenu, QRect(194, 45, 230, 22), kLeftTop);
  mNonAsciiCheck = Check(QStringLiteral("NonAsciiCheck"), QStringLiteral("Escape non-ASCII"), false, this);
  layout->Place(mNonAsciiCheck, QRect(436, 47, 140, 20), kLeftTop);
  mWrapCheck = Check(QStringLiteral("WrapCheck"), QStringLiteral("Add quotes"), false, this);
  layout->Place(mWrapCheck, QRect(584, 47, 140, 20), kLeftTop);

  mInputLabel = Label(QStringLiteral("InputLabel"), QStringLiteral("Input"), LabelColors::Panel, this);
  layout->Place(mInputLabel, QRect(12, 88, 300, 20), kLeftTop);
  mInputArea = TextArea(QStringLiteral("InputArea"), false, kAreas, this);
  layout->Place(mInputArea, QRect(12, 108, 720, 236), kLeftTopRight);
  mOutputLabel = Label(QStringLiteral("OutputLabel"), QStringLiteral("Output"), LabelColors::Panel, this);
  layout->Place(mOutputLabel, QRect(12, 356, 300, 20), kLeftTop);
  mOutputArea = TextArea(QStringLiteral("OutputArea"), true, kAreas, this);
  layout->Place(mOutputArea, QRect(12, 376, 720, 320), kAll);

  mCopyButton = Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this,
                       &BackslashEscapeUI::CopyButton_Pressed, this);
  layout->Place(mCopyButton, QRect(12, 712, 80, 20), kLeftBottom);
  mSwapButton = Button(QStringLiteral("SwapButton"), QStringLiteral("Use as input"), this,
                       &BackslashEscapeUI::SwapButton_Pressed, this);
  layout->Place(mSwapButton, QRect(100, 712, 150, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  layout->Place(mStatusLabel, QRect(262, 714, 470, 20), kLeftRightBottom);

  Guarded::Connect(mModeMenu, &SegmentedButton::Pressed, this, &BackslashEscapeUI::ModeMenu_Pressed);
  Guarded::Connect(mStyleMenu, &QComboBox::currentIndexChanged, this, &BackslashEscapeUI::StyleMenu_SelectionChanged);
  Guarded::Connect(mNonAsciiCheck, &QCheckBox::toggled, this, &BackslashEscapeUI::NonAsciiCheck_ValueChanged);
  Guarded::Connect(mWrapCheck, &QCheckBox::toggled, this, &BackslashEscapeUI::WrapCheck_ValueChanged);
  Guarded::Connect(mInputArea, &QPlainTextEdit::textChanged, this, &BackslashEscapeUI::InputArea_TextChanged);

  TabOrder({mSelectFileButton, mClipboardButton, mSampleButton, mClearButton, mStyleMenu, mNonAsciiCheck, mWrapCheck,
            mInputArea, mOutputArea, mCopyButton, mSwapButton});
}

void BackslashEscapeUI::Opening() {
  PrimaryInput = mInputArea;
  AcceptFileDrops(mInputArea);
  mInputArea->setFont(Fonts::Named(MonospaceFontName(), 13));
  mOutputArea->setFont(Fonts::Named(MonospaceFontName(), 13));
  {
    // The menu would announce its first row as a choice and store it.
    const QSignalBlocker quiet(mStyleMenu);
    mStyleMenu->addItems(BackslashEscape::StyleNames());
    const qint64 stored = Settings::GetInteger(kSettingKey, 0);
    mStyleMenu->setCurrentIndex(static_cast<int>(std::max<qint64>(0, std::min<qint64>(5, stored))));
  }
  UpdateControls();
  Convert();
}

void BackslashEscapeUI::SelectFileButton_Pressed() { OpenTextFile(); }

void BackslashEscapeUI::ClipboardButton_Pressed() { PasteInput(); }

void BackslashEscapeUI::SampleButton_Pressed() { LoadSample(); }

void BackslashEscapeUI::ClearButton_Pressed() { ClearInput(); }

void BackslashEscapeUI::ModeMenu_Pressed() {
  UpdateControls();
  Convert();
}

void BackslashEscapeUI::StyleMenu_SelectionChanged() {
  Settings::SetInteger(kSettingKey, mStyleMenu->currentIndex());
  Settings::Save();
  UpdateControls();
  Convert();
}

void BackslashEscapeUI::NonAsciiCheck_ValueChanged() { Convert(); }

void BackslashEscapeUI::WrapCheck_ValueChanged() { Convert(); }

void BackslashEscapeUI::InputArea_TextChanged() { Convert(); }

void BackslashEscapeUI::CopyButton_Pressed() {
  QApplication::clipboard()->setText(ExactText::Get(mOutputArea));
  SetStatus(QStringLiteral("Copied."), false);
}

void BackslashEscapeUI::SwapButton_Pressed() {
  const QString output = ExactText::Get(mOutputArea);
  mModeMenu->SetSelectedSegment(mModeMenu->SelectedSegment() == Escape ? Unescape : Escape);
  ExactText::Set(mInputArea, output);
  UpdateControls();
  Convert();
}

void BackslashEscapeUI::ClearRequested() {
  ExactText::Set(mInputArea, QString());
  Convert();
}

void BackslashEscapeUI::FileError(const QString& message) { SetStatus(message, true); }

void BackslashEscapeUI::FileLoaded(const QString& text, const QString&) {
  ExactText::Set(mInputArea, text);
  Convert();
}

QString BackslashEscapeUI::SampleRequested() {
  mModeMenu->SetSelectedSegment(Escape);
  UpdateControls();
  return QString::fromUtf8("He said \"hi\" and left.\nTab:\tcaf\xC3\xA9 \xF0\x9F\x91\x8B  C:\\temp\\notes.txt");
}

void BackslashEscapeUI::TextReceived(const QString& text) {
  ExactText::Set(mInputArea, text);
  if (BackslashEscape::LooksEscaped(text)) mModeMenu->SetSelectedSegment(Unescape);
  UpdateControls();
  Convert();
}

void BackslashEscapeUI::Convert() {
  const QString input = ExactText::Get(mInputArea);
  const int style = mStyleMenu->currentIndex();
  const QString output = mModeMenu->SelectedSegment() != Escape
                             ? BackslashEscape::Unescape(input, style, mWrapCheck->isChecked())
                             : BackslashEscape::Escape(input, style, mNonAsciiCheck->isChecked(), mWrapCheck->isChecked());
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

void BackslashEscapeUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }

void BackslashEscapeUI::UpdateControls() {
  const bool escaping = mModeMenu->SelectedSegment() == Escape;
  mWrapCheck->setText(escaping ? QStringLiteral("Add quotes") : QStringLiteral("Remove quotes"));
  mNonAsciiCheck->setEnabled(escaping && mStyleMenu->currentIndex() <= 2);
  mWrapCheck->setEnabled(true);
}
