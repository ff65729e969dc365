/*
 * Turns the cURL command in the input editor into code and shows it with a status line. Edits,
 * received texts and language changes all end in RecomputeText, which cancels running work, calls
 * Convert in place or on a worker, and hands the result to Show. Convert is static and gets all it
 * needs as arguments, so it touches no widget. The row of LanguageMenu serves as the index for
 * generator, highlighter, file name and saved setting, so their orders must agree.
 */
#include "tools/curl/CurlToCodeUI.h"

#include "platform/Guarded.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/ColorPair.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "base/LineEnds.h"
#include "platform/LatestWork.h"
#include "tools/curl/CurlCodeGen.h"
#include "tools/rest/RestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <algorithm>

using namespace FormControls;

namespace {

const QColor kWarningColor(214, 110, 20);

}  // namespace

CurlToCodeUI::CurlToCodeUI() {
  AnchorLayout* card = PlaceCard(false);
  RestButton = ActionButton("RestButton", "Open in REST Client", this, &CurlToCodeUI::RestButton_Pressed, Card1);
  card->Place(RestButton, {272, 8, 170, 20}, Anchors::kLeftTop);
  LanguageLabel = Label("LanguageLabel", "Language", LabelColors::Panel, Card1);
  card->Place(LanguageLabel, {8, 44, 70, 20}, Anchors::kLeftTop);
  // Its rows are added at opening.
  LanguageMenu = new QComboBox(Card1);
  LanguageMenu->setObjectName("LanguageMenu");
  card->Place(LanguageMenu, {84, 41, 250, 22}, Anchors::kLeftTop);

  PlaceEditors("cURL command", 170, "Code", 308);
  PlaceCopyAndSave();
  PlaceStatus(192);

  TabOrder({ClipboardButton, SampleButton, ClearButton, RestButton, LanguageMenu, InputArea, OutputArea, CopyButton,
            SaveButton});
}

// Index 3 gives main.go; 8 and anything out of range, such as the -1 of a menu without a current
// row, give request.ps1.
QString CurlToCodeUI::FileNameFor(qint64 index) {
  static const char* const names[] = {"request.js", "request.py",   "request.php",   "main.go",
                                      "Request.cs", "Request.java", "request.swift", "request.txt"};
  return index >= 0 && index < 8 ? QString::fromLatin1(names[index]) : QStringLiteral("request.ps1");
}

void CurlToCodeUI::Opening() {
  SetUpEditors("text", "text", false);
  // Filled before the handler is connected: the first row would signal.
  LanguageMenu->addItems(CurlCodeGen::LanguageNames());
  // The names must be in the menu by now, since its count bounds the stored index: with nine rows,
  // a stored 12 becomes 8 and -3 becomes 0.
  LanguageMenu->setCurrentIndex(
      int(std::clamp<qint64>(Settings::GetInteger("curlLanguage", 0), 0, LanguageMenu->count() - 1)));
  Guarded::Connect(LanguageMenu, &QComboBox::currentIndexChanged, this, &CurlToCodeUI::LanguageMenu_SelectionChanged);
  Recompute();
}

void CurlToCodeUI::Recompute() { RecomputeText(InputText()); }

// Converts at once; stopping the timer keeps the same text from being converted again after the
// typing delay.
void CurlToCodeUI::TextReceived(const QString& text) {
  InputArea->SetText(text);
  // The editor holds exactly the text it was given: reading megabytes back
  // out of it would only copy them again.
  if (mTimer != nullptr) mTimer->stop();
  RecomputeText(LineEnds::EditorDocument(text));
}

void CurlToCodeUI::RecomputeText(const QString& text) {
  const qint64 language = LanguageMenu->currentIndex();
  CodeEditors::SetLanguage(OutputArea, CurlCodeGen::HighlightFor(language));
  // Whatever still runs was for an older command or language.
  mWork->Cancel();
  // At the default limit, 262143 units are still converted here and 262144 go to the worker.
  if (text.size() < BackgroundFrom) {
    Converted converted = Convert(text, language, std::nullopt);
    Show(converted);
    return;
  }
  // Away from this thread the code is made ready for the output area too,
  // unless the area would load it faster in place.
  const std::optional<qint64> tabWidth = OutputArea->PreparationTabWidth();
  // The first function captures copies, as it outlives this call and must not read widgets; only
  // the second uses the view.
  mWork->Run([text, language, tabWidth] { return Convert(text, language, tabWidth); },
             [this](Converted& converted) { Show(converted); });
}

// Each early return leaves the output empty. Blank input gets a plain hint, while an unreadable
// command or a missing URL is marked as an error.
CurlToCodeUI::Converted CurlToCodeUI::Convert(const QString& text, qint64 language, std::optional<qint64> tabWidth) {
  Converted converted;
  Formatted& formatted = converted.formatted;
  if (text.trimmed().isEmpty()) {
    formatted.status = "Paste a cURL command (copy one from your browser's network tools or API docs).";
    return converted;
  }
  const std::optional<CurlCommand> command = RestSupport::ReadCurl(text);
  if (!command) {
    formatted.status = "That doesn't look like a cURL command. It should start with curl.";
    formatted.isError = true;
    return converted;
  }
  const RestSpec& request = command->request;
  if (request.Url.trimmed().isEmpty()) {
    formatted.status = "The command has no URL.";
    formatted.isError = true;
    return converted;
  }
  formatted.output = CurlCodeGen::Generate(*command, language);
  // The code is moved from here into `ready`, so formatted.output must not be read below.
  if (tabWidth) formatted.ready.emplace(std::move(formatted.output), *tabWidth);
  const QString summary = request.Method + " " + request.NormalizedURL();
  const QStringList notCarried = CurlCodeGen::NotCarried(*command, language);
  if (notCarried.isEmpty()) {
    formatted.status = summary;
    return converted;
  }
  // The code runs, but sends less than the command: say what is missing.
  formatted.status = summary + " - not carried over: " + RestSupport::NotCarriedText(notCarried) + ".";
  // Kept apart from isError, because the code is still produced and shown.
  converted.warning = true;
  return converted;
}

void CurlToCodeUI::Show(Converted& converted) {
  ShowFormatted(converted.formatted);
  // Applied after ShowFormatted, so that nothing it does to the label can replace the warning
  // colour.
  if (converted.warning) ApplyColorPair(StatusLabel, QPalette::WindowText, ColorPair::Single(kWarningColor));
}

// Passes on the command itself, not the generated code; blank input does nothing.
void CurlToCodeUI::RestButton_Pressed() {
  const QString text = InputText();
  if (text.trimmed().isEmpty()) return;
  MainWindow::Instance()->ShowTool("REST Client", text);
}

// The choice is stored as a row number, so reordering the languages would change what a saved
// setting selects.
void CurlToCodeUI::LanguageMenu_SelectionChanged() {
  Settings::SetInteger("curlLanguage", LanguageMenu->currentIndex());
  Settings::Save();
  Recompute();
}

QString CurlToCodeUI::SaveFileName() const { return FileNameFor(LanguageMenu->currentIndex()); }

QString CurlToCodeUI::SampleRequested() {
  return QStringLiteral(
      "curl --json '{\"name\": \"Mossglint\", \"count\": 3}' -H 'Authorization: Bearer FILL_ME_IN' "
      "https://api.example.com/v1/items");
}
