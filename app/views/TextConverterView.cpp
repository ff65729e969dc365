/*
 * Shows an input area above an output area and converts again whenever the text or the mode
 * changes. SetInput only replaces the text, so its callers follow it with Convert. ShowConversion
 * takes the conversion as a function and applies it to InputText: a short input is converted on
 * the spot, a longer one through mWork, and both ways end in ShowResult. InputText hides whether a
 * long text has reached the input area yet, so a conversion can start before it has.
 */
#include "app/views/TextConverterView.h"

#include "base/CodePoints.h"
#include "platform/Guarded.h"
#include "base/NumberFormat.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/PlainEditor.h"
#include "app/widgets/PlainEditorLoad.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "editor/model/PreparedText.h"
#include "platform/LatestWork.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <optional>

using namespace FormControls;
using namespace Anchors;

TextConverterView::TextConverterView(QWidget* parent, const QString& forward, const QString& backward, int modeWidth,
                                     QRect styleRect)
    : ToolView(parent), mWork(new LatestWork(this)) {
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  mLayout = new AnchorLayout(this, QSize(744, 776));

  mCard1 = Card(QStringLiteral("Card1"), this);
  mLayout->Place(mCard1, QRect(4, 4, 736, 76), kLeftTopRight);
  mSelectFileButton = Button(QStringLiteral("SelectFileButton"), QStringLiteral("Open File\u2026"), this,
                             &TextConverterView::SelectFileButton_Pressed, this);
  mLayout->Place(mSelectFileButton, QRect(12, 12, 100, 20), kLeftTop);
  mClipboardButton = Button(QStringLiteral("ClipboardButton"), QStringLiteral("Clipboard"), this,
                            &TextConverterView::ClipboardButton_Pressed, this);
  mLayout->Place(mClipboardButton, QRect(120, 12, 90, 20), kLeftTop);
  mSampleButton = Button(QStringLiteral("SampleButton"), QStringLiteral("Sample"), this,
                         &TextConverterView::SampleButton_Pressed, this);
  mLayout->Place(mSampleButton, QRect(218, 12, 80, 20), kLeftTop);
  mClearButton = Button(QStringLiteral("ClearButton"), QStringLiteral("Clear"), this,
                        &TextConverterView::ClearButton_Pressed, this);
  mLayout->Place(mClearButton, QRect(306, 12, 70, 20), kLeftTop);

  // The control is a sibling of the card, not its child, so its rectangle is in the view's
  // coordinates. It has to be made after the card, since Qt stacks later siblings on top.
  mModeMenu = new SegmentedButton(this);
  mModeMenu->setObjectName(QStringLiteral("ModeMenu"));
  mModeMenu->AddSegment(forward, true);
  mModeMenu->AddSegment(backward);
  mModeMenu->SetTabStop(false);
  mLayout->Place(mModeMenu, QRect(12, 46, modeWidth, 24), kLeftTop);
  // The menu gets no items and no handler in this constructor.
  mStyleMenu = new QComboBox(this);
  mStyleMenu->setObjectName(QStringLiteral("StyleMenu"));
  mLayout->Place(mStyleMenu, styleRect, kLeftTop);

  mInputLabel = Label(QStringLiteral("InputLabel"), QStringLiteral("Input"), LabelColors::Panel, this);
  mLayout->Place(mInputLabel, QRect(12, 88, 300, 20), kLeftTop);
  mInputArea = PlainEditor::Make(QStringLiteral("InputArea"), {}, this);
  mLayout->Place(mInputArea, QRect(12, 108, 720, 236), kLeftTopRight);
  // InputText and SetInput use the loader without a null check, so it is made here, before the
  // change handler below is installed.
  mInputLoad = new PlainEditorLoad(mInputArea);
  mOutputLabel = Label(QStringLiteral("OutputLabel"), QStringLiteral("Output"), LabelColors::Panel, this);
  mLayout->Place(mOutputLabel, QRect(12, 356, 300, 20), kLeftTop);
  mOutputArea = PlainEditor::Make(QStringLiteral("OutputArea"), {.readOnly = true}, this);
  // The area ends at y 696 (376 + 320), 16 pixels above the bottom row. It is anchored on all
  // sides and takes up extra height, while the input area keeps its 236.
  mLayout->Place(mOutputArea, QRect(12, 376, 720, 320), kAll);

  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this, &TextConverterView::CopyButton_Pressed, this);
  mLayout->Place(mCopyButton, QRect(12, 712, 80, 20), kLeftBottom);
  mSwapButton = Button(QStringLiteral("SwapButton"), QStringLiteral("Use as input"), this,
                       &TextConverterView::SwapButton_Pressed, this);
  mLayout->Place(mSwapButton, QRect(100, 712, 150, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  mLayout->Place(mStatusLabel, QRect(262, 714, 470, 20), kLeftRightBottom);

  Guarded::Connect(mModeMenu, &SegmentedButton::Pressed, this, &TextConverterView::ModeMenu_Pressed);
  // The editor runs its event handlers under its own guard.
  mInputArea->Events.TextChanged = [this] {
    // Whoever calls SetInput runs Convert as well, so converting on the change made by the loader
    // would repeat the work for the same text.
    if (!mSettingInput) InputArea_TextChanged();
  };
}

void TextConverterView::SetUpAreas() {
  PrimaryInput = mInputArea;
  AcceptFileDrops(mInputArea);
  PlainEditor::SetFont(mInputArea, MonospaceFontName(), 13);
  PlainEditor::SetFont(mOutputArea, MonospaceFontName(), 13);
}

namespace {

// The status under a conversion: both texts' sizes in characters.
QString Counts(const QString& input, const QString& output) {
  // An empty input gets a prompt instead of two counts.
  if (input.isEmpty()) return QStringLiteral("Type or paste some text.");
  const QString pattern = QStringLiteral("#,0");
  // Code points are counted, not QString units, so a character stored as a surrogate pair adds one
  // to the count although size() adds two.
  return NumberFormat::Format(CodePoints::Count(input), pattern) + QStringLiteral(" characters in, ") +
         NumberFormat::Format(CodePoints::Count(output), pattern) + QStringLiteral(" out.");
}

}  // namespace

// A long input makes the conversion run on a worker thread, so the function must not touch widgets
// or the view; it should carry the chosen options by value and take the text from its argument.
// The limit is in UTF-16 units, and an input of exactly BackgroundFrom already goes to the worker.
void TextConverterView::ShowConversion(Conversion conversion) {
  const QString input = InputText();
  if (input.size() < BackgroundFrom) {
    // Whatever still runs was for an older input or older choices.
    mWork->Cancel();
    const QString output = conversion(input);
    ShowResult(output, Counts(input, output));
    return;
  }
  // Away from this thread the output's lines are made ready for the output
  // area too, unless the area would load it faster in place.
  struct Converted {
    QString output;
    QString status;
    std::optional<DerizeVizo::PreparedText> ready;
  };
  // Asked here because widgets may be used only on the user-interface thread. An empty value means
  // that the output goes to the area as a plain string.
  const std::optional<qint64> tabWidth = mOutputArea->PreparationTabWidth();
  // The first function owns copies of all it needs and does not capture `this`, so edits made
  // meanwhile cannot change the text it reads. The second one uses the view and does no
  // converting.
  mWork->Run(
      [input, conversion = std::move(conversion), tabWidth] {
        Converted converted;
        converted.output = conversion(input);
        // The counts are taken before the output is moved into the prepared text below, after
        // which the string can no longer be relied on.
        converted.status = Counts(input, converted.output);
        // The area's store holds the output from here on: no second copy
        // stays beside the line records the preparation goes on to make.
        if (tabWidth) converted.ready.emplace(std::move(converted.output), *tabWidth);
        return converted;
      },
      [this](Converted& converted) {
        // With a prepared text the string has been moved from, and the pointer supplies the
        // content; without one the pointer is null and the string is shown.
        ShowResult(converted.output, converted.status, converted.ready ? &*converted.ready : nullptr);
      });
}

void TextConverterView::ShowResult(const QString& output, const QString& status, DerizeVizo::PreparedText* ready) {
  mOutputArea->SetText(ready, output);
  SetStatus(status, false);
}

void TextConverterView::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }

