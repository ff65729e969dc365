// The tools of the encoding, converter, generator and preview groups as the
// application registers them, reached the ways a user reaches them.
#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/ToolRegistry.h"
#include "app/ToolSidebar.h"
#include "app/views/ToolView.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "tools/AllTools.h"
#include "tools/colour/ColorPickerUI.h"
#include "tools/colour/PaletteGeneratorUI.h"
#include "tools/contrast/ContrastCheckerUI.h"
#include "tools/converters/NumberBaseUI.h"
#include "tools/converters/UnixTimeUI.h"
#include "tools/cron/CronParserUI.h"
#include "tools/curl/CurlToCodeUI.h"
#include "tools/dataformat/JsonCsvUI.h"
#include "tools/dataformat/XmlFormatterUI.h"
#include "tools/sql/SqlFormatterUI.h"
#include "tools/sql/SqlQueryUI.h"
#include "tools/escaping/BackslashEscapeUI.h"
#include "tools/escaping/HtmlEntityUI.h"
#include "tools/encoding/QRCodeUI.h"
#include "tools/encoding/URLToolsUI.h"
#include "tools/generators/DiceRollerUI.h"
#include "tools/generators/GuidUI.h"
#include "tools/generators/LoremIpsumUI.h"
#include "tools/generators/RandomNumberUI.h"
#include "tools/generators/RandomStringUI.h"
#include "tools/jsontools/JSONFormatterUI.h"
#include "tools/jsontools/JSONTreeModel.h"
#include "tools/jsontools/JSONViewerUI.h"
#include "tools/preview/HtmlPreviewUI.h"
#include "tools/preview/MarkdownUI.h"
#include "tools/preview/PreviewScheme.h"
#include "tools/security/HashUI.h"
#include "tools/security/JWTUI.h"
#include "tools/rest/RestClientUI.h"
#include "tests/support/LocalHttpServer.h"
#include "tools/subnet/SubnetCalculatorUI.h"
#include "tools/text/LineSortUI.h"
#include "tools/text/RegExpUI.h"
#include "tools/text/TextDiffUI.h"
#include "tools/textinspect/CaseConverterUI.h"
#include "tools/textinspect/StringInspectorUI.h"
#include "tools/time/DateCalculatorUI.h"
#include "tools/time/TimeZoneConverterUI.h"
#include "tools/time/WorldClockUI.h"
#include "tools/fun/AsciiArtUI.h"
#include "tools/fun/FractalUI.h"
#include "tools/fun/GameOfLifeUI.h"
#include "tools/system/ClipboardInspectorUI.h"
#include "tools/system/SystemInfoUI.h"
#include "tests/support/ReadableText.h"
#include "tests/support/ShellTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <ostream>

// The shell's commands need the real application object.
QApplication* CreateTestApplication(int& argc, char** argv) {
  // Stays ahead of the App constructor: Qt wants custom URL schemes registered before the
  // application object exists, so moving this below the next line would come too late.
  PreviewScheme::Register();
  // Qt keeps a reference to argc and the argv pointer for as long as the application object lives,
  // so both must outlive what is returned here. The object goes to the caller as a plain pointer
  // and is not deleted in this function.
  auto* app = new App(argc, argv);
  app->SetVersionData();
  return app;
}

namespace {

// One row of the table the registry, menu and sidebar tests share. The name is compared exactly
// with the tool's own name, its menu text and the window's current tool, so a renamed tool needs
// its row changed too.
struct Expected {
  const char* name;
  // True when the view is the tool's own view class.
  std::function<bool(ToolView*)> isItsView;
};

// Binds the view class at compile time and hides it behind one function type, so rows for
// unrelated view classes can stand in the same array.
template <typename View>
std::function<bool(ToolView*)> ViewIs() {
  // A null view casts to null and yields false, so a tool without a view fails the check instead
  // of crashing in it. A class derived from View passes as well.
  return [](ToolView* view) { return dynamic_cast<View*>(view) != nullptr; };
}

// In registry order: by category, then by name.
const Expected kTools[] = {
    {"Cron Parser", ViewIs<CronParserUI>()},
    {"Number Base", ViewIs<NumberBaseUI>()},
    {"Unix Time", ViewIs<UnixTimeUI>()},
    {"SQL Formatter", ViewIs<SqlFormatterUI>()},
    {"SQL Query", ViewIs<SqlQueryUI>()},
    {"Color Palette Generator", ViewIs<PaletteGeneratorUI>()},
    {"Color Picker", ViewIs<ColorPickerUI>()},
    {"Contrast Checker", ViewIs<ContrastCheckerUI>()},
    {"Backslash Escape", ViewIs<BackslashEscapeUI>()},
    {"Barcodes", ViewIs<QRCodeUI>()},
    {"HTML Entities", ViewIs<HtmlEntityUI>()},
    {"URL Tools", ViewIs<URLToolsUI>()},
    {"ASCII Art", ViewIs<AsciiArtUI>()},
    {"Fractal Explorer", ViewIs<FractalUI>()},
    {"Game of Life", ViewIs<GameOfLifeUI>()},
    {"Dice Roller", ViewIs<DiceRollerUI>()},
    {"GUID Generator", ViewIs<GuidUI>()},
    {"Lorem Ipsum", ViewIs<LoremIpsumUI>()},
    {"Random Numbers", ViewIs<RandomNumberUI>()},
    {"Random String Generator", ViewIs<RandomStringUI>()},
    {"JSON and CSV", ViewIs<JsonCsvUI>()},
    {"JSON Formatter", ViewIs<JSONFormatterUI>()},
    {"JSON Viewer", ViewIs<JSONViewerUI>()},
    {"cURL to Code", ViewIs<CurlToCodeUI>()},
    {"IP / Subnet Calculator", ViewIs<SubnetCalculatorUI>()},
    {"REST Client", ViewIs<RestClientUI>()},
    {"Hash Generator", ViewIs<HashUI>()},
    {"JWT Debugger", ViewIs<JWTUI>()},
    {"Clipboard Inspector", ViewIs<ClipboardInspectorUI>()},
    {"System Info", ViewIs<SystemInfoUI>()},
    {"HTML Preview", ViewIs<HtmlPreviewUI>()},
    {"Line Sort and Dedupe", ViewIs<LineSortUI>()},
    {"Markdown Preview", ViewIs<MarkdownUI>()},
    {"RegExp Tester", ViewIs<RegExpUI>()},
    {"String Case Converter", ViewIs<CaseConverterUI>()},
    {"String Inspector", ViewIs<StringInspectorUI>()},
    {"Text Diff", ViewIs<TextDiffUI>()},
    {"XML Formatter", ViewIs<XmlFormatterUI>()},
    {"Date Calculator", ViewIs<DateCalculatorUI>()},
    {"Time Zone Converter", ViewIs<TimeZoneConverterUI>()},
    {"World Clock", ViewIs<WorldClockUI>()},
};

// Sets the shell up afresh for each test: the message list is hooked in, the menu commands are
// connected, and the registry gets the full tool table. Tests then act through menu items, keys,
// clicks or the window, and read the outcome from the current view and from mMessages.
class RegisteredToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shell keeps the address of the fixture's list from here on. GoogleTest destroys the
    // fixture after TearDown, so the list is still there when Finish runs.
    ShellTesting::Start(&mMessages);
    // PasteAndDetect and the Tools menu test work by triggering menu items, so the handlers have
    // to be in place before a test body starts.
    App::Instance()->InstallMenuHandlers();
    // Find, All and Search answer from this table, so it has to be set before a test looks up a
    // tool by name.
    ToolRegistry::SetToolTable(AllTools());
  }

  // Runs after a failed ASSERT too, since that leaves the test body but not the fixture, so a
  // broken test still ends its shell session.
  void TearDown() override { ShellTesting::Finish(); }

  // What "Paste and Detect" in the Edit menu does with this clipboard text.
  void PasteAndDetect(const QString& text) {
    // The menu command takes no argument and reads the clipboard, so the text must be there first.
    // This replaces whatever the clipboard held before.
    QApplication::clipboard()->setText(text);
    // The handler runs inside trigger(), so a caller can look at the window and at mMessages as
    // soon as this returns.
    MainMenuBar::Instance()->Item("EditPasteAndDetect")->trigger();
  }

  // Collects the messages the shell shows during a test. It grows until cleared, so loops that
  // check it per case empty it before each paste.
  QStringList mMessages;
};

