#include "tools/encoding/URLToolsUI.h"

#include "app/ExactText.h"
#include "app/Fonts.h"
#include "app/Guarded.h"
#include "app/PanelColors.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "tools/encoding/URLCoding.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

enum Mode { Encode = 0, Decode = 1 };
constexpr int kFullURL = 1;

const ColorPair kBlack = ColorPair::Single(QColor(0, 0, 0));
const ColorPair kWhite = ColorPair::Single(QColor(255, 255, 255));

QLabel* MakeLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  ApplyColorPair(label, QPalette::WindowText, LabelText());
  return label;
}

QPlainTextEdit* MakeTextArea(bool readOnly, QWidget* parent) {
  auto* area = new QPlainTextEdit(parent);
  area->setReadOnly(readOnly);
  area->setTabChangesFocus(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  ApplyColorPair(area, QPalette::Base, kWhite);
  ApplyColorPair(area, QPalette::Text, kBlack);
  return area;
}

}  // namespace

URLToolsUI::URLToolsUI(QWidget* parent) : ToolView(parent) {
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges leftTopRight = leftTop | Qt::RightEdge;
  const Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;

  mCard1 = new RoundedCard(this);
  mCard1->setObjectName(QStringLiteral("Card1"));
  mCard1->SetFill(PanelFill());
  mCard1->SetBorder(PanelBorder());
  mCard1->SetBorderThickness(1);
  mCard1->SetCornerSize(14);
  layout->Place(mCard1, QRect(4, 4, 736, 72), leftTopRight);

  mClipboardButton = new QPushButton(QStringLiteral("Clipboard"), this);
  mClipboardButton->setObjectName(QStringLiteral("ClipboardButton"));
  layout->Place(mClipboardButton, QRect(12, 12, 90, 20), leftTop);
  Guarded::Connect(mClipboardButton, &QPushButton::clicked, this, &URLToolsUI::ClipboardButton_Pressed);

  mSampleButton = new QPushButton(QStringLiteral("Sample"), this);
  mSampleButton->setObjectName(QStringLiteral("SampleButton"));
  layout->Place(mSampleButton, QRect(110, 12, 80, 20), leftTop);
  Guarded::Connect(mSampleButton, &QPushButton::clicked, this, &URLToolsUI::SampleButton_Pressed);

  mClearButton = new QPushButton(QStringLiteral("Clear"), this);
  mClearButton->setObjectName(QStringLiteral("ClearButton"));
  layout->Place(mClearButton, QRect(198, 12, 70, 20), leftTop);
  Guarded::Connect(mClearButton, &QPushButton::clicked, this, &URLToolsUI::ClearButton_Pressed);

  mModeMenu = new SegmentedButton(this);
  mModeMenu->setObjectName(QStringLiteral("ModeMenu"));
  mModeMenu->AddSegment(QStringLiteral("Encode"), true);
  mModeMenu->AddSegment(QStringLiteral("Decode"));
  mModeMenu->AddSegment(QStringLiteral("Parse"));
  mModeMenu->SetTabStop(false);
  layout->Place(mModeMenu, QRect(12, 46, 220, 24), leftTop);
  Guarded::Connect(mModeMenu, &SegmentedButton::Pressed, this, &URLToolsUI::ModeMenu_Pressed);

  mScopeMenu = new SegmentedButton(this);
  mScopeMenu->setObjectName(QStringLiteral("ScopeMenu"));
  mScopeMenu->AddSegment(QStringLiteral("Component"), true);
  mScopeMenu->AddSegment(QStringLiteral("Full URL"));
  mScopeMenu->SetTabStop(false);
  layout->Place(mScopeMenu, QRect(244, 46, 190, 24), leftTop);
  Guarded::Connect(mScopeMenu, &SegmentedButton::Pressed, this, &URLToolsUI::ScopeMenu_Pressed);

  mPlusCheck = new QCheckBox(QStringLiteral("Treat + as a space when decoding"), this);
  mPlusCheck->setObjectName(QStringLiteral("PlusCheck"));
  layout->Place(mPlusCheck, QRect(446, 47, 285, 20), leftTop);
  Guarded::Connect(mPlusCheck, &QCheckBox::toggled, this, &URLToolsUI::PlusCheck_ValueChanged);

  mInputLabel = MakeLabel(QStringLiteral("Input"), this);
  mInputLabel->setObjectName(QStringLiteral("InputLabel"));
  layout->Place(mInputLabel, QRect(12, 80, 300, 20), leftTop);

  mInputArea = MakeTextArea(false, this);
  mInputArea->setObjectName(QStringLiteral("InputArea"));
  layout->Place(mInputArea, QRect(12, 100, 720, 220), leftTopRight);
  Guarded::Connect(mInputArea, &QPlainTextEdit::textChanged, this, &URLToolsUI::InputArea_TextChanged);

  mOutputLabel = MakeLabel(QStringLiteral("Output"), this);
  mOutputLabel->setObjectName(QStringLiteral("OutputLabel"));
  layout->Place(mOutputLabel, QRect(12, 332, 300, 20), leftTop);

  mOutputArea = MakeTextArea(true, this);
  mOutputArea->setObjectName(QStringLiteral("OutputArea"));
  layout->Place(mOutputArea, QRect(12, 352, 720, 344), leftTopRight | Qt::BottomEdge);

  mCopyButton = new QPushButton(QStringLiteral("Copy"), this);
  mCopyButton->setObjectName(QStringLiteral("CopyButton"));
  layout->Place(mCopyButton, QRect(12, 712, 80, 20), leftBottom);
  Guarded::Connect(mCopyButton, &QPushButton::clicked, this, &URLToolsUI::CopyButton_Pressed);

  mStatusLabel = MakeLabel(QString(), this);
  mStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  layout->Place(mStatusLabel, QRect(100, 714, 630, 20), leftBottom);

  setTabOrder(mClipboardButton, mSampleButton);
  setTabOrder(mSampleButton, mClearButton);
  setTabOrder(mClearButton, mPlusCheck);
  setTabOrder(mPlusCheck, mInputArea);
  setTabOrder(mInputArea, mOutputArea);
  setTabOrder(mOutputArea, mCopyButton);
}

