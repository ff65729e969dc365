#include "platform/Dialogs.h"
#include "app/Settings.h"
#include "editor/control/Editor.h"
#include "tests/support/EditorViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "tools/curl/CurlToCodeTool.h"
#include "tools/curl/CurlToCodeUI.h"
#include "tools/curl/CurlCodeGen.h"
#include "tools/rest/RestSupport.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace ViewTesting;

namespace {

class CurlToCodeUITest : public EditorViewFixture<CurlToCodeTool, CurlToCodeUI> {};

const char* const kPrompt = "Paste a cURL command (copy one from your browser's network tools or API docs).";

}  // namespace

TEST(CurlToCodeToolTest, Detect) {
  CurlToCodeTool tool;
  EXPECT_EQ(tool.Detect("  $ CURL https://a.test"), 60);
  EXPECT_EQ(tool.Detect("curl"), 60);
  EXPECT_EQ(tool.Detect("curly"), 0);
  EXPECT_EQ(tool.Detect("wget x"), 0);
  EXPECT_EQ(tool.ToolName(), "cURL to Code");
  EXPECT_EQ(tool.Category(), "Network");
  EXPECT_EQ(tool.IconText(), "</>");
}

TEST_F(CurlToCodeUITest, OpensWithThePrompt) {
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), kPrompt);
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
  ASSERT_EQ(mUI->LanguageMenu->count(), 9);
  EXPECT_EQ(mUI->LanguageMenu->currentIndex(), 0);
  EXPECT_EQ(mUI->mTimer, nullptr);
}

TEST_F(CurlToCodeUITest, StatusForEachKindOfInput) {
  struct Case {
    const char* input;
    const char* status;
    bool error;
  } cases[] = {
      {" \n\t", kPrompt, false},
      {"wget https://a.test", "That doesn't look like a cURL command. It should start with curl.", true},
      {"curl -v -X GET", "The command has no URL.", true},
      {"$ curl -X DELETE a.test/x", "DELETE https://a.test/x", false},
  };
  for (const Case& c : cases) {
    mUI->ReceiveText(c.input);
    EXPECT_EQ(Status(), c.status) << c.input;
    EXPECT_EQ(ShowsError(mUI->StatusLabel), c.error) << c.input;
    if (c.error) {
      EXPECT_EQ(Output(), "") << c.input;
    }
  }
  EXPECT_TRUE(Output().startsWith("const response = await fetch(\"https://a.test/x\", {\n  method: \"DELETE\","));
}

// What the code cannot carry is named in the status line, in the warning
// colour, and follows the chosen language.
TEST_F(CurlToCodeUITest, WhatIsNotCarriedIsSaidInTheWarningColour) {
  const QColor warning(214, 110, 20);
  mUI->ReceiveText("curl --proxy http://p:1 -sk http://a.test/x");
  EXPECT_EQ(Status(), "GET http://a.test/x - not carried over: --proxy http://p:1.");
  EXPECT_EQ(TextColour(mUI->StatusLabel), warning);
  EXPECT_TRUE(Output().startsWith("process.env.NODE_TLS_REJECT_UNAUTHORIZED"));

  mUI->LanguageMenu->setCurrentIndex(6);
  EXPECT_EQ(Status(),
            "GET http://a.test/x - not carried over: --proxy http://p:1, not following redirects (this client follows "
            "them), -k (certificates are still checked).");
  EXPECT_EQ(TextColour(mUI->StatusLabel), warning);

  mUI->ReceiveText("curl -sSL http://a.test/x");
  EXPECT_EQ(Status(), "GET http://a.test/x");
  EXPECT_NE(TextColour(mUI->StatusLabel), warning);
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
}

// A big command is read and written on a worker thread: its code and status
// show once the work is done, and they are what converting at once shows,
// in every language, the warning colour included.
TEST_F(CurlToCodeUITest, BigCommandsShowWhatConvertingAtOnceShows) {
  QString many = "curl -k https://a.test/items";
  for (int i = 0; i < 3000; ++i) many += QString(" \\\n  -H 'X-Item-%1: %1' -H 'x-item-%2: again'").arg(i).arg(i % 7);
  const struct {
    const char* name;
    int language;
    QString input;
  } cases[] = {
      {"empty", 0, " \n"},
      {"not curl", 1, "wget https://a.test"},
      {"no URL", 2, "curl -v"},
      {"plain", 3, "curl -sSL -d 'a=1' https://a.test/x"},
      {"not carried", 6, "curl --proxy http://p:1 -sk http://a.test/x"},
      {"many headers, JavaScript", 0, many},
      {"many headers, Go", 3, many},
      {"many headers, C#", 4, many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mUI->LanguageMenu->setCurrentIndex(c.language);
    mUI->BackgroundFrom = qsizetype(1) << 40;
    mUI->ReceiveText(c.input);
    const QString output = Output(), status = Status();
    const bool error = ShowsError(mUI->StatusLabel);
    const QColor colour = TextColour(mUI->StatusLabel);
    mUI->ReceiveText("curl https://before.test");
    const QString before = Output();
    mUI->BackgroundFrom = 0;
    mUI->ReceiveText(c.input);
    // Still the code of the command before, until the worker is done.
    EXPECT_EQ(Output(), before);
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Output(), output);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(ShowsError(mUI->StatusLabel), error);
    EXPECT_EQ(TextColour(mUI->StatusLabel), colour);
  }
}