// Filters the registry down to the names in kTools and compares the two sequences. Tools outside
// the table are passed over: Base64, which a later test opens, has no row and does no harm here.
TEST_F(RegisteredToolsTest, EveryToolIsRegisteredUnderItsNameInRegistryOrder) {
  QStringList order;
  for (ITool* tool : ToolRegistry::All()) {
    for (const Expected& expected : kTools) {
      // Appends once per match, so a tool registered twice lands in the list twice and fails the
      // comparison below, just as a missing one does.
      if (tool->ToolName() == QLatin1String(expected.name)) order << tool->ToolName();
    }
  }
  QStringList names;
  for (const Expected& expected : kTools) names << expected.name;
  // Comparing whole lists covers presence, duplicates and order at once. A tool moved to another
  // category therefore fails here until its row moves too.
  EXPECT_EQ(order, names);
}

// Triggers the menu item of each row in turn and checks that the window, the view and the item's
// check mark all follow.
TEST_F(RegisteredToolsTest, TheToolsMenuShowsEveryTool) {
  // SetUp has just given the registry its table, so the menu is built again before its items are
  // looked up.
  App::Instance()->RebuildToolsMenu();
  QMenu* all = MainMenuBar::Instance()->Menu("ToolsAll");
  ASSERT_NE(all, nullptr);
  for (const Expected& expected : kTools) {
    SCOPED_TRACE(expected.name);
    // Starts at null for each row; otherwise a tool missing from the menu would be tested with the
    // item of the row before it.
    QAction* item = nullptr;
    for (QAction* action : all->actions()) {
      // The match is exact, so an item text with a mnemonic ampersand in it would not be found.
      if (action->text() == QLatin1String(expected.name)) item = action;
    }
    ASSERT_NE(item, nullptr);
    item->trigger();
    // Existing() can return null where Instance() makes a window, so this shows whether the
    // trigger itself opened one.
    MainWindow* window = MainWindow::Existing();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentToolName(), expected.name);
    EXPECT_TRUE(expected.isItsView(window->CurrentView()));
    // Qt calls a widget visible only when its parents are shown too, so this also proves that the
    // window is on screen and that the view is not hidden behind another.
    EXPECT_TRUE(window->CurrentView()->isVisible());
    EXPECT_TRUE(item->isChecked());
  }
}

// Walks the sidebar by keyboard and collects the tools shown on the way. It checks that each row
// of kTools is reached and brings up its own view; the order is left to the registry test.
TEST_F(RegisteredToolsTest, TheSidebarReachesEveryTool) {
  MainWindow* window = MainWindow::Instance();
  window->ShowWindow();
  ToolSidebar* sidebar = window->Sidebar();
  sidebar->setFocus();
  // To the top of the list, then down through every row.
  const int rows = static_cast<int>(ToolRegistry::All().size());
  // As many presses as there are tools are enough from any starting row: in a list of 5, the last
  // row is 4 presses from the top.
  for (int i = 0; i < rows; ++i) QTest::keyClick(sidebar, Qt::Key_Up);
  // The top row's tool is recorded before the first Down key, because the loop below records only
  // after a press and would miss it.
  QSet<QString> shown{window->CurrentToolName()};
  // One press more than the list needs, as the top row is already counted. A set takes the
  // repeated last tool without harm.
  for (int i = 0; i < rows; ++i) {
    QTest::keyClick(sidebar, Qt::Key_Down);
    shown << window->CurrentToolName();
    for (const Expected& expected : kTools) {
      // A tool without a row in kTools matches nothing here and is passed over without a view
      // check.
      if (window->CurrentToolName() == QLatin1String(expected.name)) {
        EXPECT_TRUE(expected.isItsView(window->CurrentView())) << expected.name;
      }
    }
  }
  for (const Expected& expected : kTools) EXPECT_TRUE(shown.contains(expected.name)) << expected.name;
}

