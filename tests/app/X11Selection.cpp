// X11's primary selection in the tools' text boxes, on a real X server with
// a window manager, both started here before the application object: what
// the user selects in a plain area or a code editor, with the pointer or the
// keys, is the selection another X client reads; a middle click pastes what
// another client selected, where it is clicked; a read-only box takes
// nothing. The other client is x11_selection_client.
#include "app/views/ToolView.h"
#include "editor/control/Editor.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XServer.h"
#include "tools/encoding/Base64Tool.h"
#include "tools/encoding/Base64UI.h"
#include "tools/security/JWTTool.h"
#include "tools/security/JWTUI.h"
#include "tools/text/TextDiffTool.h"
#include "tools/text/TextDiffUI.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest/QTest>

#include <memory>

namespace {

std::unique_ptr<XServer> gServer;
std::unique_ptr<WindowManager> gManager;
QString gWhy;

}  // namespace

// The X server and its window manager must run before the application
// object connects to the display.
QApplication* CreateTestApplication(int& argc, char** argv) {
  gServer = std::make_unique<XServer>("1280x800x24", &gWhy);
  if (gWhy.isEmpty()) gManager = std::make_unique<WindowManager>(gServer->Display(), &gWhy);
  if (gWhy.isEmpty()) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", gServer->Display().toLocal8Bit());
  }
  return new QApplication(argc, argv);
}

namespace {

using DerizeVizo::Editor;

struct ClientRun {
  int exitCode = -1;
  QString output;
  QString errors;
};

// Runs the other client to its end while this program goes on answering
// the X server: the client may be asking it for the selection it owns.
ClientRun RunClient(const QStringList& arguments) {
  QProcess client;
  QEventLoop loop;
  QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  client.start(X11_SELECTION_CLIENT, arguments);
  if (!client.waitForStarted(30000)) return {-1, QString(), client.errorString()};
  if (client.state() != QProcess::NotRunning) loop.exec();
  if (client.state() != QProcess::NotRunning) {
    client.kill();
    client.waitForFinished();
    return {-1, QString(), "the client hung"};
  }
  return {client.exitCode(), QString::fromUtf8(client.readAllStandardOutput()),
          QString::fromLocal8Bit(client.readAllStandardError())};
}

// What the X server's primary selection holds, as another client reads it.
QString PrimaryOfAnotherClient() {
  const ClientRun run = RunClient({"read"});
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  return run.output;
}

// Another client owning the primary selection with `text` while it lives.
class OwningClient {
 public:
  explicit OwningClient(const QString& text) {
    mProcess.start(X11_SELECTION_CLIENT, {"own", text});
    mProcess.waitForStarted(30000);
    while (!mProcess.canReadLine() && mProcess.waitForReadyRead(30000)) {
    }
    mOwned = mProcess.readLine().trimmed() == "owned";
  }
  ~OwningClient() {
    mProcess.terminate();
    if (!mProcess.waitForFinished(10000)) mProcess.kill();
    mProcess.waitForFinished();
  }
  OwningClient(const OwningClient&) = delete;
  OwningClient& operator=(const OwningClient&) = delete;

  bool Owned() const { return mOwned; }
  QString Errors() { return QString::fromLocal8Bit(mProcess.readAllStandardError()); }

 private:
  QProcess mProcess;
  bool mOwned = false;
};

// The middle of the row at character `offset`, in the viewport.
QPoint PointAt(Editor* area, qint64 offset) {
  double x = 0, bottom = 0;
  area->XYAtCharPos(offset, x, bottom);
  return QPoint(static_cast<int>(x), static_cast<int>(bottom - area->TextHeight() / 2));
}

class X11SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The servers are installed with the build's packages: a machine
    // without them has not run these tests, which is no pass.
    ASSERT_TRUE(gWhy.isEmpty()) << gWhy.toStdString();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
    mBase64.reset(static_cast<Base64UI*>(Base64Tool().CreateView()));
    mDiff.reset(static_cast<TextDiffUI*>(TextDiffTool().CreateView()));
    mJwt.reset(static_cast<JWTUI*>(JWTTool().CreateView()));
    for (QWidget* view : {static_cast<QWidget*>(mBase64.get()), static_cast<QWidget*>(mDiff.get()),
                          static_cast<QWidget*>(mJwt.get())}) {
      view->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    }
  }

  void Activate(Editor* area) {
    QApplication::setActiveWindow(area->window());
    area->setFocus();
    QApplication::processEvents();
  }

  std::unique_ptr<Base64UI> mBase64;
  std::unique_ptr<TextDiffUI> mDiff;
  std::unique_ptr<JWTUI> mJwt;
};