// Work still running never replaces the code of a newer command or
// language, whether that one also runs on the worker or at once.
TEST_F(CurlToCodeUITest, ANewerCommandOrLanguageWinsOverWorkStillRunning) {
  mUI->BackgroundFrom = 0;
  mUI->ReceiveText("curl https://first.test");
  mUI->ReceiveText("curl -X PUT https://second.test");
  mUI->LanguageMenu->setCurrentIndex(1);
  ASSERT_TRUE(WaitForWork());
  EXPECT_TRUE(Output().startsWith("import requests\n\nurl = \"https://second.test\"\n"));
  EXPECT_TRUE(Output().contains("requests.request(\"PUT\", url"));
  EXPECT_EQ(Status(), "PUT https://second.test");
  mUI->ReceiveText("curl https://big.test");
  mUI->BackgroundFrom = qsizetype(1) << 40;
  mUI->ReceiveText("wget https://small.test");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "That doesn't look like a cURL command. It should start with curl.");
}

TEST_F(CurlToCodeUITest, LanguageChoiceRewritesAndIsKept) {
  int dialogs = 0;
  Dialogs::SetFileHookForTesting([&](bool, const QString& name) {
    ++dialogs;
    EXPECT_EQ(name, "main.go");
    return QString();
  });
  Click(mUI->SampleButton);
  EXPECT_EQ(Status(), "POST https://api.example.com/v1/items");
  mUI->LanguageMenu->setCurrentIndex(3);
  EXPECT_TRUE(Output().startsWith("package main\n"));
  EXPECT_TRUE(Output().contains("\treq.Header.Set(\"Authorization\", \"Bearer FILL_ME_IN\")\n"));
  Click(mUI->SaveButton);
  EXPECT_EQ(dialogs, 1);
  Settings::ResetForTesting();
  EXPECT_EQ(Settings::GetInteger("curlLanguage", -1), 3);

  for (auto [stored, row] : {std::pair{12, 8}, {-3, 0}}) {
    Settings::SetInteger("curlLanguage", stored);
    CurlToCodeTool tool;
    std::unique_ptr<ToolView> view(tool.CreateView());
    view->Open();
    EXPECT_EQ(dynamic_cast<CurlToCodeUI*>(view.get())->LanguageMenu->currentIndex(), row) << stored;
  }
  for (qint64 i = 0; i < 10; ++i) EXPECT_FALSE(CurlToCodeUI::FileNameFor(i).isEmpty());
  EXPECT_EQ(CurlToCodeUI::FileNameFor(4), "Request.cs");
  EXPECT_EQ(CurlToCodeUI::FileNameFor(9), "request.ps1");
}

TEST_F(CurlToCodeUITest, CopyAndClear) {
  QApplication::clipboard()->setText("old");
  Click(mUI->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(Status(), "Copied.");
  mUI->ReceiveText("curl a.test");
  EXPECT_FALSE(Output().isEmpty());
  Click(mUI->ClearButton);
  EXPECT_EQ(mUI->InputArea->Text(), "");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), kPrompt);
}

// A CR inside a value stays a CR in every language's code once it leaves
// the code editor: none of them writes it as a line end of the program.
TEST_F(CurlToCodeUITest, CopyGivesTheCodeAsGenerated) {
  const QString input = "curl -H 'Content-Type: text/plain' --data-binary $'a\\rb\\r\\nc' $'http://a.test/x\\ry'";
  const std::optional<CurlCommand> command = RestSupport::ReadCurl(input);
  ASSERT_TRUE(command.has_value());
  ASSERT_EQ(command->request.Body, "a\rb\r\nc");
  mUI->ReceiveText(input);
  for (int language = 0; language < mUI->LanguageMenu->count(); ++language) {
    mUI->LanguageMenu->setCurrentIndex(language);
    Click(mUI->CopyButton);
    EXPECT_EQ(QApplication::clipboard()->text(), CurlCodeGen::Generate(*command, language)) << language;
  }
}

TEST_F(CurlToCodeUITest, AFailedSaveIsReportedAndKeepsTheCode) {
  QTemporaryDir dir;
  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return dir.filePath("missing/folder/request.js"); });
  mUI->ReceiveText("curl a.test");
  const QString code = Output();
  Click(mUI->SaveButton);
  EXPECT_TRUE(Status().startsWith("Could not save the file: ")) << Status().toStdString();
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  EXPECT_EQ(Output(), code);
}