// Pastes one text per case and checks both the tool that wins and what its view made of the text.
// The cases also pin which tools trim the text and which keep it as it came.
TEST_F(RegisteredToolsTest, PasteAndDetectOpensTheToolThatClaimsTheText) {
  // The text is held as UTF-8 bytes and converted just before pasting, so characters outside ASCII
  // are written as byte escapes.
  struct Case {
    const char* text;
    const char* tool;
    // An ASSERT inside a check returns from that lambda alone, so a wrong view ends its own case
    // and the loop goes on to the next.
    std::function<void(ToolView*)> check;
  };
  const Case cases[] = {
      {"https://user@docs.example.com:8080/a/b%20c?q=1#top\n", "URL Tools",
       [](ToolView* view) {
         auto* ui = dynamic_cast<URLToolsUI*>(view);
         ASSERT_NE(ui, nullptr);
         // The text arrives unchanged; the parse reads it trimmed.
         EXPECT_EQ(ui->InputArea()->Text(), "https://user@docs.example.com:8080/a/b%20c?q=1#top\n");
         // The mode follows from the text: a whole URL selects segment 2 and is taken apart, while
         // the percent-encoded words of the next case select segment 1 and come out decoded.
         EXPECT_EQ(ui->ModeMenu()->SelectedSegment(), 2);
         EXPECT_TRUE(ui->OutputArea()->Text().startsWith("Scheme:    https\nUser:      user\n"));
         EXPECT_EQ(ui->StatusLabel()->text(), "Parsed.");
       }},
      {"hello%20world", "URL Tools",
       [](ToolView* view) {
         auto* ui = dynamic_cast<URLToolsUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->ModeMenu()->SelectedSegment(), 1);
         EXPECT_EQ(ui->OutputArea()->Text(), "hello world");
       }},
      {"  0x1F\n", "Number Base",
       [](ToolView* view) {
         auto* ui = dynamic_cast<NumberBaseUI*>(view);
         ASSERT_NE(ui, nullptr);
         // The surrounding spaces and line end are gone, but the prefix stays as pasted. The other
         // fields show the value: 1 x 16 + 15 = 31, which is 11111 in binary.
         EXPECT_EQ(ui->HexField()->text(), "0x1F");
         EXPECT_EQ(ui->DecimalField()->text(), "31");
         EXPECT_EQ(ui->BinaryField()->text(), "11111");
       }},
      {"0b101", "Number Base",
       [](ToolView* view) {
         auto* ui = dynamic_cast<NumberBaseUI*>(view);
         ASSERT_NE(ui, nullptr);
         // The prefix decides the base: 101 read as binary is 4 + 1 = 5, not a hundred and one.
         EXPECT_EQ(ui->DecimalField()->text(), "5");
       }},
      {" 1760000000\n", "Unix Time",
       [](ToolView* view) {
         auto* ui = dynamic_cast<UnixTimeUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->InputField()->text(), "1760000000");
         // Ten digits are read as seconds: 1760000000 is 20370 whole days and 32000 seconds, and
         // 32000 seconds is 08:53:20.
         EXPECT_EQ(ui->UtcField()->text(), "2025-10-09T08:53:20Z");
       }},
      {" #fff\n", "Color Picker",
       [](ToolView* view) {
         auto* ui = dynamic_cast<ColorPickerUI*>(view);
         ASSERT_NE(ui, nullptr);
         // The field keeps the short form as pasted, and the RGB field shows it widened: each
         // digit is doubled, so f becomes ff, which is 255.
         EXPECT_EQ(ui->HexField()->text(), "#fff");
         EXPECT_EQ(ui->RgbField()->text(), "rgb(255, 255, 255)");
       }},
      {"rgb(46, 125, 210)", "Color Picker",
       [](ToolView* view) {
         auto* ui = dynamic_cast<ColorPickerUI*>(view);
         ASSERT_NE(ui, nullptr);
         // The other direction, written in capitals with two digits per channel: 46 is 2E, 125 is
         // 7D and 210 is D2.
         EXPECT_EQ(ui->HexField()->text(), "#2E7DD2");
       }},
      // Twelve digits are also a Base64 text (30); the timestamp's 60 wins.
      {"176000000000", "Unix Time",
       [](ToolView* view) {
         auto* ui = dynamic_cast<UnixTimeUI*>(view);
         ASSERT_NE(ui, nullptr);
         // Twelve digits are read as milliseconds: 176000000 seconds are 2037 days and 3200
         // seconds, hence 00:53:20 in 1975. Read as seconds, the number would lie thousands of
         // years ahead.
         EXPECT_EQ(ui->UtcField()->text(), "1975-07-31T00:53:20Z");
       }},
      {"Fish &amp; chips &eacute;", "HTML Entities",
       [](ToolView* view) {
         auto* ui = dynamic_cast<HtmlEntityUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->ModeMenu()->SelectedSegment(), 1);
         EXPECT_EQ(ui->OutputArea()->Text(), QString::fromUtf8("Fish & chips \xC3\xA9"));
       }},
      {"say \\\"hi\\\"\\tthen\\u00e9", "Backslash Escape",
       [](ToolView* view) {
         auto* ui = dynamic_cast<BackslashEscapeUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->ModeMenu()->SelectedSegment(), 1);
         // After C++ has read the literal, the pasted text still holds backslashes before the
         // quotes, the t and the u00e9. Here they have become a real quote, a real tab and one
         // accented letter.
         EXPECT_EQ(ui->OutputArea()->Text(), QString::fromUtf8("say \"hi\"\tthen\xC3\xA9"));
       }},
      {"zero\xE2\x80\x8Bwidth", "String Inspector",
       [](ToolView* view) {
         auto* ui = dynamic_cast<StringInspectorUI*>(view);
         ASSERT_NE(ui, nullptr);
         // The three escaped bytes are the UTF-8 form of a single character, the zero width space
         // U+200B, so the count is 1 and not 3.
         EXPECT_EQ(ui->StatusLabel()->text(), "1 invisible or control character(s) found. See the Characters tab.");
       }},
      // Three lines or more: the list arrives whole and is sorted at once.
      {"pear\r\napple\r\nfig tree\r\n", "Line Sort and Dedupe",
       [](ToolView* view) {
         auto* ui = dynamic_cast<LineSortUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->InputArea()->Text(), "pear\r\napple\r\nfig tree\r\n");
         // The input keeps its CRLF line ends, while the output is joined with plain line feeds
         // and has none at its end. The final line end of the input does not count as a fourth,
         // empty line.
         EXPECT_EQ(ui->OutputArea()->Text(), "apple\nfig tree\npear");
         EXPECT_EQ(ui->StatusLabel()->text(), "3 lines in, 3 out.");
       }},
      {"  */5 * * * *\n", "Cron Parser",
       [](ToolView* view) {
         auto* ui = dynamic_cast<CronParserUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->ExprField()->text(), "*/5 * * * *");
         // The leading spaces and the line end are trimmed off the field above, so the expression
         // is explained as if it had been typed there.
         EXPECT_EQ(ui->ExplainLabel()->text(), "Every 5 minutes");
       }},
      {"0 0 12 L * ?", "Cron Parser",
       [](ToolView* view) {
         auto* ui = dynamic_cast<CronParserUI*>(view);
         ASSERT_NE(ui, nullptr);
         // Six fields put seconds first: second 0, minute 0, hour 12, day L, any month, and ? for
         // the weekday. Read as five fields from the minute on, the hour would be 0.
         EXPECT_EQ(ui->ExplainLabel()->text(), "At 12:00, on the last day of the month");
       }},
      {"192.168.1.130/26\r\n", "IP / Subnet Calculator",
       [](ToolView* view) {
         auto* ui = dynamic_cast<SubnetCalculatorUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->InputField()->text(), "192.168.1.130/26");
         EXPECT_TRUE(ui->CopyText().startsWith("Address: 192.168.1.130\nNetwork (CIDR): 192.168.1.128/26\n"));
       }},
      {"2001:db8::1", "IP / Subnet Calculator",
       [](ToolView* view) {
         auto* ui = dynamic_cast<SubnetCalculatorUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->InputField()->text(), "2001:db8::1");
       }},
      {"  [1, 2]\n", "JSON Formatter",
       [](ToolView* view) {
         auto* ui = dynamic_cast<JSONFormatterUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->InputArea->Text(), "  [1, 2]\n");
         EXPECT_EQ(ui->OutputArea->Text(), "[\n    1,\n    2\n]");
         // The size is that of the indented output, not of the pasted text: the output's lines of
         // 1, 6, 5 and 1 characters and 3 line feeds make 16, while the input is 9 bytes long.
         EXPECT_EQ(ui->StatusLabel->text(), "Valid JSON: array with 2 top-level entries (16 bytes)");
       }},
      // Broken JSON still reaches the formatter, which shows where it breaks.
      {"{\"a\": 1,}", "JSON Formatter",
       [](ToolView* view) {
         auto* ui = dynamic_cast<JSONFormatterUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->StatusLabel->text(), "Line 1, column 9: Trailing commas are not allowed");
         // The caret counts from 0 and the column in the message from 1, so both point at the
         // closing brace, the ninth character, and not at the comma before it.
         EXPECT_EQ(ui->InputArea->CaretPos(), 8);
       }},
      {"# Notes\r\n\r\nSome **bold** text", "Markdown Preview",
       [](ToolView* view) {
         auto* ui = dynamic_cast<MarkdownUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->InputArea->Text(), "# Notes\r\n\r\nSome **bold** text");
         EXPECT_EQ(ui->HTML(), "<h1>Notes</h1>\n<p>Some <strong>bold</strong> text</p>\n");
         // Each CRLF counts as two characters: 7 + 2 + 2 + 18 = 29. Words are split at white
         // space, so the lone # is one of the five, and the empty line counts as a line.
         EXPECT_EQ(ui->StatusLabel->text(), "5 words, 29 characters, 3 lines");
       }},
      {"$ curl -X PUT api.test/items/7 -d 'a=1'", "REST Client",
       [](ToolView* view) {
         auto* ui = dynamic_cast<RestClientUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->MethodMenu()->currentText(), "PUT");
         EXPECT_EQ(ui->UrlField()->text(), "api.test/items/7");
         // The shell prompt in front of the command is dropped, and the request is filled in but
         // left unsent, so this case needs no server.
         EXPECT_EQ(ui->StatusLabel()->text(), "Imported the cURL command. Press Send to run it.");
       }},
      // A token broken over lines; it arrives trimmed and decodes at once.
      {"\r\neyJhbGciOiJub25lIn0.\neyJzdWIiOiI0MiJ9.\n", "JWT Debugger",
       [](ToolView* view) {
         auto* ui = dynamic_cast<JWTUI*>(view);
         ASSERT_NE(ui, nullptr);
         // Only the outer line breaks are trimmed. The one between the two parts stays in the
         // field, and the claims below are still read across it.
         EXPECT_EQ(ui->TokenArea()->Text(), "eyJhbGciOiJub25lIn0.\neyJzdWIiOiI0MiJ9.");
         EXPECT_EQ(ui->ClaimsArea()->Text(), "sub:  42");
         EXPECT_EQ(ui->StatusLabel()->text(), "Decoded.");
       }},
      {"<!DOCTYPE html>\n<p>Hi</p>", "HTML Preview",
       [](ToolView* view) {
         auto* ui = dynamic_cast<HtmlPreviewUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->InputArea->Text(), "<!DOCTYPE html>\n<p>Hi</p>");
         EXPECT_EQ(ui->StatusLabel->text(), "25 characters, 2 lines");
       }},
      {"name,age\r\nOdile,41\r\n", "JSON and CSV",
       [](ToolView* view) {
         auto* ui = dynamic_cast<JsonCsvUI*>(view);
         ASSERT_NE(ui, nullptr);
         // The CSV value 41 becomes a JSON number without quotes, while the name stays a string.
         // The status counts the lines of this output, brackets included, which makes 6.
         EXPECT_EQ(ui->OutputArea->Text(), "[\n  {\n    \"name\": \"Odile\",\n    \"age\": 41\n  }\n]");
         EXPECT_EQ(ui->StatusLabel->text(), "6 lines of JSON.");
       }},
      {"  select a from t;\n", "SQL Formatter",
       [](ToolView* view) {
         auto* ui = dynamic_cast<SqlFormatterUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->OutputArea->Text(), "SELECT\n  a\nFROM t;");
         EXPECT_EQ(ui->StatusLabel->text(), "1 statement, 3 lines");
       }},
      {"<?xml version=\"1.0\"?>\n<a><b>x</b></a>", "XML Formatter",
       [](ToolView* view) {
         auto* ui = dynamic_cast<XmlFormatterUI*>(view);
         ASSERT_NE(ui, nullptr);
         // An element that holds nothing but text stays on one line; one that holds elements is
         // opened up and indented by two spaces.
         EXPECT_EQ(ui->OutputArea->Text(), "<?xml version=\"1.0\"?>\n<a>\n  <b>x</b>\n</a>");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without this, a text that opens nothing would be judged by the window of the case before.
    // Existing() may be null on the first round, and deleting null does nothing.
    delete MainWindow::Existing();
    mMessages.clear();
    PasteAndDetect(QString::fromUtf8(c.text));
    // The shell reports a text it cannot place by a message, so an empty list means that some tool
    // claimed it.
    EXPECT_TRUE(mMessages.isEmpty());
    MainWindow* window = MainWindow::Existing();
    // Unlike an ASSERT inside a check, this one ends the whole test, and the cases after it do not
    // run.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentToolName(), c.tool);
    c.check(window->CurrentView());
  }
}

