#include "tools/text/LineSortUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Anchors;
using namespace FormControls;

namespace {

const AreaOptions kAreas{.colors = TextColors::Paper,
                         .horizontal = Qt::ScrollBarAlwaysOff,
                         .vertical = Qt::ScrollBarAlwaysOn,
                         .tabChangesFocus = true};

const QString kSample = QStringLiteral("pear\napple\nbanana\nApple\ncherry\nbanana\n\n10\n9\npear");

}  // namespace

LineSortUI::LineSortUI(DrawMaker makeDraw, QWidget* parent) : ToolView(parent), mMakeDraw(std::move(makeDraw)) {
  setObjectName(QStringLiteral("LineSortUI"));
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  mCard1 = Card(QStringLiteral("Card1"), this);
  layout->Place(mCard1, QRect(4, 4, 736, 72), kLeftTopRight);
  mClipboardButton = Button(QStringLiteral("ClipboardButton"), QStringLiteral("Clipboard"), this,
                            &LineSortUI::ClipboardButton_Pressed, this);
  layout->Place(mClipboardButton, QRect(12, 12, 90, 20), kLeftTop);
  mSampleButton =
      Button(QStringLiteral("SampleButton"), QStringLiteral("Sample"), this, &LineSortUI::SampleButton_Pressed, this);
  layout->Place(mSampleButton, QRect(110, 12, 80, 20), kLeftTop);
  mClearButton =
      Button(QStringLiteral("ClearButton"), QStringLiteral("Clear"), this, &LineSortUI::ClearButton_Pressed, this);
  layout->Place(mClearButton, QRect(198, 12, 70, 20), kLeftTop);

  auto check = [&](const char* name, const QString& caption, void (LineSortUI::*handler)(), QRect rect) {
    QCheckBox* made = Check(QString::fromLatin1(name), caption, false, this);
    layout->Place(made, rect, kLeftTop);
    Guarded::Connect(made, &QCheckBox::toggled, this, handler);
    return made;
  };
  mDedupeCheck = check("DedupeCheck", QStringLiteral("Dedupe"), &LineSortUI::DedupeCheck_ValueChanged,
                       QRect(284, 12, 80, 20));
  mIgnoreCaseCheck = check("IgnoreCaseCheck", QStringLiteral("Ignore case"), &LineSortUI::IgnoreCaseCheck_ValueChanged,
                           QRect(372, 12, 100, 20));
  mTrimCheck = check("TrimCheck", QStringLiteral("Trim"), &LineSortUI::TrimCheck_ValueChanged, QRect(480, 12, 62, 20));
  mBlankCheck = check("BlankCheck", QStringLiteral("Drop blanks"), &LineSortUI::BlankCheck_ValueChanged,
                      QRect(548, 12, 110, 20));

  mSortMenu = new SegmentedButton(this);
  mSortMenu->setObjectName(QStringLiteral("SortMenu"));
  const char* captions[] = {"None", "A-Z", "Z-A", "Length", "Numeric", "Reverse", "Shuffle"};
  for (int k = 0; k < 7; ++k) mSortMenu->AddSegment(QString::fromLatin1(captions[k]), k == 1);
  mSortMenu->SetTabStop(false);
  layout->Place(mSortMenu, QRect(12, 46, 504, 24), kLeftTop);
  Guarded::Connect(mSortMenu, &SegmentedButton::Pressed, this, &LineSortUI::SortMenu_Pressed);

  mInputLabel = Label(QStringLiteral("InputLabel"), QStringLiteral("Input"), LabelColors::Panel, this);
  layout->Place(mInputLabel, QRect(12, 80, 300, 20), kLeftTop);
  mInputArea = TextArea(QStringLiteral("InputArea"), false, kAreas, this);
  layout->Place(mInputArea, QRect(12, 100, 720, 220), kLeftTopRight);
  Guarded::Connect(mInputArea, &QPlainTextEdit::textChanged, this, &LineSortUI::InputArea_TextChanged);
  mOutputLabel = Label(QStringLiteral("OutputLabel"), QStringLiteral("Output"), LabelColors::Panel, this);
  layout->Place(mOutputLabel, QRect(12, 332, 300, 20), kLeftTop);
  mOutputArea = TextArea(QStringLiteral("OutputArea"), true, kAreas, this);
  layout->Place(mOutputArea, QRect(12, 352, 720, 344), kAll);
  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this, &LineSortUI::CopyButton_Pressed, this);
  layout->Place(mCopyButton, QRect(12, 712, 80, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  layout->Place(mStatusLabel, QRect(100, 714, 630, 20), kLeftBottom);

  TabOrder({mClipboardButton, mSampleButton, mClearButton, mDedupeCheck, mIgnoreCaseCheck, mTrimCheck, mBlankCheck,
            mInputArea, mOutputArea, mCopyButton});
}

void LineSortUI::Opening() {
  PrimaryInput = mInputArea;
  mInputArea->setFont(Fonts::Named(MonospaceFontName(), 13));
  mOutputArea->setFont(Fonts::Named(MonospaceFontName(), 13));
  Process();
}

void LineSortUI::ClipboardButton_Pressed() { PasteInput(); }

void LineSortUI::SampleButton_Pressed() { LoadSample(); }

void LineSortUI::ClearButton_Pressed() { ClearInput(); }

void LineSortUI::DedupeCheck_ValueChanged() { Process(); }

void LineSortUI::IgnoreCaseCheck_ValueChanged() { Process(); }

void LineSortUI::TrimCheck_ValueChanged() { Process(); }

void LineSortUI::BlankCheck_ValueChanged() { Process(); }

void LineSortUI::SortMenu_Pressed(int) { Process(); }

void LineSortUI::InputArea_TextChanged() { Process(); }

void LineSortUI::CopyButton_Pressed() { QApplication::clipboard()->setText(ExactText::Get(mOutputArea)); }

void LineSortUI::ClearRequested() {
  ExactText::Set(mInputArea, QString());
  Process();
}

QString LineSortUI::SampleRequested() { return kSample; }

void LineSortUI::TextReceived(const QString& text) {
  ExactText::Set(mInputArea, text);
  Process();
}

void LineSortUI::Process() {
  const LineSorting::Options options{.trim = mTrimCheck->isChecked(),
                                     .dropBlanks = mBlankCheck->isChecked(),
                                     .dedupe = mDedupeCheck->isChecked(),
                                     .ignoreCase = mIgnoreCaseCheck->isChecked(),
                                     .order = mSortMenu->SelectedSegment()};
  const LineSorting::Draw draw =
      options.order == static_cast<int>(LineSorting::Order::Shuffle) ? mMakeDraw() : LineSorting::Draw();
  const LineSorting::Result result = LineSorting::Process(ExactText::Get(mInputArea), options, draw);
  ExactText::Set(mOutputArea, result.output);
  SetStatus(result.status, false);
}

void LineSortUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }
