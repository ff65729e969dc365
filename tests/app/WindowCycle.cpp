// The real application (window_cycle_probe) through a session's worth of
// window changes, as a native Wayland client of a headless compositor and as
// an X client under a window manager: it comes back maximised from a frame
// larger than the screen, shows every tool, is restored, closed and made
// again by the status item's Show, maximised and restored again, and quits
// with code 0. A Wayland compositor ends a client that sizes its window
// against the state it configured, so a wrong step there ends the program.
// The compositor has no input seat: keys and the clipboard are left to the
// X11 tests.
#include "tests/app/ProbeSessions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 640;
const QSize kDesignedMinimum(940, 680);

// A saved frame larger than the screen, closed maximised, on a place only a
// window system that lets clients place windows could have given.
const QJsonObject kSaved{{"windowLeft", 40},     {"windowTop", 30},      {"windowWidth", 1600},
                         {"windowHeight", 1200}, {"windowMaximized", 1}, {"lastTool", "JSON Formatter"}};

QSize ToSize(const QJsonValue& value) {
  const QJsonArray a = value.toArray();
  return QSize(a.at(0).toInt(), a.at(1).toInt());
}

struct Platform {
  const char* name;
  std::unique_ptr<Session> (*make)();
  bool placesWindows;
};

class WindowCycleTest : public testing::TestWithParam<Platform> {};

TEST_P(WindowCycleTest, EveryToolRestoreRemakeAndQuit) {
  const std::unique_ptr<Session> session = GetParam().make();
  // The window systems are installed with the build's packages: a machine
  // without them has not run this test, which is no pass.
  ASSERT_TRUE(session->why.isEmpty()) << session->why.toStdString();

  QTemporaryDir home;
  const QString settingsPath = home.filePath(".local/share/Mossglint/settings.json");
  QDir().mkpath(QFileInfo(settingsPath).path());
  {
    QFile file(settingsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(kSaved).toJson(QJsonDocument::Compact));
  }

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QT_SCALE_FACTOR",
                           "QT_QPA_PLATFORMTHEME", "QT_WAYLAND_DISABLE_WINDOWDECORATION"})
    env.remove(name);
  env.insert("HOME", home.path());
  if (geteuid() == 0) env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  session->Enter(env);

  const QString resultPath = home.filePath("result.json");
  QProcess probe;
  probe.setProcessEnvironment(env);
  probe.start(WINDOW_CYCLE_PROBE, {resultPath});
  ASSERT_TRUE(probe.waitForStarted(30000));
  const bool finished = probe.waitForFinished(600000);
  if (!finished) probe.kill();
  probe.waitForFinished();
  const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
  ASSERT_TRUE(finished) << "the probe hung";
  ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit) << errors.toStdString();
  EXPECT_EQ(probe.exitCode(), 0) << errors.toStdString();
  EXPECT_FALSE(errors.contains("Protocol error")) << errors.toStdString();

  QFile file(resultPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the probe wrote no result";
  const QByteArray written = file.readAll();
  SCOPED_TRACE(written.toStdString());
  const QJsonObject result = QJsonDocument::fromJson(written).object();
  const QJsonObject start = result["start"].toObject();
  const QSize screen = ToSize(start["screen"]);
  ASSERT_EQ(screen, QSize(kScreenWidth, kScreenHeight));
  EXPECT_TRUE(start["maximized"].toBool()) << "the window did not come back maximised";
  EXPECT_TRUE(start["maximizeChecked"].toBool());
  EXPECT_EQ(start["tool"].toString(), "JSON Formatter");
  EXPECT_GT(result["toolCount"].toInt(), 0);
  EXPECT_EQ(result["toolsShown"].toArray().size(), result["toolCount"].toInt());

  // Restored, the window is no larger than its screen (the saved frame
  // was); an X window keeps its designed minimum even so.
  const QSize largest = GetParam().placesWindows ? QSize(kScreenWidth, kScreenHeight).expandedTo(kDesignedMinimum)
                                                 : QSize(kScreenWidth, kScreenHeight);
  for (const char* key : {"restored", "remadeRestored"}) {
    SCOPED_TRACE(key);
    const QJsonObject at = result[key].toObject();
    EXPECT_FALSE(at["maximized"].toBool());
    EXPECT_FALSE(at["maximizeChecked"].toBool());
    const QSize size = ToSize(at["size"]);
    EXPECT_LE(size.width(), largest.width());
    EXPECT_LE(size.height(), largest.height());
  }
  const QJsonObject remade = result["remade"].toObject();
  EXPECT_TRUE(remade["visible"].toBool()) << "Show made no visible window";
  EXPECT_TRUE(result["remadeRestoredMaximized"].toObject()["maximized"].toBool());

  QFile saved(settingsPath);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QJsonObject settings = QJsonDocument::fromJson(saved.readAll()).object();
  EXPECT_EQ(settings["windowMaximized"].toInt(), 0);
  if (GetParam().placesWindows) {
    EXPECT_GE(settings["windowLeft"].toInt(), 0);
    EXPECT_GE(settings["windowTop"].toInt(), 0);
  } else {
    // The compositor placed the window: the position a session that could
    // place it kept is left as it was.
    EXPECT_EQ(settings["windowLeft"].toInt(), kSaved["windowLeft"].toInt());
    EXPECT_EQ(settings["windowTop"].toInt(), kSaved["windowTop"].toInt());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, WindowCycleTest,
    testing::Values(
        Platform{"Wayland", [] { return std::unique_ptr<Session>(new WaylandSession(kScreenWidth, kScreenHeight)); },
                 false},
        Platform{"X11", [] { return std::unique_ptr<Session>(new X11Session(kScreenWidth, kScreenHeight)); }, true}),
    [](const testing::TestParamInfo<Platform>& info) { return std::string(info.param.name); });

}  // namespace
