#include "tools/jsontools/JSONFormatterUI.h"

#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "app/MainWindow.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "base/LineEnds.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "editor/model/PreparedText.h"
#include "tools/jsontools/JSONFormatting.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include <optional>

using namespace FormControls;

namespace {

const QString kInitialText =
    QStringLiteral(R"({"Crows":{"players":{"Otto":{"position":"1B"},"Lev":{"position":"2B"}}},)"
                   R"("Pigeons":{"players":{"Hugo":{"position":"1B"},"Nils":{"position":"2B"}}},)"
                   R"("Seagulls":{"players":{"Ivo":{"position":"1B"},"Axel":{"position":"2B"}}}})");

const QString kSampleText =
    QStringLiteral(R"({"name":"Mossglint","version":1.5,"active":true,"owner":null,"tools":["JSON","Base64","Hash"],)"
                   R"("limits":{"max":10,"min":1}})");

// The status line's place in the bottom row, in the view's designed size.
constexpr QRect kStatusBesideButtons(340, 714, 392, 20);
constexpr QRect kStatusAfterGoToError(448, 714, 284, 20);

}  // namespace

JSONFormatterUI::JSONFormatterUI() : mWork(new LatestWork(this)) {
  setFocusPolicy(Qt::NoFocus);
  resize(744, 776);
  auto* layout = new AnchorLayout(this, {744, 776});
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;

  // Open File…, Clipboard, Sample and Clear across the card's top; the
  // clipboard button keeps this view's own name for it, and Clear stands a
  // little further off.
  AnchorLayout* card = PlaceInputCard(
      layout, 72, {.canOpenFiles = true, .clipboardName = QStringLiteral("PasteButton"), .clearGap = 10});
  PasteButton = ClipboardButton;

  ModeMenu = new SegmentedButton(Card1);
  ModeMenu->setObjectName("ModeMenu");
  ModeMenu->AddSegment("2 spaces");
  ModeMenu->AddSegment("4 spaces", true);
  ModeMenu->AddSegment("Tab");
  ModeMenu->AddSegment("Minify");
  ModeMenu->SetTabStop(false);
  card->Place(ModeMenu, {8, 42, 300, 24}, leftTop);
  Guarded::Connect(ModeMenu, &SegmentedButton::Pressed, this, &JSONFormatterUI::ModeMenu_Pressed);

  SortKeysCheck = Check("SortKeysCheck", "Sort keys", false, Card1);
  card->Place(SortKeysCheck, {358, 43, 90, 20}, leftTop);
  Guarded::Connect(SortKeysCheck, &QCheckBox::toggled, this, &JSONFormatterUI::SortKeysCheck_ValueChanged);

  LenientCheck = Check("LenientCheck", "Lenient parsing", false, Card1);
  LenientCheck->setToolTip("Also accept comments (they are removed from the output) and trailing commas");
  card->Place(LenientCheck, {448, 43, 268, 20}, leftTop);
  Guarded::Connect(LenientCheck, &QCheckBox::toggled, this, &JSONFormatterUI::LenientCheck_ValueChanged);

  InputLabel = Label("InputLabel", "Input", LabelColors::Panel, this);
  layout->Place(InputLabel, {12, 80, 300, 20}, leftTop);

  InputArea = new DerizeVizo::Editor(this);
  InputArea->setObjectName("InputArea");
  InputArea->SetText(kInitialText);
  layout->Place(InputArea, {12, 100, 720, 280}, leftTop | Qt::RightEdge);
  // The editor runs its event handlers under its own guard.
  InputArea->Events.TextChanged = [this] { InputArea_TextChanged(); };

  OutputLabel = Label("OutputLabel", "Output", LabelColors::Panel, this);
  layout->Place(OutputLabel, {12, 392, 300, 20}, leftTop);

  OutputArea = new DerizeVizo::Editor(this);
  OutputArea->setObjectName("OutputArea");
  layout->Place(OutputArea, {12, 412, 720, 288}, leftTop | Qt::RightEdge | Qt::BottomEdge);

  CopyButton = ActionButton("CopyButton", "Copy", this, &JSONFormatterUI::CopyButton_Pressed, this);
  layout->Place(CopyButton, {12, 712, 80, 20}, leftBottom);
  SaveButton = ActionButton("SaveButton", "Save\u2026", this, &JSONFormatterUI::SaveButton_Pressed, this);
  layout->Place(SaveButton, {100, 712, 80, 20}, leftBottom);
  OpenInViewerButton =
      ActionButton("OpenInViewerButton", "Open in Viewer", this, &JSONFormatterUI::OpenInViewerButton_Pressed, this);
  layout->Place(OpenInViewerButton, {188, 712, 140, 20}, leftBottom);
  GoToErrorButton =
      ActionButton("GoToErrorButton", "Go to Error", this, &JSONFormatterUI::GoToErrorButton_Pressed, this);
  GoToErrorButton->setToolTip("Move the cursor to the error in the input");
  GoToErrorButton->hide();
  layout->Place(GoToErrorButton, {340, 712, 100, 20}, leftBottom);

  // The status takes the error button's place while the button is hidden,
  // so a summary shows whole in the window's usual width.
  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  layout->Place(StatusLabel, kStatusBesideButtons, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

  TabOrder({SelectFileButton, PasteButton, SampleButton, ClearButton, SortKeysCheck, LenientCheck, InputArea,
            OutputArea, CopyButton, SaveButton, OpenInViewerButton, GoToErrorButton});

  mReformatTimer.setSingleShot(true);
  mReformatTimer.setInterval(300);
  Guarded::Connect(&mReformatTimer, &QTimer::timeout, this, &JSONFormatterUI::ReformatTimerFired);
}

void JSONFormatterUI::Opening() {
  PrimaryInput = InputArea;
  const QString font = MonospaceFontName();
  AcceptFileDrops(InputArea);
  CodeEditors::Setup(InputArea, "json", font, 13, true, true);
  CodeEditors::Setup(OutputArea, "json", font, 13, false, true);
  Reformat(false);
}

void JSONFormatterUI::LoadText(const QString& text) {
  InputArea->SetText(text);
  InputArea->ResetScroll();
  // The editor holds exactly the text it was given: reading 10 MB back out
  // of it would only copy them again.
  ReformatText(true, LineEnds::EditorDocument(text));
}

void JSONFormatterUI::Reformat(bool jump) { ReformatText(jump, CodeEditors::DocumentText(InputArea)); }

void JSONFormatterUI::ReformatText(bool jump, const QString& input) {
  // Whatever still runs was for an older input or older options.
  mWork->Cancel();
  mInputChangedSinceReformat = false;
  JSONFormatting::Options options;
  const int segment = ModeMenu->SelectedSegment();
  options.layout = segment == 0   ? JSONFormatting::Layout::TwoSpaces
                   : segment == 1 ? JSONFormatting::Layout::FourSpaces
                   : segment == 2 ? JSONFormatting::Layout::Tab
                                  : JSONFormatting::Layout::Minify;
  options.sortKeys = SortKeysCheck->isChecked();
  options.lenient = LenientCheck->isChecked();
  if (input.size() < BackgroundFrom) {
    ShowResult(JSONFormatting::Reformat(input, options), jump);
    return;
  }
  // Away from this thread the output's lines are made ready for the editor
  // too, unless the output editor would load it faster in place.
  struct Formatted {
    JSONFormatting::Result result;
    std::optional<DerizeVizo::PreparedText> ready;
  };
  const std::optional<qint64> tabWidth = OutputArea->PreparationTabWidth();
  // The written bytes go straight into the output editor's store, which
  // holds them at a byte a character where it can: a UTF-16 copy of them
  // would be the largest thing made here.
  options.keepUtf8 = tabWidth.has_value();
  mWork->Run(
      [input = input, options, tabWidth]() mutable {
        Formatted formatted{JSONFormatting::Reformat(input, options), std::nullopt};
        // Neither the input nor, once the editor's store has it, the output
        // is wanted here any longer: both go before the output's line
        // records are made, the largest thing this work makes.
        input = QString();
        JSONFormatting::Result& result = formatted.result;
        if (tabWidth && result.state == JSONFormatting::Result::State::Valid) {
          formatted.ready.emplace(DerizeVizo::PreparedText::Utf8{std::move(result.utf8)}, *tabWidth);
          result.utf8 = QByteArray();
        } else if (tabWidth) {
          formatted.ready.emplace(std::move(result.output), *tabWidth);
        }
        return formatted;
      },
      [this, jump](Formatted& formatted) {
        ShowResult(formatted.result, jump, formatted.ready ? &*formatted.ready : nullptr);
      });
}

void JSONFormatterUI::ShowGoToError(bool shown) {
  GoToErrorButton->setVisible(shown);
  auto* anchors = static_cast<AnchorLayout*>(layout());
  anchors->Move(StatusLabel, shown ? kStatusAfterGoToError : kStatusBesideButtons);
}

void JSONFormatterUI::ShowResult(const JSONFormatting::Result& result, bool jump, DerizeVizo::PreparedText* ready) {
  mShowingError = false;
  ShowGoToError(false);
  OutputArea->SetText(ready, result.output);
  const bool error = result.state == JSONFormatting::Result::State::Error;
  SetStatus(result.status, error);
  if (!error) return;
  mErrorChar = result.errorChar;
  mShowingError = true;
  ShowGoToError(true);
  if (jump) GoToError();
}

// Text loaded from code is formatted at once, and its own change has also
// started the timer: formatting the same text again would show the same
// result at twice the cost (seconds for a big paste), and would move the
// output back to its start under the user's eyes.
void JSONFormatterUI::ReformatTimerFired() {
  if (mInputChangedSinceReformat) Reformat(false);
}

void JSONFormatterUI::GoToError() {
  if (!mShowingError) return;
  InputArea->setFocus();
  InputArea->RevealOffset(mErrorChar);
}

void JSONFormatterUI::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }

void JSONFormatterUI::PasteButton_Pressed() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime == nullptr || !mime->hasText()) return;
  const QString text = mime->text();
  if (RefusedAsTooLarge(text)) return;
  LoadText(text);
}

void JSONFormatterUI::ClipboardButton_Pressed() { PasteButton_Pressed(); }

void JSONFormatterUI::ClearButton_Pressed() { LoadText(QString()); }

void JSONFormatterUI::ModeMenu_Pressed(int) { Reformat(true); }

void JSONFormatterUI::SortKeysCheck_ValueChanged() { Reformat(true); }

void JSONFormatterUI::LenientCheck_ValueChanged() { Reformat(true); }

void JSONFormatterUI::InputArea_TextChanged() {
  mWork->Cancel();
  mInputChangedSinceReformat = true;
  mReformatTimer.start();
}

void JSONFormatterUI::CopyButton_Pressed() {
  if (mShowingError) return;
  QApplication::clipboard()->setText(CodeEditors::DocumentText(OutputArea));
}

void JSONFormatterUI::SaveButton_Pressed() {
  const QString output = CodeEditors::DocumentText(OutputArea);
  if (mShowingError || output.isEmpty()) return;
  SaveTextFile(output, "formatted.json");
}

void JSONFormatterUI::OpenInViewerButton_Pressed() {
  const QString output = CodeEditors::DocumentText(OutputArea);
  if (mShowingError || output.isEmpty()) return;
  MainWindow::Instance()->ShowTool("JSON Viewer", output);
}

void JSONFormatterUI::GoToErrorButton_Pressed() { GoToError(); }

void JSONFormatterUI::ClearRequested() { LoadText(QString()); }

void JSONFormatterUI::FileError(const QString& message) { SetStatus(message, true); }

void JSONFormatterUI::FileLoaded(const QString& text, const QString&) { LoadText(text); }

QString JSONFormatterUI::SampleRequested() { return kSampleText; }

void JSONFormatterUI::TextReceived(const QString& text) { LoadText(text); }
