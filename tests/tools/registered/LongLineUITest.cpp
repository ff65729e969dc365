// One unbroken line of 300,000 characters (a minified JSON, a base64 blob)
// pasted into the text boxes of the registered tools' real views: each box
// takes it whole and the view shows the result it shows for any text. A Qt
// text document lays such a line out whole, at a cost that grows with the
// square of its length, so no editable box may be one unless it limits its
// lines.
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/ToolRegistry.h"
#include "app/views/ToolView.h"
#include "app/widgets/ExactText.h"
#include "app/widgets/SegmentedButton.h"
#include "base/CodePoints.h"
#include "base/NumberFormat.h"
#include "editor/control/Editor.h"
#include "tests/support/ShellTesting.h"
#include "tests/support/WaitForWork.h"
#include "tools/AllTools.h"
#include "tools/encoding/QRCodeUI.h"
#include "tools/encoding/URLCoding.h"
#include "tools/encoding/URLToolsUI.h"
#include "tools/escaping/BackslashEscape.h"
#include "tools/escaping/BackslashEscapeUI.h"
#include "tools/escaping/HtmlEntities.h"
#include "tools/escaping/HtmlEntityUI.h"
#include "tools/preview/PreviewScheme.h"
#include "tools/security/Digests.h"
#include "tools/security/HashUI.h"
#include "tools/security/JWTUI.h"
#include "tools/security/JwtDecoding.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest/QTest>

#include <functional>

// The shell's commands need the real application object.
QApplication* CreateTestApplication(int& argc, char** argv) {
  PreviewScheme::Register();
  auto* app = new App(argc, argv);
  app->SetVersionData();
  return app;
}

namespace {

constexpr qsizetype kLength = 300000;

// Letters and digits with no break opportunity, then characters outside
// ASCII (CJK, an accent, an emoji) so that every conversion has work to do.
QString LongLine() {
  QString line;
  line.reserve(kLength);
  const QString tail = QString::fromUtf8("\xE6\xBC\xA2\xC3\xA9\xF0\x9F\x98\x80&<\"\\");
  while (line.size() < kLength - tail.size()) line += QChar(char16_t(u'a' + line.size() % 26));
  return line + tail;
}

// A token whose payload is one claim of nearly the whole length.
QString LongToken() {
  const QByteArray payload = "{\"sub\":\"" + QByteArray(kLength * 3 / 4 - 20, 'x') + "\"}";
  return "eyJhbGciOiJub25lIn0." +
         QString::fromLatin1(payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) + ".";
}

QString Count(qint64 n) { return NumberFormat::Format(n, QStringLiteral("#,0")); }

class LongLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShellTesting::Start(&mMessages);
    App::Instance()->InstallMenuHandlers();
    ToolRegistry::SetToolTable(AllTools());
    MainWindow::Instance()->ShowWindow();
  }
  void TearDown() override { ShellTesting::Finish(); }

  ToolView* Show(const char* tool) {
    MainWindow* window = MainWindow::Instance();
    window->ShowTool(QString::fromLatin1(tool), QString());
    return window->CurrentView();
  }

  // Ctrl+V into the box, over whatever it held.
  static void PasteInto(DerizeVizo::Editor* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    box->setFocus();
    box->SelectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  }

  QStringList mMessages;
};

