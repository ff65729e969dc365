#pragma once

// Helpers for the preview views' tests: waits on the web view that are
// bounded and never sleep a fixed time, typed input, and a recorder that
// stands in for the system browser and mail client.

#include "editor/control/Editor.h"
#include "tests/support/WaitScale.h"
#include "tools/preview/PreviewPage.h"
#include "tools/preview/PreviewViewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QUrl>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <optional>

namespace PreviewTesting {

// Long enough for a loaded machine to start the web engine's processes
// (longer in a sanitizer build).
inline const int kWait = TestTiming::Scaled(30000);

// Waits until `condition` holds, or fails the test after kWait.
inline bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kWait); }

// Runs `script` in the viewer's world and waits for its result.
// The answer is kept apart from this frame: when the wait runs out, a late
// answer must not write into a frame that has returned.
inline QVariant Evaluate(PreviewViewer* viewer, const QString& script) {
  auto result = std::make_shared<std::optional<QVariant>>();
  viewer->RunScript(script, [result](const QVariant& value) { *result = value; });
  EXPECT_TRUE(WaitFor([&] { return result->has_value(); })) << script.toStdString();
  return result->value_or(QVariant());
}

// Types into the editor as key presses; "\n" presses Return, which the
// editor stores as CR.
inline void Type(DerizeVizo::Editor* editor, const QString& text) {
  editor->setFocus();
  for (const QChar c : text) {
    const bool ret = c == QLatin1Char('\n');
    QKeyEvent press(QEvent::KeyPress, ret ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                    ret ? QString() : QString(c));
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, ret ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                      ret ? QString() : QString(c));
    QApplication::sendEvent(editor, &release);
  }
}

// The page's own number in its address; a new load gets a new one.
inline QString PageAddress(PreviewViewer* viewer) { return viewer->Page()->OwnUrl().toString(); }

// Records the URLs the views hand to the system instead of opening them.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  explicit UrlRecorder(QStringList schemes) : mSchemes(std::move(schemes)) {
    for (const QString& scheme : mSchemes) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~UrlRecorder() override {
    for (const QString& scheme : mSchemes) QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> Opened;

 public slots:
  void Open(const QUrl& url) { Opened << url; }

 private:
  QStringList mSchemes;
};

}  // namespace PreviewTesting