// "Open in Viewer" hands the formatter's output, as written, to the viewer.
TEST_F(RegisteredToolsTest, TheFormatterOpensItsOutputInTheViewer) {
  MainWindow* window = MainWindow::Instance();
  window->ShowTool("JSON Formatter", R"({"b": [1, {"c": null}], "a": 2})");
  auto* formatter = dynamic_cast<JSONFormatterUI*>(window->CurrentView());
  ASSERT_NE(formatter, nullptr);
  QTest::mouseClick(formatter->ModeMenu->Segment(3), Qt::LeftButton);
  // Sorting makes the output differ from the input, where b comes first. The viewer's key order
  // can then tell which of the two texts was handed over.
  QTest::mouseClick(formatter->SortKeysCheck, Qt::LeftButton);
  QTest::mouseClick(formatter->OpenInViewerButton, Qt::LeftButton);
  EXPECT_EQ(window->CurrentToolName(), "JSON Viewer");
  auto* viewer = dynamic_cast<JSONViewerUI*>(window->CurrentView());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->StatusLabel->text(), "$   (object)");
  // Three rows are the root and its two keys. The array under b starts folded; its items would add
  // to the count if it were open.
  ASSERT_EQ(viewer->Model->Count(), 3);
  EXPECT_EQ(viewer->Model->KeyText(1), "a");  // sorted by the formatter
  EXPECT_EQ(viewer->Model->KeyText(2), "b");

  // With an error shown, the button does nothing.
  window->ShowTool("JSON Formatter", "[1,");
  // The formatter pointer from the start of the test is used again, so this relies on the window
  // keeping a tool's view alive while another tool is shown.
  QTest::mouseClick(formatter->OpenInViewerButton, Qt::LeftButton);
  EXPECT_EQ(window->CurrentToolName(), "JSON Formatter");
}