void URLToolsUI::Opening() {
  PrimaryInput = mInputArea;
  mInputArea->setFont(Fonts::Named(MonospaceFontName(), 13));
  mOutputArea->setFont(Fonts::Named(MonospaceFontName(), 13));
  Convert();
}

void URLToolsUI::ClipboardButton_Pressed() { PasteInput(); }

void URLToolsUI::SampleButton_Pressed() { LoadSample(); }

void URLToolsUI::ClearButton_Pressed() { ClearInput(); }

void URLToolsUI::ModeMenu_Pressed(int) { Convert(); }

void URLToolsUI::ScopeMenu_Pressed(int) { Convert(); }

void URLToolsUI::PlusCheck_ValueChanged() { Convert(); }

void URLToolsUI::InputArea_TextChanged() { Convert(); }

void URLToolsUI::CopyButton_Pressed() { QApplication::clipboard()->setText(ExactText::Get(mOutputArea)); }

void URLToolsUI::ClearRequested() {
  ExactText::Set(mInputArea, QString());
  Convert();
}

QString URLToolsUI::SampleRequested() {
  return QStringLiteral("https://user@docs.example.com:8080/a/b%20c?q=mossglint&lang=en#top");
}

void URLToolsUI::TextReceived(const QString& text) {
  ExactText::Set(mInputArea, text);
  const QString t = text.trimmed().toLower();
  if (t.startsWith(QLatin1StringView("http://")) || t.startsWith(QLatin1StringView("https://")) ||
      t.startsWith(QLatin1StringView("ftp://"))) {
    mModeMenu->SetSelectedSegment(2);
  } else if (URLCoding::LooksEncoded(t)) {
    mModeMenu->SetSelectedSegment(Decode);
  } else {
    mModeMenu->SetSelectedSegment(Encode);
  }
  Convert();
}

void URLToolsUI::Convert() {
  // The exact input: a text area would report CR LF as LF, and those bytes
  // must be encoded as they are.
  const QString text = ExactText::Get(mInputArea);
  if (text.isEmpty()) {
    ExactText::Set(mOutputArea, QString());
    SetStatus(QStringLiteral("Enter a URL or some text."), false);
    return;
  }
  const int mode = mModeMenu->SelectedSegment();
  if (mode == Encode) {
    ExactText::Set(mOutputArea, URLCoding::PercentEncode(text, mScopeMenu->SelectedSegment() == kFullURL));
    SetStatus(QStringLiteral("Encoded."), false);
  } else if (mode == Decode) {
    QByteArray decoded;
    const QString message = URLCoding::PercentDecode(text, mPlusCheck->isChecked(), decoded);
    if (!message.isEmpty()) {
      ExactText::Set(mOutputArea, QString());
      SetStatus(message, true);
      return;
    }
    // Bytes that are not valid UTF-8 show as replacement characters.
    ExactText::Set(mOutputArea, QString::fromUtf8(decoded));
    SetStatus(QStringLiteral("Decoded."), false);
  } else {
    ExactText::Set(mOutputArea, URLCoding::ParseURL(text.trimmed()));
    SetStatus(QStringLiteral("Parsed."), false);
  }
}

void URLToolsUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }
