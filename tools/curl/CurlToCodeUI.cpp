#include "tools/curl/CurlToCodeUI.h"

#include "app/Guarded.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "tools/curl/CurlCodeGen.h"
#include "tools/rest/RestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

using namespace FormControls;

namespace {

template <typename Handler>
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, CurlToCodeUI* view,
                        Handler handler) {
  QPushButton* button = Button(name, caption, view, handler, parent);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

CurlToCodeUI::CurlToCodeUI() {
  setFocusPolicy(Qt::NoFocus);
  resize(744, 776);
  auto* layout = new AnchorLayout(this, {744, 776});
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;

  Card1 = Card("Card1", this);
  layout->Place(Card1, {4, 4, 736, 76}, leftTop | Qt::RightEdge);
  // The card's controls sit in its own coordinates: the view's less (4, 4).
  auto* card = new AnchorLayout(Card1, {736, 76});

  ClipboardButton = MakeButton(Card1, "ClipboardButton", "Clipboard", this, &CurlToCodeUI::ClipboardButton_Pressed);
  card->Place(ClipboardButton, {8, 8, 90, 20}, leftTop);
  SampleButton = MakeButton(Card1, "SampleButton", "Sample", this, &CurlToCodeUI::SampleButton_Pressed);
  card->Place(SampleButton, {106, 8, 80, 20}, leftTop);
  ClearButton = MakeButton(Card1, "ClearButton", "Clear", this, &CurlToCodeUI::ClearButton_Pressed);
  card->Place(ClearButton, {194, 8, 70, 20}, leftTop);
  RestButton = MakeButton(Card1, "RestButton", "Open in REST Client", this, &CurlToCodeUI::RestButton_Pressed);
  card->Place(RestButton, {272, 8, 170, 20}, leftTop);
  LanguageLabel = Label("LanguageLabel", "Language", LabelColors::Panel, Card1);
  card->Place(LanguageLabel, {8, 44, 70, 20}, leftTop);
  // Its rows are added at opening.
  LanguageMenu = new QComboBox(Card1);
  LanguageMenu->setObjectName("LanguageMenu");
  card->Place(LanguageMenu, {84, 41, 250, 22}, leftTop);

  InputLabel = Label("InputLabel", "cURL command", LabelColors::Panel, this);
  layout->Place(InputLabel, {12, 88, 300, 20}, leftTop);
  InputArea = new DerizeVizo::Editor(this);
  InputArea->setObjectName("InputArea");
  layout->Place(InputArea, {12, 108, 720, 170}, leftTop | Qt::RightEdge);

  OutputLabel = Label("OutputLabel", "Code", LabelColors::Panel, this);
  layout->Place(OutputLabel, {12, 288, 300, 20}, leftTop);
  OutputArea = new DerizeVizo::Editor(this);
  OutputArea->setObjectName("OutputArea");
  OutputArea->SetReadOnly(true);
  layout->Place(OutputArea, {12, 308, 720, 388}, leftTop | Qt::RightEdge | Qt::BottomEdge);

  CopyButton = MakeButton(this, "CopyButton", "Copy", this, &CurlToCodeUI::CopyButton_Pressed);
  layout->Place(CopyButton, {12, 712, 80, 20}, leftBottom);
  SaveButton = MakeButton(this, "SaveButton", "Save\u2026", this, &CurlToCodeUI::SaveButton_Pressed);
  layout->Place(SaveButton, {100, 712, 80, 20}, leftBottom);
  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  layout->Place(StatusLabel, {192, 714, 540, 20}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

  TabOrder({ClipboardButton, SampleButton, ClearButton, RestButton, LanguageMenu, InputArea, OutputArea, CopyButton,
            SaveButton});

  // The editor runs its event handlers under its own guard.
  InputArea->Events.TextChanged = [this] { InputArea_TextChanged(); };
}

QString CurlToCodeUI::FileNameFor(qint64 index) {
  static const char* const names[] = {"request.js",   "request.py",   "request.php",   "main.go",
                                      "Request.cs",   "Request.java", "request.swift", "request.txt"};
  return index >= 0 && index < 8 ? QString::fromLatin1(names[index]) : QStringLiteral("request.ps1");
}

void CurlToCodeUI::Opening() {
  PrimaryInput = InputArea;
  const QString font = MonospaceFontName();
  CodeEditors::Setup(InputArea, "text", font, 13, true, false);
  CodeEditors::Setup(OutputArea, "text", font, 13, false, true);
  // Filled before the handler is connected: the first row would signal.
  LanguageMenu->addItems(CurlCodeGen::LanguageNames());
  LanguageMenu->setCurrentIndex(
      int(std::clamp<qint64>(Settings::GetInteger("curlLanguage", 0), 0, LanguageMenu->count() - 1)));
  Guarded::Connect(LanguageMenu, &QComboBox::currentIndexChanged, this, &CurlToCodeUI::LanguageMenu_SelectionChanged);
  Generate();
}

void CurlToCodeUI::Generate() {
  CodeEditors::SetLanguage(OutputArea, CurlCodeGen::HighlightFor(LanguageMenu->currentIndex()));
  const QString text = InputArea->Text();
  if (text.trimmed().isEmpty()) {
    OutputArea->SetText(QString());
    SetStatus("Paste a cURL command (copy one from your browser's network tools or API docs).", false);
    return;
  }
  const std::optional<RestSpec> request = RestSupport::ParseCurl(text);
  if (!request) {
    OutputArea->SetText(QString());
    SetStatus("That doesn't look like a cURL command. It should start with curl.", true);
    return;
  }
  if (request->Url.trimmed().isEmpty()) {
    OutputArea->SetText(QString());
    SetStatus("The command has no URL.", true);
    return;
  }
  OutputArea->SetText(CurlCodeGen::Generate(*request, LanguageMenu->currentIndex()));
  SetStatus(request->Method + " " + request->NormalizedURL(), false);
}

void CurlToCodeUI::GenerateTimerFired() { Generate(); }

void CurlToCodeUI::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }

void CurlToCodeUI::ClipboardButton_Pressed() { PasteInput(); }

void CurlToCodeUI::SampleButton_Pressed() { LoadSample(); }

void CurlToCodeUI::ClearButton_Pressed() { ClearInput(); }

void CurlToCodeUI::RestButton_Pressed() {
  const QString text = InputArea->Text();
  if (text.trimmed().isEmpty()) return;
  MainWindow::Instance()->ShowTool("REST Client", text);
}

void CurlToCodeUI::LanguageMenu_SelectionChanged() {
  Settings::SetInteger("curlLanguage", LanguageMenu->currentIndex());
  Settings::Save();
  Generate();
}

void CurlToCodeUI::InputArea_TextChanged() {
  if (mTimer == nullptr) {
    mTimer = new QTimer(this);
    mTimer->setSingleShot(true);
    mTimer->setInterval(300);
    Guarded::Connect(mTimer, &QTimer::timeout, this, &CurlToCodeUI::GenerateTimerFired);
  }
  mTimer->stop();
  mTimer->start();
}

void CurlToCodeUI::CopyButton_Pressed() {
  QApplication::clipboard()->setText(OutputArea->Text());
  SetStatus("Copied.", false);
}

void CurlToCodeUI::SaveButton_Pressed() {
  const QString output = OutputArea->Text();
  if (output.isEmpty()) return;
  SaveTextFile(output, FileNameFor(LanguageMenu->currentIndex()));
}

void CurlToCodeUI::ClearRequested() {
  InputArea->SetText(QString());
  Generate();
}

QString CurlToCodeUI::SampleRequested() {
  return QStringLiteral(
      "curl --json '{\"name\": \"Mossglint\", \"count\": 3}' -H 'Authorization: Bearer FILL_ME_IN' "
      "https://api.example.com/v1/items");
}

void CurlToCodeUI::TextReceived(const QString& text) {
  InputArea->SetText(text);
  Generate();
}