TEST_F(RegisteredToolsTest, SqlQueryHandsItsSqlToTheFormatter) {
  // SQL text goes to the formatter, which claims it more strongly.
  PasteAndDetect("SELECT name FROM orders");
  MainWindow* window = MainWindow::Existing();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->CurrentToolName(), "SQL Formatter");
  // Both SQL tools claim such text and the higher score wins, so the formatter has to stay above
  // 30. Raising this score can turn pasted SQL over to the query tool.
  EXPECT_EQ(ToolRegistry::Find("SQL Query")->Detect("SELECT name FROM orders"), 30);

  window->ShowTool("SQL Query", " select a from t ");
  auto* query = dynamic_cast<SqlQueryUI*>(window->CurrentView());
  ASSERT_NE(query, nullptr);
  // Handed text is shown, not run: there is no database to run it on anyway.
  EXPECT_EQ(query->InputArea->Text(), " select a from t ");
  EXPECT_EQ(query->StatusLabel->text(), "Open a SQLite database, or press Sample for a small practice database.");
  // Hands over the text as it stands, outer spaces included. The formatter keeps them in its
  // input, formats at once and adds no semicolon of its own.
  QTest::mouseClick(query->FormatButton, Qt::LeftButton);
  EXPECT_EQ(window->CurrentToolName(), "SQL Formatter");
  auto* formatter = dynamic_cast<SqlFormatterUI*>(window->CurrentView());
  ASSERT_NE(formatter, nullptr);
  EXPECT_EQ(formatter->InputArea->Text(), " select a from t ");
  EXPECT_EQ(formatter->OutputArea->Text(), "SELECT\n  a\nFROM t");
}

// Barcodes and the generators take no text: however much a text looks like
// theirs, Paste and Detect does not open them.
TEST_F(RegisteredToolsTest, PasteAndDetectNeverOpensBarcodesOrAGenerator) {
  const QStringList takeNoText = {"Barcodes",    "Dice Roller",    "GUID Generator",
                                  "Lorem Ipsum", "Random Numbers", "Random String Generator"};
  // A tool's own name is the strongest hint a text could give, and even that must score 0.
  for (const QString& name : takeNoText) EXPECT_EQ(ToolRegistry::Find(name)->Detect(name), 0) << name.toStdString();
  for (const char* text :
       {"2d6+3", "lorem ipsum dolor sit amet", "{1B4E28BA-2FA1-41D2-883F-0016D3CCA427}", "42, 17, 99", "qr code"}) {
    SCOPED_TRACE(text);
    delete MainWindow::Existing();
    mMessages.clear();
    PasteAndDetect(QString::fromUtf8(text));
    // Checks the scores directly as well, since a tool with a low score could lose to another one
    // and the window alone would not show it.
    for (const QString& name : takeNoText) EXPECT_EQ(ToolRegistry::Find(name)->Detect(text), 0) << name.toStdString();
    // Some other tool may claim it; none of these.
    if (MainWindow::Existing() == nullptr) {
      // The list was emptied for this text, so the comparison also proves that the message came
      // once and that no other came with it.
      EXPECT_EQ(mMessages, QStringList{"Mossglint could not tell which tool this text is for."});
    } else {
      EXPECT_FALSE(takeNoText.contains(MainWindow::Existing()->CurrentToolName()));
    }
  }
}

