// The main window on laptop screens, on a real X server: an Xvfb server of
// the screen's size runs the real application (window_probe), which shows
// HTML Preview and Markdown Preview. Every control the window shows must
// lie on the screen and inside the window, and opening the first preview
// must keep the window's native window (the web view's surface must not
// make the window go away and come back). The first paint must not wait
// for the OpenGL driver or for image-format plugins.
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <unistd.h>

namespace {

QRect ToRect(const QJsonValue& value) {
  const QJsonArray a = value.toArray();
  return QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
}

struct Screen {
  const char* size;   // Xvfb's screen
  const char* scale;  // QT_SCALE_FACTOR, or empty
};

class WindowOnScreenTest : public ::testing::TestWithParam<Screen> {};

TEST_P(WindowOnScreenTest, BothPreviewsShowEveryControlOnTheScreenInTheSameWindow) {
  QString why;
  XServer server(GetParam().size, &why);
  if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString resultPath = folder.filePath("result.json");

  QProcess probe;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", server.Display());
  env.insert("QT_QPA_PLATFORM", "xcb");
  // Each screen is a first start: no tool or frame kept from the last.
  env.insert("HOME", folder.path());
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) env.remove(name);
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_SCALE_FACTOR");
  if (*GetParam().scale != '\0') env.insert("QT_SCALE_FACTOR", GetParam().scale);
  // Chromium refuses its sandbox to root.
  if (geteuid() == 0) env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  probe.setProcessEnvironment(env);
  probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  probe.start(WINDOW_PROBE, {resultPath});
  ASSERT_TRUE(probe.waitForStarted(30000));
  ASSERT_TRUE(probe.waitForFinished(400000)) << "the probe did not finish";
  ASSERT_EQ(probe.exitCode(), 0);

  QFile file(resultPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject result = QJsonDocument::fromJson(file.readAll()).object();
  const QRect available = ToRect(result["available"]);
  ASSERT_FALSE(available.isEmpty());

  EXPECT_EQ(result["nativeAfter"].toString(), result["nativeBefore"].toString())
      << "the window's native window was made again";
  EXPECT_EQ(result["nativeChanges"].toInt(), 0);
  EXPECT_EQ(result["hidden"].toInt(), 0) << "the window was hidden";
  // Loading the GL driver costs more than all else the first window needs.
  EXPECT_EQ(result["glAtFirstPaint"].toArray(), QJsonArray()) << "the first paint waited for the OpenGL driver";

  const QJsonArray shown = result["shown"].toArray();
  ASSERT_EQ(shown.size(), 2);
  for (const QJsonValue& value : shown) {
    const QJsonObject tool = value.toObject();
    const std::string name = tool["tool"].toString().toStdString();
    EXPECT_TRUE(tool["loaded"].toBool()) << name << ": the page did not load";
    EXPECT_TRUE(tool["visible"].toBool()) << name;
    const QRect frame = ToRect(tool["frame"]);
    const QRect content = ToRect(tool["content"]);
    EXPECT_TRUE(available.contains(frame)) << name << ": the window is not on the screen";
    const QJsonArray controls = tool["controls"].toArray();
    EXPECT_GT(controls.size(), 10) << name;
    bool sawStatus = false;
    for (const QJsonValue& c : controls) {
      const QString control = c.toObject()["name"].toString();
      const QRect r = ToRect(c.toObject()["rect"]);
      sawStatus = sawStatus || control == "StatusLabel";
      EXPECT_TRUE(available.contains(r)) << name << ": " << control.toStdString() << " is off the screen";
      EXPECT_TRUE(content.contains(r)) << name << ": " << control.toStdString() << " is outside the window";
    }
    EXPECT_TRUE(sawStatus) << name << ": no status line";
  }
}

INSTANTIATE_TEST_SUITE_P(Laptops, WindowOnScreenTest,
                         ::testing::Values(Screen{"1366x768x24", ""}, Screen{"1280x720x24", ""},
                                           Screen{"2560x1440x24", "2"}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.size).substr(0, std::string(info.param.size).rfind('x')) +
                                  (*info.param.scale != '\0' ? std::string("at") + info.param.scale : "");
                         });

}  // namespace
