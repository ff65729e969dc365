/*
 * Builds the view's controls and runs the conversions between JSON and CSV. The selected segment
 * of ModeMenu decides the direction; labels, visible options, delimiter, sample and file name are
 * all derived from it. Option changes, a swap and received text end in RecomputeText, which
 * cancels earlier work, copies the options and converts in place or on a worker; Show then puts
 * output and status on screen. Code that changes the mode must call UpdateControls and convert
 * again, or the view would stay on the old direction.
 */
#include "tools/dataformat/JsonCsvUI.h"

#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "base/LineEnds.h"
#include "base/NumberFormat.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "json/JSONParseException.h"
#include "tools/dataformat/JsonCsv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace FormControls;

namespace {

// Row 2 has a comma inside a quoted name and row 3 an empty score, so the sample exercises quoting
// and empty cells.
const QString kCsvSample = QStringLiteral(
    "id,name,active,score,city\n"
    "1,Mira Castell,true,98.5,London\n"
    "2,\"Brask, Odile\",true,91,New York\n"
    "3,Tomas Vireo,false,,Portland");

// The objects differ in their members on purpose: with flattening on, the header is the union id,
// name, active, address.city, address.zip, tags.0, tags.1, score.
const QString kJsonSample = QStringLiteral(
    "[\n"
    R"(  {"id": 1, "name": "Mira Castell", "active": true, "address": {"city": "London", "zip": "N1"}},)"
    "\n"
    R"(  {"id": 2, "name": "Brask, Odile", "active": true, "tags": ["navy", "cobol"]},)"
    "\n"
    R"(  {"id": 3, "name": "Tomas Vireo", "active": false, "score": null})"
    "\n]");

}  // namespace

JsonCsvUI::JsonCsvUI() {
  AnchorLayout* card = PlaceCard(true);

  ModeMenu = new SegmentedButton(Card1);
  ModeMenu->setObjectName("ModeMenu");
  ModeMenu->AddSegment("JSON to CSV", true);
  ModeMenu->AddSegment("CSV to JSON");
  ModeMenu->SetTabStop(false);
  card->Place(ModeMenu, {8, 42, 230, 24}, Anchors::kLeftTop);

  DelimMenu = new QComboBox(Card1);
  DelimMenu->setObjectName("DelimMenu");
  card->Place(DelimMenu, {250, 41, 170, 22}, Anchors::kLeftTop);

  FlattenCheck = Check("FlattenCheck", "Flatten nested objects", false, Card1);
  card->Place(FlattenCheck, {432, 43, 190, 20}, Anchors::kLeftTop);
  // Shares its place with FlattenCheck; UpdateControls shows one of the two, depending on the
  // mode.
  HeaderCheck = Check("HeaderCheck", "Header row", true, Card1);
  HeaderCheck->hide();
  card->Place(HeaderCheck, {432, 43, 110, 20}, Anchors::kLeftTop);
  TypedCheck = Check("TypedCheck", "Numbers and booleans", true, Card1);
  TypedCheck->hide();
  card->Place(TypedCheck, {548, 43, 172, 20}, Anchors::kLeftTop);

  PlaceEditors("JSON", 236, "CSV", 376);
  UseNarrowEditorSettings();
  PlaceCopyAndSave();
  SwapButton = ActionButton("SwapButton", "Use as input", this, &JsonCsvUI::SwapButton_Pressed);
  mLayout->Place(SwapButton, {188, 712, 130, 20}, Anchors::kLeftBottom);
  PlaceStatus(330);

  // The controls named here must exist already, so this follows the placing. ModeMenu is left out
  // because its tab stop is off.
  TabOrder({SelectFileButton, ClipboardButton, SampleButton, ClearButton, DelimMenu, FlattenCheck, HeaderCheck,
            TypedCheck, InputArea, OutputArea, CopyButton, SaveButton, SwapButton});

  Guarded::Connect(ModeMenu, &SegmentedButton::Pressed, this, &JsonCsvUI::ModeMenu_Pressed);
  Guarded::Connect(FlattenCheck, &QCheckBox::toggled, this, &JsonCsvUI::FlattenCheck_ValueChanged);
  Guarded::Connect(HeaderCheck, &QCheckBox::toggled, this, &JsonCsvUI::HeaderCheck_ValueChanged);
  Guarded::Connect(TypedCheck, &QCheckBox::toggled, this, &JsonCsvUI::TypedCheck_ValueChanged);
}