// The system and fun tools take no text: they score nothing, and the shell
// can still hand them text and show them.
TEST_F(RegisteredToolsTest, SystemAndFunToolsIgnoreText) {
  // The three lists are read in step by index: the third name belongs with the third category and
  // the third badge. A tool added to one needs an entry at the same place in the others.
  const QStringList names = {"Clipboard Inspector", "System Info", "Game of Life", "ASCII Art", "Fractal Explorer"};
  const QStringList categories = {"System", "System", "Fun Stuff", "Fun Stuff", "Fun Stuff"};
  const QStringList badges = {"Cb", "SYS", "GoL", "Aa+", "Fx"};
  for (qsizetype i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    ITool* tool = ToolRegistry::Find(names[i]);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Category(), categories[i]);
    EXPECT_EQ(tool->IconText(), badges[i]);
    for (const char* text : {"{\"a\": 1}", "hello", "192.168.0.1/24"}) EXPECT_EQ(tool->Detect(text), 0);
    MainWindow* window = MainWindow::Instance();
    // Names the tool outright and so goes round the scores: a tool that scores 0 must still cope
    // with being handed text.
    window->ShowTool(names[i], QStringLiteral("some text"));
    ASSERT_EQ(window->CurrentToolName(), names[i]);
    // None offers the window's open-file command.
    EXPECT_FALSE(window->CurrentView()->CanOpenFile());
  }
  // The search finds the inspector through its keywords.
  QStringList found;
  for (ITool* tool : ToolRegistry::Search("pasteboard")) found << tool->ToolName();
  EXPECT_EQ(found, QStringList{"Clipboard Inspector"});
  found.clear();
  for (ITool* tool : ToolRegistry::Search("uti")) found << tool->ToolName();
  // So short a term may match other tools too, so only the inspector's presence is asked for, not
  // that it stands alone as in the search above.
  EXPECT_TRUE(found.contains("Clipboard Inspector"));
}

// Of the design and time tools only the Color Picker claims text, even text
// that looks like another one's input.
TEST_F(RegisteredToolsTest, OnlyTheColorPickerOfTheDesignAndTimeToolsClaimsText) {
  // Each text is put to each of these tools, not just to the one it resembles: the colour looks
  // like input for the palette and contrast tools, the dates and the zone name like input for the
  // time tools.
  const QStringList takeNoText = {"Color Palette Generator", "Contrast Checker", "Date Calculator",
                                  "Time Zone Converter", "World Clock"};
  for (const char* text : {"#336699", "2026-10-19", "2026-10-19 14:30", "Europe/London", "rgb(1, 2, 3)"}) {
    for (const QString& name : takeNoText) EXPECT_EQ(ToolRegistry::Find(name)->Detect(text), 0) << name.toStdString();
  }
  // Pins the exact score, so a change in how strongly the Color Picker claims a colour has to be
  // made here as well.
  EXPECT_EQ(ToolRegistry::Find("Color Picker")->Detect("#336699"), 85);
}

// The order in which Tab moves through each view's controls; segmented
// buttons, labels and the barcode canvas take no focus.
TEST_F(RegisteredToolsTest, TabMovesThroughEachViewInItsOrder) {
  // Each list holds object names and is one full round of the view, beginning at the control the
  // test puts the focus on. A control added to a view goes in at its place in the Tab order.
  const struct {
    const char* tool;
    QStringList order;
  } cases[] = {
      {"URL Tools",
       {"ClipboardButton", "SampleButton", "ClearButton", "PlusCheck", "InputArea", "OutputArea", "CopyButton"}},
      {"Barcodes",
       {"InputArea", "CopyImageButton", "SaveButton", "OpenImageButton", "PasteImageButton", "ResultArea",
        "CopyResultButton", "ScanButton"}},
      {"Number Base",
       {"DecimalField", "CopyDecimalButton", "HexField", "CopyHexButton", "BinaryField", "CopyBinaryButton",
        "OctalField", "CopyOctalButton", "CustomBaseMenu", "CustomField", "CopyCustomButton", "ClearButton"}},
      {"Unix Time",
       {"ClipboardButton",    "SampleButton",        "ClearButton",       "NowButton",      "InputField",
        "LocalField",         "CopyLocalButton",     "UtcField",          "CopyUtcButton",  "RelativeField",
        "CopyRelativeButton", "SecondsField",        "CopySecondsButton", "MillisField",    "CopyMillisButton",
        "DayOfYearField",     "CopyDayOfYearButton", "WeekField",         "CopyWeekButton", "WeekdayField",
        "CopyWeekdayButton",  "LeapField",           "CopyLeapButton"}},
      {"Cron Parser",
       {"ClipboardButton", "ClearButton", "ExamplesMenu", "ZoneMenu", "ExprField", "FieldsList", "RunsList",
        "CopyButton"}},
      {"IP / Subnet Calculator",
       {"ClipboardButton", "SampleButton", "ClearButton", "InputField", "SplitField", "CheckField", "DetailsList",
        "SubnetsList", "CopyButton"}},
      {"Hash Generator",
       {"ClipboardButton", "SampleButton", "ClearButton", "HashFileButton", "HmacField", "UpperCheck", "InputArea",
        "Md5Field", "CopyMd5Button", "Sha1Field", "CopySha1Button", "Sha256Field", "CopySha256Button", "Sha512Field",
        "CopySha512Button", "Sha3256Field", "CopySha3256Button", "Sha3512Field", "CopySha3512Button"}},
      {"Color Picker",
       {"PickButton", "HexField", "CopyHexButton", "RgbField", "CopyRgbButton", "HslField", "CopyHslButton", "HsvField",
        "CopyHsvButton", "RedSlider", "RedValue", "GreenSlider", "GreenValue", "BlueSlider", "BlueValue"}},
      {"Contrast Checker",
       {"LightFore", "LightForeButton", "LightBack", "LightBackButton", "LightSwapButton", "LightFixButton", "DarkFore",
        "DarkForeButton", "DarkBack", "DarkBackButton", "DarkSwapButton", "DarkFixButton"}},
      {"Random Numbers",
       {"MinField", "MaxField", "CountField", "UniqueCheck", "GenerateButton", "OutputArea", "CopyButton"}},
      {"Game of Life",
       {"StartButton", "StepButton", "ClearButton", "RandomButton", "PatternMenu", "SpeedSlider", "SizeSlider"}},
      {"Fractal Explorer",
       {"FractalMenu", "JuliaMenu", "PaletteMenu", "IterSlider", "AutoCheck", "ZoomInButton", "ZoomOutButton",
        "ResetButton", "SaveButton"}},
      {"Clipboard Inspector",
       {"RefreshButton", "PlainButton", "SaveButton", "WatchCheck", "ExtraField", "ExtraButton", "FormatList",
        "DetailArea"}},
      {"Text Diff",
       {"PasteLeftButton", "PasteRightButton", "SwapButton", "SampleButton", "ClearButton", "IgnoreCaseCheck",
        "IgnoreSpaceCheck", "OpenLeftButton", "OpenRightButton", "LeftArea", "RightArea", "DiffArea", "CopyButton"}},
      {"Line Sort and Dedupe",
       {"ClipboardButton", "SampleButton", "ClearButton", "DedupeCheck", "IgnoreCaseCheck", "TrimCheck", "BlankCheck",
        "InputArea", "OutputArea", "CopyButton"}},
      {"RegExp Tester",
       {"ClipboardButton", "SampleButton", "ClearButton", "PatternField", "ReplaceField", "IgnoreCaseCheck",
        "MultilineCheck", "DotAllCheck", "TestArea", "MatchesArea", "ResultArea", "CopyButton"}},
      {"JSON Viewer",
       {"OpenButton", "PasteButton", "ExpandAllButton", "CollapseAllButton", "FindField", "JSONTree", "NextButton",
        "CopyPathButton", "CopyValueButton"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    // The view stands alone, outside the main window, so no sidebar or toolbar control joins the
    // Tab round. It is deleted at the end of each case.
    std::unique_ptr<ToolView> view(ToolRegistry::Find(c.tool)->CreateView());
    view->show();
    // Qt gives the keyboard focus to widgets of the active window, and showing a view does not
    // make it active at once. Without this, focusWidget() could be null or belong elsewhere.
    QApplication::setActiveWindow(view.get());
    auto* first = view->findChild<QWidget*>(c.order.first());
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    QStringList visited;
    // One step more than there are controls. For Random Numbers, 7 controls give 8 names, with
    // MinField both first and last, which proves that the round closes.
    for (qsizetype i = 0; i < c.order.size() + 1; ++i) {
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr);
      visited << focused->objectName();
      // An area that takes Tab (the inspector's detail allows tabs) is left
      // with Ctrl+Tab.
      const bool takesTab = focused->objectName() == "DetailArea";
      // Presses plain Tab first to show that the area really keeps it. If it stopped doing so, the
      // special treatment here would be out of date and the check would say so.
      if (takesTab) {
        QTest::keyClick(focused, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), focused);
      }
      QTest::keyClick(focused, Qt::Key_Tab, takesTab ? Qt::ControlModifier : Qt::NoModifier);
    }
    // Round the view and back to the first control.
    EXPECT_EQ(visited, c.order + QStringList{c.order.first()});
  }
}

