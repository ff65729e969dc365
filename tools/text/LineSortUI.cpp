#include "tools/text/LineSortUI.h"

#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/PlainEditor.h"
#include "app/widgets/PlainEditorLoad.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "editor/model/PreparedText.h"
#include "platform/Guarded.h"
#include "platform/LatestWork.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

#include <optional>

using namespace Anchors;
using namespace FormControls;

namespace {

// No horizontal bar, a vertical one always; Tab leaves the area.
const PlainEditor::Options kInput{
    .horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAlwaysOn, .tabChangesFocus = true};
const PlainEditor::Options kOutput{
    .readOnly = true, .horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAlwaysOn, .tabChangesFocus = true};

const QString kSample = QStringLiteral("pear\napple\nbanana\nApple\ncherry\nbanana\n\n10\n9\npear");

}  // namespace

LineSortUI::LineSortUI(DrawMaker makeDraw, QWidget* parent)
    : InputCardView(parent), mMakeDraw(std::move(makeDraw)), mWork(new LatestWork(this)) {
  setObjectName(QStringLiteral("LineSortUI"));
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  // Clipboard, Sample and Clear at the card's top left; the options beside
  // and under them lie on the card too, in its own coordinates.
  AnchorLayout* card = PlaceInputCard(layout, 72, false);
  QWidget* onCard = InputCardView::Card1;

  auto check = [&](const char* name, const QString& caption, void (LineSortUI::*handler)(), QRect rect) {
    QCheckBox* made = Check(QString::fromLatin1(name), caption, false, onCard);
    card->Place(made, rect.translated(-4, -4), kLeftTop);
    Guarded::Connect(made, &QCheckBox::toggled, this, handler);
    return made;
  };
  mDedupeCheck =
      check("DedupeCheck", QStringLiteral("Dedupe"), &LineSortUI::DedupeCheck_ValueChanged, QRect(284, 12, 80, 20));
  mIgnoreCaseCheck = check("IgnoreCaseCheck", QStringLiteral("Ignore case"), &LineSortUI::IgnoreCaseCheck_ValueChanged,
                           QRect(372, 12, 100, 20));
  mTrimCheck = check("TrimCheck", QStringLiteral("Trim"), &LineSortUI::TrimCheck_ValueChanged, QRect(480, 12, 62, 20));
  mBlankCheck =
      check("BlankCheck", QStringLiteral("Drop blanks"), &LineSortUI::BlankCheck_ValueChanged, QRect(548, 12, 110, 20));

  mSortMenu = new SegmentedButton(onCard);
  mSortMenu->setObjectName(QStringLiteral("SortMenu"));
  const char* captions[] = {"None", "A-Z", "Z-A", "Length", "Numeric", "Reverse", "Shuffle"};
  for (int k = 0; k < 7; ++k) mSortMenu->AddSegment(QString::fromLatin1(captions[k]), k == 1);
  mSortMenu->SetTabStop(false);
  card->Place(mSortMenu, QRect(8, 42, 504, 24), kLeftTop);
  Guarded::Connect(mSortMenu, &SegmentedButton::Pressed, this, &LineSortUI::SortMenu_Pressed);

  mInputLabel = Label(QStringLiteral("InputLabel"), QStringLiteral("Input"), LabelColors::Panel, this);
  layout->Place(mInputLabel, QRect(12, 80, 300, 20), kLeftTop);
  mInputArea = PlainEditor::Make(QStringLiteral("InputArea"), kInput, this);
  layout->Place(mInputArea, QRect(12, 100, 720, 220), kLeftTopRight);
  // The editor runs its event handlers under its own guard.
  mInputArea->Events.TextChanged = [this] { InputArea_TextChanged(); };
  mInputLoad = new PlainEditorLoad(mInputArea);
  mOutputLabel = Label(QStringLiteral("OutputLabel"), QStringLiteral("Output"), LabelColors::Panel, this);
  layout->Place(mOutputLabel, QRect(12, 332, 300, 20), kLeftTop);
  mOutputArea = PlainEditor::Make(QStringLiteral("OutputArea"), kOutput, this);
  layout->Place(mOutputArea, QRect(12, 352, 720, 344), kAll);
  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this, &LineSortUI::CopyButton_Pressed, this);
  layout->Place(mCopyButton, QRect(12, 712, 80, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  layout->Place(mStatusLabel, QRect(100, 714, 630, 20), kLeftBottom);

  TabOrder({ClipboardButton(), SampleButton(), ClearButton(), mDedupeCheck, mIgnoreCaseCheck, mTrimCheck, mBlankCheck,
            mInputArea, mOutputArea, mCopyButton});
}

void LineSortUI::Opening() {
  PrimaryInput = mInputArea;
  PlainEditor::SetFont(mInputArea, MonospaceFontName(), 13);
  PlainEditor::SetFont(mOutputArea, MonospaceFontName(), 13);
  Process();
}

void LineSortUI::DedupeCheck_ValueChanged() { Process(); }

void LineSortUI::IgnoreCaseCheck_ValueChanged() { Process(); }

void LineSortUI::TrimCheck_ValueChanged() { Process(); }

void LineSortUI::BlankCheck_ValueChanged() { Process(); }

void LineSortUI::SortMenu_Pressed(int) { Process(); }

void LineSortUI::InputArea_TextChanged() {
  if (mSettingInput) return;
  mInputKnown = false;
  Process();
}

void LineSortUI::CopyButton_Pressed() { QApplication::clipboard()->setText(mOutputArea->Text()); }

void LineSortUI::ClearRequested() { SetInput(QString()); }

QString LineSortUI::SampleRequested() { return kSample; }

void LineSortUI::TextReceived(const QString& text) { SetInput(text); }

void LineSortUI::SetInput(const QString& text) {
  // The editor holds exactly the text it was given: reading a million lines
  // back out of it would only copy them again.
  mInputText = text;
  mInputKnown = true;
  // A big text is sorted on one worker while another makes its characters
  // and a million line records ready for the input area, so the window
  // never waits for either.
  mInputLoad->Put(text, BackgroundFrom, mSettingInput);
  ProcessText(text);
}

void LineSortUI::Process() {
  // An option changed on an input that did not: the text is at hand.
  if (!mInputKnown) {
    mInputText = mInputArea->Text();
    mInputKnown = true;
  }
  ProcessText(mInputText);
}

void LineSortUI::ProcessText(const QString& input) {
  const LineSorting::Options options{.trim = mTrimCheck->isChecked(),
                                     .dropBlanks = mBlankCheck->isChecked(),
                                     .dedupe = mDedupeCheck->isChecked(),
                                     .ignoreCase = mIgnoreCaseCheck->isChecked(),
                                     .order = mSortMenu->SelectedSegment()};
  LineSorting::Draw draw =
      options.order == static_cast<int>(LineSorting::Order::Shuffle) ? mMakeDraw() : LineSorting::Draw();
  // The run takes the text and its own generator; nothing it reads changes
  // under it.
  auto process = [input, options, draw = std::move(draw)] { return LineSorting::Process(input, options, draw); };
  if (input.size() < BackgroundFrom) {
    // Whatever still runs was for an older input or older options.
    mWork->Cancel();
    ShowResult(process());
    return;
  }
  // Away from this thread the output's lines are made ready for the editor
  // too (taking a million of them in is then a swap), unless the output
  // editor would load it faster in place.
  struct Sorted {
    LineSorting::Result result;
    std::optional<DerizeVizo::PreparedText> ready;
  };
  const std::optional<qint64> tabWidth = mOutputArea->PreparationTabWidth();
  mWork->Run(
      [process = std::move(process), tabWidth] {
        Sorted sorted{process(), std::nullopt};
        // The output moves into the preparation, which lets go of it once
        // the characters are stored.
        if (tabWidth) sorted.ready.emplace(std::move(sorted.result.output), *tabWidth);
        return sorted;
      },
      [this](Sorted& sorted) { ShowResult(sorted.result, sorted.ready ? &*sorted.ready : nullptr); });
}

void LineSortUI::ShowResult(const LineSorting::Result& result, DerizeVizo::PreparedText* ready) {
  mOutputArea->SetText(ready, result.output);
  SetStatus(result.status, false);
}

void LineSortUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }
