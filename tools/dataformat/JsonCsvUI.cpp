#include "tools/dataformat/JsonCsvUI.h"

#include "app/Guarded.h"
#include "app/NumberFormat.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "json/JSONParseException.h"
#include "tools/dataformat/JsonCsv.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace FormControls;

namespace {

const QString kCsvSample = QStringLiteral(
    "id,name,active,score,city\n"
    "1,Mira Castell,true,98.5,London\n"
    "2,\"Brask, Odile\",true,91,New York\n"
    "3,Tomas Vireo,false,,Portland");

const QString kJsonSample = QStringLiteral(
    "[\n"
    R"(  {"id": 1, "name": "Mira Castell", "active": true, "address": {"city": "London", "zip": "N1"}},)"
    "\n"
    R"(  {"id": 2, "name": "Brask, Odile", "active": true, "tags": ["navy", "cobol"]},)"
    "\n"
    R"(  {"id": 3, "name": "Tomas Vireo", "active": false, "score": null})"
    "\n]");

template <typename Handler>
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, JsonCsvUI* view,
                        Handler handler) {
  QPushButton* button = Button(name, caption, view, handler, parent);
  button->setAutoDefault(false);
  return button;
}

// Typed text has CR line ends; the readers see LF, so that JSON errors name
// their real line and the result does not depend on how text was entered.
QString WithLineFeeds(QString text) {
  if (!text.contains(u'\r')) return text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

}  // namespace

JsonCsvUI::JsonCsvUI() {
  setFocusPolicy(Qt::NoFocus);
  resize(744, 776);
  auto* layout = new AnchorLayout(this, {744, 776});
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;

  Card1 = Card("Card1", this);
  layout->Place(Card1, {4, 4, 736, 76}, leftTop | Qt::RightEdge);
  // The card's controls sit in its own coordinates: the view's less (4, 4).
  auto* card = new AnchorLayout(Card1, {736, 76});

  SelectFileButton =
      MakeButton(Card1, "SelectFileButton", "Open File\u2026", this, &JsonCsvUI::SelectFileButton_Pressed);
  card->Place(SelectFileButton, {8, 8, 100, 20}, leftTop);
  ClipboardButton = MakeButton(Card1, "ClipboardButton", "Clipboard", this, &JsonCsvUI::ClipboardButton_Pressed);
  card->Place(ClipboardButton, {116, 8, 90, 20}, leftTop);
  SampleButton = MakeButton(Card1, "SampleButton", "Sample", this, &JsonCsvUI::SampleButton_Pressed);
  card->Place(SampleButton, {214, 8, 80, 20}, leftTop);
  ClearButton = MakeButton(Card1, "ClearButton", "Clear", this, &JsonCsvUI::ClearButton_Pressed);
  card->Place(ClearButton, {302, 8, 70, 20}, leftTop);

  ModeMenu = new SegmentedButton(Card1);
  ModeMenu->setObjectName("ModeMenu");
  ModeMenu->AddSegment("JSON to CSV", true);
  ModeMenu->AddSegment("CSV to JSON");
  ModeMenu->SetTabStop(false);
  card->Place(ModeMenu, {8, 42, 230, 24}, leftTop);

  DelimMenu = new QComboBox(Card1);
  DelimMenu->setObjectName("DelimMenu");
  card->Place(DelimMenu, {250, 41, 170, 22}, leftTop);

  FlattenCheck = Check("FlattenCheck", "Flatten nested objects", false, Card1);
  card->Place(FlattenCheck, {432, 43, 190, 20}, leftTop);
  HeaderCheck = Check("HeaderCheck", "Header row", true, Card1);
  HeaderCheck->hide();
  card->Place(HeaderCheck, {432, 43, 110, 20}, leftTop);
  TypedCheck = Check("TypedCheck", "Numbers and booleans", true, Card1);
  TypedCheck->hide();
  card->Place(TypedCheck, {548, 43, 172, 20}, leftTop);

  InputLabel = Label("InputLabel", "JSON", LabelColors::Panel, this);
  layout->Place(InputLabel, {12, 88, 300, 20}, leftTop);
  InputArea = new DerizeVizo::Editor(this);
  InputArea->setObjectName("InputArea");
  layout->Place(InputArea, {12, 108, 720, 236}, leftTop | Qt::RightEdge);

  OutputLabel = Label("OutputLabel", "CSV", LabelColors::Panel, this);
  layout->Place(OutputLabel, {12, 356, 300, 20}, leftTop);
  OutputArea = new DerizeVizo::Editor(this);
  OutputArea->setObjectName("OutputArea");
  OutputArea->SetReadOnly(true);
  layout->Place(OutputArea, {12, 376, 720, 320}, leftTop | Qt::RightEdge | Qt::BottomEdge);

  CopyButton = MakeButton(this, "CopyButton", "Copy", this, &JsonCsvUI::CopyButton_Pressed);
  layout->Place(CopyButton, {12, 712, 80, 20}, leftBottom);
  SaveButton = MakeButton(this, "SaveButton", "Save\u2026", this, &JsonCsvUI::SaveButton_Pressed);
  layout->Place(SaveButton, {100, 712, 80, 20}, leftBottom);
  SwapButton = MakeButton(this, "SwapButton", "Use as input", this, &JsonCsvUI::SwapButton_Pressed);
  layout->Place(SwapButton, {188, 712, 130, 20}, leftBottom);

  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  layout->Place(StatusLabel, {330, 714, 402, 20}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

  TabOrder({SelectFileButton, ClipboardButton, SampleButton, ClearButton, DelimMenu, FlattenCheck, HeaderCheck,
            TypedCheck, InputArea, OutputArea, CopyButton, SaveButton, SwapButton});

  Guarded::Connect(ModeMenu, &SegmentedButton::Pressed, this, &JsonCsvUI::ModeMenu_Pressed);
  Guarded::Connect(FlattenCheck, &QCheckBox::toggled, this, &JsonCsvUI::FlattenCheck_ValueChanged);
  Guarded::Connect(HeaderCheck, &QCheckBox::toggled, this, &JsonCsvUI::HeaderCheck_ValueChanged);
  Guarded::Connect(TypedCheck, &QCheckBox::toggled, this, &JsonCsvUI::TypedCheck_ValueChanged);
  // The editor runs its event handlers under its own guard.
  InputArea->Events.TextChanged = [this] { InputArea_TextChanged(); };
}

void JsonCsvUI::Opening() {
  PrimaryInput = InputArea;
  const QString font = MonospaceFontName();
  CodeEditors::Setup(InputArea, "json", font, 13, true, true);
  CodeEditors::Setup(OutputArea, "text", font, 13, false, true);
  AcceptFileDrops(InputArea);
  // Filled before it is connected: a combo box signals on its first row.
  DelimMenu->addItems({"Comma ( , )", "Semicolon ( ; )", "Tab", "Pipe ( | )", "Detect automatically"});
  DelimMenu->setCurrentIndex(0);
  Guarded::Connect(DelimMenu, &QComboBox::currentIndexChanged, this, &JsonCsvUI::DelimMenu_SelectionChanged);
  UpdateControls();
  Convert();
}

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

void JsonCsvUI::Convert() {
  const bool csvIn = ModeMenu->SelectedSegment() == 1;
  const QString input = WithLineFeeds(InputArea->Text());
  if (input.trimmed().isEmpty()) {
    OutputArea->SetText(QString());
    SetStatus(csvIn ? "Paste or type some CSV." : "Paste or type some JSON.", false);
    return;
  }
  QString output;
  try {
    const QString delimiter = Delimiter(input);
    output = csvIn ? JsonCsv::ToJSON(input, delimiter, HeaderCheck->isChecked(), TypedCheck->isChecked(), "  ")
                   : JsonCsv::ToCSV(input, delimiter, FlattenCheck->isChecked());
  } catch (const JSONParseException& error) {
    OutputArea->SetText(QString());
    SetStatus(error.Description(), true);
    return;
  } catch (const JsonCsv::TableShapeError& error) {
    OutputArea->SetText(QString());
    SetStatus(QString::fromUtf8(error.what()), true);
    return;
  }
  OutputArea->SetText(output);
  // The outputs end lines with LF only; an empty output has no lines.
  const qint64 lines = output.isEmpty() ? 0 : output.count(u'\n') + 1;
  SetStatus(NumberFormat::Format(lines, "#,0") + (lines == 1 ? " line of " : " lines of ") +
                (csvIn ? "JSON." : "CSV."),
            false);
}

void JsonCsvUI::ReconvertTimerFired() { Convert(); }

void JsonCsvUI::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }

void JsonCsvUI::SelectFileButton_Pressed() { OpenTextFile(); }

void JsonCsvUI::ClipboardButton_Pressed() { PasteInput(); }

void JsonCsvUI::SampleButton_Pressed() { LoadSample(); }

void JsonCsvUI::ClearButton_Pressed() { ClearInput(); }

void JsonCsvUI::ModeMenu_Pressed(int) {
  InputArea->SetText(QString());
  UpdateControls();
  Convert();
}

void JsonCsvUI::DelimMenu_SelectionChanged() { Convert(); }

void JsonCsvUI::FlattenCheck_ValueChanged() { Convert(); }

void JsonCsvUI::HeaderCheck_ValueChanged() { Convert(); }

void JsonCsvUI::TypedCheck_ValueChanged() { Convert(); }

void JsonCsvUI::InputArea_TextChanged() {
  if (mTimer == nullptr) {
    mTimer = new QTimer(this);
    mTimer->setSingleShot(true);
    mTimer->setInterval(300);
    Guarded::Connect(mTimer, &QTimer::timeout, this, &JsonCsvUI::ReconvertTimerFired);
  }
  mTimer->stop();
  mTimer->start();
}

void JsonCsvUI::CopyButton_Pressed() {
  QApplication::clipboard()->setText(OutputArea->Text());
  SetStatus("Copied.", false);
}

void JsonCsvUI::SaveButton_Pressed() {
  const QString output = OutputArea->Text();
  if (output.isEmpty()) return;
  SaveTextFile(output, ModeMenu->SelectedSegment() == 1 ? "data.json" : "data.csv");
}

void JsonCsvUI::SwapButton_Pressed() {
  const QString output = OutputArea->Text();
  ModeMenu->SetSelectedSegment(ModeMenu->SelectedSegment() == 1 ? 0 : 1);
  UpdateControls();
  InputArea->SetText(output);
  Convert();
}

void JsonCsvUI::ClearRequested() {
  InputArea->SetText(QString());
  Convert();
}

void JsonCsvUI::FileError(const QString& message) { SetStatus(message, true); }

void JsonCsvUI::FileLoaded(const QString& text, const QString&) { ReceiveText(text); }

QString JsonCsvUI::SampleRequested() { return ModeMenu->SelectedSegment() == 1 ? kCsvSample : kJsonSample; }

void JsonCsvUI::TextReceived(const QString& text) {
  const QString trimmed = text.trimmed();
  ModeMenu->SetSelectedSegment(trimmed.startsWith(u'{') || trimmed.startsWith(u'[') ? 0 : 1);
  UpdateControls();
  InputArea->SetText(text);
  Convert();
}