QString TextConverterView::InputText() const {
  // Until a long text is in place, the area does not yet hold it, so reading the area would
  // convert the wrong input.
  return mInputLoad->Pending() ? mInputLoad->PendingText() : mInputArea->Text();
}

void TextConverterView::SetInput(const QString& text) {
  // A big text is made ready for the input area on a worker thread, while
  // the caller's conversion reads it from InputText on another.
  mInputLoad->Put(text, BackgroundFrom, mSettingInput);
}

void TextConverterView::SelectFileButton_Pressed() { OpenTextFile(); }

void TextConverterView::ClipboardButton_Pressed() { PasteInput(); }

void TextConverterView::SampleButton_Pressed() { LoadSample(); }

void TextConverterView::ClearButton_Pressed() { ClearInput(); }

void TextConverterView::ModeMenu_Pressed() {
  UpdateControls();
  Convert();
}

// There is no typing pause here: each edit asks for a conversion at once.
void TextConverterView::InputArea_TextChanged() { Convert(); }

void TextConverterView::CopyButton_Pressed() {
  QApplication::clipboard()->setText(mOutputArea->Text());
  SetStatus(QStringLiteral("Copied."), false);
}

void TextConverterView::SwapButton_Pressed() {
  // The output is read first, because the conversion at the end replaces it. Convert comes last,
  // when both the mode and the input are in place: from segment 0 the mode turns to 1 and the
  // former output is converted backward, and from segment 1 it goes the other way.
  const QString output = mOutputArea->Text();
  mModeMenu->SetSelectedSegment(mModeMenu->SelectedSegment() == 0 ? 1 : 0);
  SetInput(output);
  UpdateControls();
  Convert();
}

void TextConverterView::ClearRequested() {
  SetInput(QString());
  Convert();
}

// Only the status line changes; the input and the output stay as they were.
void TextConverterView::FileError(const QString& message) { SetStatus(message, true); }

void TextConverterView::FileLoaded(const QString& text, const QString&) {
  // Convert can follow directly even for a long file, since InputText returns the pending text
  // until the area has it.
  SetInput(text);
  Convert();
}