// The code opens at its first line and column, whatever the command's caret
// did and wherever the code before was scrolled to: a one-line command
// pasted with the keys over what the box held, then Sample. Heights around
// the code's own make scroll bars come and go under it as it arrives.
TEST_F(CurlToCodeUITest, TheCodeOpensAtItsStart) {
  const QString command =
      "curl -X POST 'https://api.example.com/v1/orders?expand=items' -H 'Content-Type: application/json' -H "
      "'Authorization: Bearer abc123' -d '{\"sku\":\"A-100\",\"qty\":2}'";
  DerizeVizo::Editor* in = mUI->InputArea;
  DerizeVizo::Editor* out = mUI->OutputArea;
  const auto atStart = [out] {
    return out->ScrollPosition() == 0 && out->ScrollPositionX() == 0 && out->verticalScrollBar()->value() == 0 &&
           out->horizontalScrollBar()->value() == 0;
  };
  bool justTaller = false;
  for (int height = 560; height <= 650; height += 6) {
    SCOPED_TRACE(height);
    mUI->resize(760, height);
    mUI->ReceiveText("curl https://earlier.test");
    QApplication::processEvents();
    QTest::mouseClick(in->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    QTest::keyClick(in, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(command);
    QTest::keyClick(in, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(in->Text(), command);
    ASSERT_GT(in->ScrollPositionX(), 0);  // the command's caret is at its far end
    WaitForRecompute();
    QApplication::processEvents();
    ASSERT_TRUE(Output().startsWith("const response = await fetch(\"https://api.example.com/v1/orders?expand=items\""));
    ASSERT_GT(out->horizontalScrollBar()->maximum(), 0);
    const int range = out->verticalScrollBar()->maximum();
    justTaller = justTaller || (range > 0 && range < out->TextHeight());
    EXPECT_TRUE(atStart()) << out->ScrollPosition() << ", " << out->ScrollPositionX();

    // Scrolled down and right by the user, then new code.
    out->SetScrollPosition(4);
    out->SetScrollPositionX(60);
    Click(mUI->SampleButton);
    QApplication::processEvents();
    EXPECT_EQ(Status(), "POST https://api.example.com/v1/items");
    EXPECT_TRUE(atStart()) << out->ScrollPosition() << ", " << out->ScrollPositionX();
  }
  // Some height left the code less than a line taller than its area.
  EXPECT_TRUE(justTaller);
}

// A command the box holds whole shows from its first line, also when it is
// pasted with the keys over an earlier one: the box is never left scrolled
// with room to spare below and no scroll bar to go back with. Commands of
// more and more lines, as a browser copies them (a header wider than the
// box brings a horizontal scroll bar), meet the heights where the text just
// fits.
TEST_F(CurlToCodeUITest, APastedCommandThatFitsShowsItsFirstLine) {
  DerizeVizo::Editor* in = mUI->InputArea;
  mUI->resize(760, 620);
  bool justFits = false;
  for (int headers = 1; headers <= 12; ++headers) {
    SCOPED_TRACE(headers);
    QString command = "curl 'https://api.example.com/v1/orders?expand=items' \\\n";
    command +=
        "  -H 'user-agent: Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/120.0.0.0 Safari/537.36' \\\n";
    for (int i = 0; i < headers; ++i) command += QStringLiteral("  -H 'x-header-%1: %1' \\\n").arg(i);
    command += "  --data-raw '{\"sku\":\"A-100\",\"qty\":2}'";
    mUI->ReceiveText("curl https://earlier.test");
    QApplication::processEvents();
    QTest::mouseClick(in->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    QApplication::clipboard()->setText(command);
    // The horizontal scroll bar comes once the first paste is measured:
    // the later ones meet it.
    for (int paste = 0; paste < 3; ++paste) {
      QTest::keyClick(in, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(in, Qt::Key_V, Qt::ControlModifier);
      QApplication::processEvents();
    }
    ASSERT_EQ(in->LineCount(), headers + 3);
    ASSERT_GT(in->horizontalScrollBar()->maximum(), 0);
    const double room = in->viewport()->height() - double(in->LineCount()) * in->TextHeight();
    justFits = justFits || (room >= 0 && room < in->TextHeight());
    if (room >= 0) {
      EXPECT_EQ(in->verticalScrollBar()->maximum(), 0) << room;
    }
    if (in->verticalScrollBar()->maximum() == 0) {
      EXPECT_EQ(in->ScrollPosition(), 0) << room << " px to spare";
    }
  }
  // Some command left the box less than a line to spare.
  EXPECT_TRUE(justFits);
}