TEST_F(LongLineTest, EveryBoxTakesTheLineAndItsViewShowsTheResult) {
  const QString line = LongLine();
  const QString token = LongToken();
  struct Case {
    const char* tool;
    const char* box;
    QString text;
    std::function<void(ToolView*)> check;
  };
  const Case cases[] = {
      {"Hash Generator", "InputArea", line,
       [&](ToolView* view) {
         auto* ui = dynamic_cast<HashUI*>(view);
         ASSERT_NE(ui, nullptr);
         const QByteArray bytes = line.toUtf8();
         EXPECT_EQ(ui->StatusLabel()->text(), Count(bytes.size()) + " bytes of text");
         EXPECT_EQ(ui->Sha256Field()->text(), Digests::Hex(Digests::Digest(Digests::Algorithm::Sha256, bytes), false));
       }},
      {"JWT Debugger", "TokenArea", token,
       [&](ToolView* view) {
         auto* ui = dynamic_cast<JWTUI*>(view);
         ASSERT_NE(ui, nullptr);
         const JwtDecoding::Decoded decoded = JwtDecoding::Decode(token, QString(), 0);
         EXPECT_EQ(ui->StatusLabel()->text(), decoded.status);
         ASSERT_TRUE(decoded.claims.startsWith("sub:  xxx"));
         EXPECT_EQ(ui->ClaimsArea()->Text(), decoded.claims);
         EXPECT_EQ(ui->PayloadArea()->Text().size(), decoded.payload.size());
       }},
      {"URL Tools", "InputArea", line,
       [&](ToolView* view) {
         auto* ui = dynamic_cast<URLToolsUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->ModeMenu()->SelectedSegment(), 0);
         EXPECT_EQ(ui->OutputArea()->Text(), URLCoding::PercentEncode(line, false));
         EXPECT_EQ(ui->StatusLabel()->text(), "Encoded.");
       }},
      {"Barcodes", "InputArea", line,
       [&](ToolView* view) {
         auto* ui = dynamic_cast<QRCodeUI*>(view);
         ASSERT_NE(ui, nullptr);
         // Far more than any barcode holds: said, and nothing drawn.
         EXPECT_TRUE(ui->CreateStatus()->text().startsWith("That text can't be turned into this barcode: "))
             << ui->CreateStatus()->text().toStdString();
       }},
      {"HTML Entities", "InputArea", line,
       [&](ToolView* view) {
         auto* ui = dynamic_cast<HtmlEntityUI*>(view);
         ASSERT_NE(ui, nullptr);
         const QString out = HtmlEntities::Encode(line, ui->StyleMenu()->currentIndex());
         EXPECT_EQ(ui->OutputArea()->Text(), out);
         EXPECT_EQ(ui->StatusLabel()->text(),
                   Count(CodePoints::Count(line)) + " characters in, " + Count(CodePoints::Count(out)) + " out.");
       }},
      {"Backslash Escape", "InputArea", line,
       [&](ToolView* view) {
         auto* ui = dynamic_cast<BackslashEscapeUI*>(view);
         ASSERT_NE(ui, nullptr);
         EXPECT_EQ(ui->ModeMenu()->SelectedSegment(), 0);
         EXPECT_EQ(ui->OutputArea()->Text(),
                   BackslashEscape::Escape(line, ui->StyleMenu()->currentIndex(), ui->NonAsciiCheck()->isChecked(),
                                           ui->WrapCheck()->isChecked()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    ToolView* view = Show(c.tool);
    ASSERT_NE(view, nullptr);
    auto* box = view->findChild<DerizeVizo::Editor*>(QString::fromLatin1(c.box));
    ASSERT_NE(box, nullptr) << c.box << " is no plain editor";
    PasteInto(box, c.text);
    EXPECT_EQ(box->Text(), c.text);
    // A view may convert such a line on a worker thread.
    ASSERT_TRUE(ViewTesting::WaitForWork());
    c.check(view);
  }
}

// A box that stays a Qt text control bounds its lines (and says why it
// refuses a longer one); every other box is the project's editor.
TEST_F(LongLineTest, NoEditableBoxIsAQtTextDocumentWithoutALineLimit) {
  const QString line = LongLine();
  for (ITool* tool : ToolRegistry::All()) {
    SCOPED_TRACE(tool->ToolName().toStdString());
    ToolView* view = Show(tool->ToolName().toLatin1().constData());
    ASSERT_NE(view, nullptr);
    for (QPlainTextEdit* area : view->findChildren<QPlainTextEdit*>()) {
      if (area->isReadOnly()) continue;
      EXPECT_TRUE(ExactText::Refuses(area, line)) << area->objectName().toStdString();
    }
    for (QTextEdit* area : view->findChildren<QTextEdit*>())
      EXPECT_TRUE(area->isReadOnly()) << area->objectName().toStdString();
  }
}

}  // namespace