// No text area keeps the keyboard in: Tab and Shift+Tab leave a read-only
// one, Shift+Tab and Ctrl+Tab leave one that types tabs, and neither types.
TEST_F(RegisteredToolsTest, TheKeyboardLeavesEveryTextArea) {
  // Each row is one key press: the area that has the focus, the key with its modifiers, and the
  // object name that must have the focus afterwards. Where both names are the same, the area keeps
  // the key for itself.
  const struct {
    const char* tool;
    const char* from;
    // Shift+Tab is given as Key_Backtab with the Shift modifier, the form in which Qt reports it;
    // Key_Tab with Shift would be a different event.
    int key;
    Qt::KeyboardModifiers mods;
    const char* to;
  } cases[] = {
      {"Base64", "OutputArea", Qt::Key_Tab, Qt::NoModifier, "CopyButton"},
      {"Base64", "OutputArea", Qt::Key_Backtab, Qt::ShiftModifier, "InputArea"},
      {"Base64", "InputArea", Qt::Key_Backtab, Qt::ShiftModifier, "UrlSafeCheck"},
      {"Base64", "InputArea", Qt::Key_Tab, Qt::ControlModifier, "OutputArea"},
      {"Base64", "InputArea", Qt::Key_Tab, Qt::NoModifier, "InputArea"},
      {"String Case Converter", "OutputArea", Qt::Key_Tab, Qt::NoModifier, "CopyButton"},
      {"String Case Converter", "OutputArea", Qt::Key_Backtab, Qt::ShiftModifier, "StyleMenu"},
      {"String Case Converter", "InputArea", Qt::Key_Backtab, Qt::ShiftModifier, "ClearButton"},
      {"String Case Converter", "InputArea", Qt::Key_Tab, Qt::ControlModifier, "StyleMenu"},
      {"String Inspector", "InputArea", Qt::Key_Backtab, Qt::ShiftModifier, "ClearButton"},
      {"String Inspector", "InputArea", Qt::Key_Tab, Qt::ControlModifier, "SummaryList"},
      {"JSON Formatter", "OutputArea", Qt::Key_Tab, Qt::NoModifier, "CopyButton"},
      {"JSON Formatter", "OutputArea", Qt::Key_Backtab, Qt::ShiftModifier, "InputArea"},
      {"Clipboard Inspector", "DetailArea", Qt::Key_Tab, Qt::NoModifier, "DetailArea"},
      {"Clipboard Inspector", "DetailArea", Qt::Key_Backtab, Qt::ShiftModifier, "FormatList"},
      {"Clipboard Inspector", "DetailArea", Qt::Key_Tab, Qt::ControlModifier, "RefreshButton"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + ", from " + c.from + " to " + c.to);
    std::unique_ptr<ToolView> view(ToolRegistry::Find(c.tool)->CreateView());
    view->show();
    QApplication::setActiveWindow(view.get());
    // Looks for the type as well as the name, because the text and the read-only state are read
    // from the editor below.
    auto* from = view->findChild<DerizeVizo::Editor*>(c.from);
    ASSERT_NE(from, nullptr);
    from->setFocus(Qt::TabFocusReason);
    const QString before = from->Text();
    QTest::keyClick(from, static_cast<Qt::Key>(c.key), c.mods);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), c.to);
    // Only Tab in an area that types tabs types one.
    const bool typesTab = c.key == Qt::Key_Tab && c.mods == Qt::NoModifier && !from->ReadOnly();
    // The tab is expected at the end, which suits an empty area or a caret behind the text.
    // Ctrl+Tab carries a modifier and must leave the text as it was, although its key is also
    // Key_Tab.
    EXPECT_EQ(from->Text(), typesTab ? before + "\t" : before);
  }
}