// Dragged over with the left button, a word of each box, editable or
// read-only, plain or a code editor, is the selection.
TEST_F(X11SelectionTest, WhatThePointerSelectsIsTheSelectionAnotherClientReads) {
  const struct {
    const char* name;
    Editor* area;
    qint64 from, to;
  } cases[] = {
      {"Base64's input", mBase64->InputArea, 6, 10},
      {"Base64's output", mBase64->OutputArea, 0, 5},
      {"Text Diff's original", mDiff->LeftArea(), 11, 16},
      {"JWT's claims", mJwt->ClaimsArea(), 17, 22},
      {"JWT's header, a code editor", mJwt->HeaderArea(), 23, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Editor* area = c.area;
    area->SetText(QString("alpha beta gamma delta epsilon zeta eta"));
    Activate(area);
    const QString expected = area->Text().mid(c.from, c.to - c.from);
    QWidget* viewport = area->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, PointAt(area, c.from));
    QTest::mouseMove(viewport, PointAt(area, c.to));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, PointAt(area, c.to));
    ASSERT_EQ(area->SelectionText(), expected);
    EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection), expected);
    EXPECT_EQ(PrimaryOfAnotherClient(), expected);
  }
}

// Shift with End and Ctrl+End selects too.
TEST_F(X11SelectionTest, WhatTheKeysSelectIsTheSelection) {
  Editor* area = mDiff->RightArea();
  area->SetText(QString("first line\nsecond line"));
  Activate(area);
  area->SetCaretPos(0);
  QTest::keyClick(area, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(PrimaryOfAnotherClient(), "first line");
  QTest::keyClick(area, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(PrimaryOfAnotherClient(), "first line\nsecond line");
}

// The middle button pastes another client's selection at the place
// clicked, leaving the box's own selection out of it; read-only boxes take
// nothing.
TEST_F(X11SelectionTest, AMiddleClickPastesAnotherClientsSelectionWhereClicked) {
  OwningClient owner("pasted ");
  ASSERT_TRUE(owner.Owned()) << owner.Errors().toStdString();
  const struct {
    const char* name;
    Editor* area;
    QString text;
    qint64 at;
    QString expected;
  } cases[] = {
      {"Base64's input", mBase64->InputArea, "alpha beta", 6, "alpha pasted beta"},
      {"Text Diff's original, with a selection of its own", mDiff->LeftArea(), "one two\nthree", 8,
       "one two\npasted three"},
      {"JWT's claims, read-only", mJwt->ClaimsArea(), "sub: 1", 3, "sub: 1"},
      {"JWT's header, read-only", mJwt->HeaderArea(), "{}", 1, "{}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Editor* area = c.area;
    area->SetText(c.text);
    Activate(area);
    area->ChangeSelection(0, 3, false);
    QTest::mouseClick(area->viewport(), Qt::MiddleButton, {}, PointAt(area, c.at));
    EXPECT_EQ(area->Text(), c.expected);
    if (c.expected != c.text) {
      EXPECT_EQ(area->CaretPos(), c.at + 7);
    }
  }
  // The view hears of the paste as of any edit.
  EXPECT_EQ(mBase64->OutputArea->Text(), QString::fromLatin1(QByteArray("alpha pasted beta").toBase64()));
}

}  // namespace