void JsonCsvUI::Opening() {
  SetUpEditors("json", "text");
  // Filled before it is connected: a combo box signals on its first row.
  DelimMenu->addItems({"Comma ( , )", "Semicolon ( ; )", "Tab", "Pipe ( | )", "Detect automatically"});
  DelimMenu->setCurrentIndex(0);
  Guarded::Connect(DelimMenu, &QComboBox::currentIndexChanged, this, &JsonCsvUI::DelimMenu_SelectionChanged);
  UpdateControls();
  Recompute();
}

// The cases follow the order in which Opening fills DelimMenu, so a new entry there needs its case
// here. Detection works only on CSV input; JSON has no delimiter to find, so its output then uses
// a comma.
QString JsonCsvUI::Delimiter(const QString& text) const {
  switch (DelimMenu->currentIndex()) {
    case 1:
      return QStringLiteral(";");
    case 2:
      return QStringLiteral("\t");
    case 3:
      return QStringLiteral("|");
    case 4:
      return ModeMenu->SelectedSegment() == 1 ? JsonCsv::DetectDelimiter(text) : QStringLiteral(",");
    default:
      return QStringLiteral(",");
  }
}

void JsonCsvUI::UpdateControls() {
  const bool csvIn = ModeMenu->SelectedSegment() == 1;
  InputLabel->setText(csvIn ? "CSV" : "JSON");
  OutputLabel->setText(csvIn ? "JSON" : "CSV");
  FlattenCheck->setVisible(!csvIn);
  HeaderCheck->setVisible(csvIn);
  TypedCheck->setVisible(csvIn);
  CodeEditors::SetLanguage(InputArea, csvIn ? "text" : "json");
  CodeEditors::SetLanguage(OutputArea, csvIn ? "json" : "text");
}

void JsonCsvUI::Recompute() { RecomputeText(InputText()); }

void JsonCsvUI::RecomputeText(const QString& input) {
  // Whatever still runs was for an older input or older options.
  mWork->Cancel();
  const bool csvIn = ModeMenu->SelectedSegment() == 1;
  // Input of white space alone clears the output and shows a hint, not an error. This comes after
  // the cancel, so an older conversion cannot replace the hint later.
  if (QStringView(input).trimmed().isEmpty()) {
    Outcome hint{QString(), csvIn ? "Paste or type some CSV." : "Paste or type some JSON.", false, std::nullopt};
    Show(hint);
    return;
  }
  // The options are read here, on this thread; the conversion gets copies.
  const QString delimiter = Delimiter(input);
  const bool header = HeaderCheck->isChecked();
  const bool typed = TypedCheck->isChecked();
  const bool flatten = FlattenCheck->isChecked();
  // Captures copies and not `this`, so the worker never reads a widget. Without a tab width the
  // output stays a plain string; with one it is moved into a prepared text.
  auto convert = [input, delimiter, csvIn, header, typed, flatten](std::optional<qint64> tabWidth) -> Outcome {
    Outcome outcome;
    try {
      outcome.output =
          csvIn ? JsonCsv::ToJSON(input, delimiter, header, typed, "  ") : JsonCsv::ToCSV(input, delimiter, flatten);
    } catch (const JSONParseException& error) {
      return {QString(), error.Description(), true, std::nullopt};
    } catch (const JsonCsv::TableShapeError& error) {
      return {QString(), QString::fromUtf8(error.what()), true, std::nullopt};
    }
    // The outputs end lines with LF only; an empty output has no lines.
    const qint64 lines = outcome.output.isEmpty() ? 0 : outcome.output.count(u'\n') + 1;
    // Worded before the move below empties `output`. An output with three LFs reads "4 lines of
    // CSV."
    outcome.status =
        NumberFormat::Format(lines, "#,0") + (lines == 1 ? " line of " : " lines of ") + (csvIn ? "JSON." : "CSV.");
    // The editor's store holds the output from here on: no second copy
    // stays beside the line records the preparation goes on to make.
    if (tabWidth) outcome.ready.emplace(std::move(outcome.output), *tabWidth);
    return outcome;
  };
  // With the default limit, 262,143 units convert here and 262,144 go to the worker.
  if (input.size() < BackgroundFrom) {
    Outcome outcome = convert(std::nullopt);
    Show(outcome);
    return;
  }
  // Away from this thread the output's lines are made ready for the editor
  // too, unless the output editor would load it faster in place.
  const std::optional<qint64> tabWidth = OutputArea->PreparationTabWidth();
  mWork->Run([convert = std::move(convert), tabWidth] { return convert(tabWidth); },
             [this](Outcome& outcome) { Show(outcome); });
}

// After a background success `ready` is set and `output` is empty. Otherwise the pointer is null
// and `output` is loaded; a failed conversion leaves both empty, which clears the earlier result.
void JsonCsvUI::Show(Outcome& outcome) {
  OutputArea->SetText(outcome.ready ? &*outcome.ready : nullptr, outcome.output);
  SetStatus(outcome.status, outcome.error);
}

// The old input is dropped because it was written for the other direction. The argument goes
// unused: the selection is read from ModeMenu.
void JsonCsvUI::ModeMenu_Pressed(int) {
  SetInputText(QString());
  UpdateControls();
  Recompute();
}

void JsonCsvUI::DelimMenu_SelectionChanged() { Recompute(); }

void JsonCsvUI::FlattenCheck_ValueChanged() { Recompute(); }

void JsonCsvUI::HeaderCheck_ValueChanged() { Recompute(); }

void JsonCsvUI::TypedCheck_ValueChanged() { Recompute(); }

QString JsonCsvUI::SaveFileName() const {
  return ModeMenu->SelectedSegment() == 1 ? QStringLiteral("data.json") : QStringLiteral("data.csv");
}

// The output is read first, since converting again replaces it. The mode flips before Recompute,
// so the text is parsed as what it is: CSV just produced becomes CSV input. An empty output gives
// an empty input and its hint.
void JsonCsvUI::SwapButton_Pressed() {
  const QString output = OutputText();
  ModeMenu->SetSelectedSegment(ModeMenu->SelectedSegment() == 1 ? 0 : 1);
  UpdateControls();
  SetInputText(output);
  Recompute();
}

QString JsonCsvUI::SampleRequested() { return ModeMenu->SelectedSegment() == 1 ? kCsvSample : kJsonSample; }

void JsonCsvUI::TextReceived(const QString& text) {
  // A file's byte-order mark comes before the JSON, not instead of it.
  const QStringView trimmed = (text.startsWith(QChar(0xFEFF)) ? QStringView(text).mid(1) : QStringView(text)).trimmed();
  // The first character alone decides: "[1,2]" selects JSON to CSV, while "id,name", and also a
  // bare 42, selects CSV to JSON.
  ModeMenu->SetSelectedSegment(trimmed.startsWith(u'{') || trimmed.startsWith(u'[') ? 0 : 1);
  UpdateControls();
  // A change of the input can start the delayed conversion, so the timer is stopped after this and
  // the text is not converted twice.
  SetInputText(text);
  // The editor holds exactly the text it was given: reading it back out
  // would only copy it again.
  if (mTimer != nullptr) mTimer->stop();
  RecomputeText(LineEnds::EditorDocument(text));
}