// The Hash Generator scores nothing and the String Case Converter at most 15,
// below what Paste and Detect takes: an identifier or a digest opens neither.
TEST_F(RegisteredToolsTest, PasteAndDetectNeverOpensTheHashGeneratorOrTheCaseConverter) {
  for (const char* text : {"my_variable_name", "kebab-case-name", "d41d8cd98f00b204e9800998ecf8427e"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ToolRegistry::Find("Hash Generator")->Detect(text), 0);
    // The bound lies a little above the score the converter gives today, so small changes there
    // pass, while one that made it compete for pasted text would not.
    EXPECT_LT(ToolRegistry::Find("String Case Converter")->Detect(text), 20);
    delete MainWindow::Existing();
    mMessages.clear();
    PasteAndDetect(QString::fromUtf8(text));
    // Another tool may open or none at all; both are fine, so there is no check of the message
    // when no window came up.
    if (MainWindow::Existing() != nullptr) {
      EXPECT_NE(MainWindow::Existing()->CurrentToolName(), "Hash Generator");
      EXPECT_NE(MainWindow::Existing()->CurrentToolName(), "String Case Converter");
    }
  }
}

}  // namespace

namespace {

// A JSON response of the REST Client opens, indented, in the JSON Viewer.
TEST_F(RegisteredToolsTest, RestClientHandsAJsonResponseToTheViewer) {
  // A server inside the test, so a real request is sent and answered without any outside network.
  // It must live until the reply is in, which being local to the test ensures.
  LocalHttpServer server;
  server.Respond(200, "{\"items\":[1,2]}");
  MainWindow* window = MainWindow::Instance();
  // Text handed to the REST Client that is not a cURL command goes into the URL field as it is.
  window->ShowTool("REST Client", server.Url("/data.json"));
  auto* rest = dynamic_cast<RestClientUI*>(window->CurrentView());
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->UrlField()->text(), server.Url("/data.json"));
  rest->SendButton()->click();
  // The click only starts the request, and the reply comes in later through the event loop.
  // Waiting for the end of sending keeps the next lines from looking at an unfinished response.
  ASSERT_TRUE(WaitUntil([rest] { return !rest->IsSending(); }));
  // click() on a disabled button does nothing, so without this check a refused response would show
  // up only as a puzzling tool name further down.
  ASSERT_TRUE(rest->ViewerButton()->isEnabled());
  rest->ViewerButton()->click();
  EXPECT_EQ(window->CurrentToolName(), "JSON Viewer");
  EXPECT_TRUE(mMessages.isEmpty());
}

}  // namespace

namespace {

// Lets the window's minimum follow the shown view until it holds still (a
// view with a web page takes a few passes), the window at that minimum.
QSize FitToMinimum(MainWindow* window) {
  // The cap keeps a view that never settles from hanging the test. After 20 passes the last
  // minimum is returned as it is, and the caller's comparisons then show the trouble.
  for (int pass = 0; pass < 20; ++pass) {
    ReadableText::SettleLayouts();
    // Taken before the resize, because the new size can make the view lay itself out again and ask
    // for another minimum.
    const QSize minimum = window->minimumSize();
    window->resize(minimum);
    ReadableText::SettleLayouts();
    // Both must hold: an unchanged minimum shows that the view is done, and an equal size shows
    // that the window really took it.
    if (window->minimumSize() == minimum && window->size() == minimum) break;
  }
  return window->minimumSize();
}

// Sizes the window as a user's drag does: the size changes, then, once it
// holds still, every view is arranged for it.
void ResizeTo(MainWindow* window, QSize size) {
  window->resize(size);
  ReadableText::SettleLayouts();
  // The arranging that follows a finished drag is called directly, so the test need not wait for
  // it. Layouts are settled before it, so it sees the new size, and after it, so callers see the
  // result.
  window->Resized();
  ReadableText::SettleLayouts();
}

// A view lays itself out for the size it is given; what it computes for a
// wide window must not become what the window needs, or the window could
// never be made narrow again.
TEST_F(RegisteredToolsTest, WideningTheWindowNeverRaisesItsMinimum) {
  // Takes each view's minimum as the baseline, then widens and narrows the same window and
  // compares. A view that keeps a width computed for the wide window would show as a raised
  // minimum.
  MainWindow* window = MainWindow::Instance();
  window->ShowWindow();
  for (ITool* tool : ToolRegistry::All()) {
    const std::string name = tool->ToolName().toStdString();
    window->DisplayTool(tool);
    const QSize minimum = FitToMinimum(window);
    // The second round catches a minimum that creeps up with each widening, and a first
    // arrangement that differs from later ones.
    for (int round = 0; round < 2; ++round) {
      ResizeTo(window, {1300, 850});
      // May ask for less than the view needs: Qt does not let resize() go below the minimum size,
      // so the window stops at the view's own minimum, which is what the size is compared with.
      ResizeTo(window, {MainWindow::kMinimumWidth, MainWindow::kMinimumHeight});
      EXPECT_EQ(window->minimumSize(), minimum) << name << ", round " << round;
      EXPECT_EQ(window->size(), minimum) << name << ", round " << round;
    }
  }
}

// A window closed wide opens as wide, and can be made as narrow as ever.
TEST_F(RegisteredToolsTest, AWideFrameKeptFromTheLastRunRaisesNoMinimum) {
  for (const char* tool : {"JWT Debugger", "Text Diff"}) {
    SCOPED_TRACE(tool);
    MainWindow* first = MainWindow::Instance();
    first->ShowTool(tool, "");
    // Measured anew for each tool, as the two views need not have the same minimum.
    const QSize minimum = FitToMinimum(first);
    ResizeTo(first, {1100, 800});
    first->close();
    // Closing leaves the object in place, so it is deleted to make the next Instance() build a new
    // window from what was kept.
    delete MainWindow::Existing();
    Settings::ResetForTesting();  // as a new start reads the file

    MainWindow* next = MainWindow::Instance();
    // No tool is asked for this time, so the name must come from the last run, and so must the
    // width on the next line. Without both, the checks below would prove nothing about a kept
    // frame.
    ASSERT_EQ(next->CurrentToolName(), tool);
    ASSERT_EQ(next->width(), 1100);
    ReadableText::SettleLayouts();
    // Compared before any resize, to show that opening wide does not raise the minimum by itself.
    // The narrowing below then shows that the window can really get back there.
    EXPECT_EQ(next->minimumSize(), minimum);
    ResizeTo(next, {MainWindow::kMinimumWidth, MainWindow::kMinimumHeight});
    EXPECT_EQ(next->size(), minimum);
    next->close();
    // Leaves no window behind, so the next tool starts with a new one and not with this one's
    // views.
    delete MainWindow::Existing();
  }
}

}  // namespace
