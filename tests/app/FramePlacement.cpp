// Where the main window comes back, on a real X server with a window
// manager (openbox): the title bar and borders are the window manager's, and
// so are placing and maximising. Each case runs the real application
// (frame_probe) from a settings file the test writes, and reads where the
// window stood and what the settings kept when it was closed.
#include "tests/support/WindowManager.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

QRect ToRect(const QJsonValue& value) {
  const QJsonArray a = value.toArray();
  return QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
}

std::string Text(const QRect& r) {
  return QString("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// An X server of one screen's size with the window manager on it.
struct Desktop {
  explicit Desktop(const char* screen) : server(screen, &why) {
    if (why.isEmpty()) manager = std::make_unique<WindowManager>(server.Display(), &why);
  }
  QString why;
  XServer server;
  std::unique_ptr<WindowManager> manager;
};

// Where a window stood, as the probe saw it.
struct Seen {
  QRect frame;   // title bar and borders included
  QRect window;  // the window's own area
  QRect available;
  bool maximized = false;
  bool maximizeChecked = false;  // Window > Maximize
};

Seen ToSeen(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  return {ToRect(o["frame"]), ToRect(o["window"]), ToRect(o["available"]), o["maximized"].toBool(),
          o["maximizeChecked"].toBool()};
}

// A home of its own, whose settings file the application reads and writes.
class Home {
 public:
  QString SettingsPath() const { return mFolder.filePath(".local/share/Mossglint/settings.json"); }

  void Save(const QJsonObject& settings) {
    QDir().mkpath(QFileInfo(SettingsPath()).path());
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(settings).toJson(QJsonDocument::Compact));
  }

  QJsonObject Settings() const {
    QFile file(SettingsPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  // Runs the application on `desktop` until the probe has done `action`;
  // the window where it stood first and last.
  std::optional<std::pair<Seen, Seen>> Run(const Desktop& desktop, const QString& action) {
    const QString resultPath = mFolder.filePath("result.json");
    QFile::remove(resultPath);
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", desktop.server.Display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", mFolder.path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                             "QT_QPA_PLATFORMTHEME"})
      env.remove(name);
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(FRAME_PROBE, {resultPath, action});
    if (!probe.waitForStarted(30000) || !probe.waitForFinished(300000) || probe.exitCode() != 0) {
      ADD_FAILURE() << "the probe did not finish: " << probe.errorString().toStdString();
      return std::nullopt;
    }
    QFile file(resultPath);
    if (!file.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << "the probe wrote no result";
      return std::nullopt;
    }
    const QJsonObject result = QJsonDocument::fromJson(file.readAll()).object();
    return std::make_pair(ToSeen(result["start"]), ToSeen(result["end"]));
  }

 private:
  QTemporaryDir mFolder;
};

QJsonObject Frame(int left, int top, int width, int height) {
  return {{"windowLeft", left}, {"windowTop", top}, {"windowWidth", width}, {"windowHeight", height}};
}

// A frame kept from a larger screen comes back whole, title bar included, on
// the screen the window opens on; one that fits stays where it was, at its
// size, start after start; one that only fits moved stays as large. The settings keep the
// frame the window had when it closed, in the same four keys.
TEST(FramePlacementTest, ASavedFrameComesBackWholeOnTheScreen) {
  struct Case {
    const char* name;
    const char* screen;
    QRect saved;  // the frame's position, the window's own size
    bool keepsPlace;
    bool keepsSize;
  };
  const Case cases[] = {
      {"from a larger screen", "1280x720x24", QRect(900, 400, 1500, 1000), false, false},
      {"fits", "1920x1080x24", QRect(300, 200, 1100, 750), true, true},
      {"fits, near the top", "1920x1080x24", QRect(100, 100, 1200, 900), true, true},
      {"fits a laptop's screen", "1440x900x24", QRect(100, 20, 1200, 800), true, true},
      {"past the right and bottom edges", "1920x1080x24", QRect(1200, 500, 1100, 750), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desktop desktop(c.screen);
    if (!desktop.why.isEmpty()) GTEST_SKIP() << desktop.why.toStdString();
    Home home;
    home.Save(Frame(c.saved.x(), c.saved.y(), c.saved.width(), c.saved.height()));
    const auto seen = home.Run(desktop, QString());
    ASSERT_TRUE(seen.has_value());
    const Seen& at = seen->first;
    ASSERT_FALSE(at.available.isEmpty());
    ASSERT_NE(at.frame, at.window) << "the window manager drew no frame";
    EXPECT_TRUE(at.available.contains(at.frame)) << Text(at.frame) << " on " << Text(at.available);
    if (c.keepsPlace) {
      EXPECT_EQ(at.frame.topLeft(), c.saved.topLeft());
    }
    if (c.keepsSize) {
      EXPECT_EQ(at.window.size(), c.saved.size());
    } else {
      // As large as the screen lets it be, in width; in height, the room
      // the window keeps for a title bar comes off as well, down to the
      // window's minimum height.
      EXPECT_EQ(at.frame.width(), at.available.width());
      EXPECT_EQ(at.window.height(), std::max(680, std::min(c.saved.height(), at.available.height() - 60)));
    }
    const QJsonObject settings = home.Settings();
    EXPECT_EQ(settings["windowLeft"].toInt(), at.frame.x());
    EXPECT_EQ(settings["windowTop"].toInt(), at.frame.y());
    EXPECT_EQ(settings["windowWidth"].toInt(), at.window.width());
    EXPECT_EQ(settings["windowHeight"].toInt(), at.window.height());
    if (c.keepsPlace) {
      // And once more from what it kept: not a pixel further.
      const auto again = home.Run(desktop, QString());
      ASSERT_TRUE(again.has_value());
      EXPECT_EQ(again->first.frame, at.frame);
      EXPECT_EQ(again->first.window, at.window);
    }
  }
}

// Closed maximised, the window comes back maximised, and going back from
// maximised returns it to the frame it had before. Window > Maximize does
// both ways, checked while the window is maximised.
TEST(FramePlacementTest, AMaximisedWindowComesBackMaximisedWithItsNormalFrame) {
  Desktop desktop("1280x800x24");
  if (!desktop.why.isEmpty()) GTEST_SKIP() << desktop.why.toStdString();
  Home home;
  const QRect normal(100, 60, 1000, 700);
  home.Save(Frame(normal.x(), normal.y(), normal.width(), normal.height()));

  const auto first = home.Run(desktop, "maximize");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(QRect(first->first.frame.topLeft(), first->first.window.size()), normal);
  ASSERT_TRUE(first->second.maximized);
  EXPECT_FALSE(first->first.maximizeChecked);
  EXPECT_TRUE(first->second.maximizeChecked);
  EXPECT_GT(first->second.window.width(), normal.width());
  QJsonObject settings = home.Settings();
  EXPECT_EQ(settings["windowMaximized"].toInt(), 1);
  // The four frame keys hold the frame to go back to.
  EXPECT_EQ(settings["windowLeft"].toInt(), normal.x());
  EXPECT_EQ(settings["windowTop"].toInt(), normal.y());
  EXPECT_EQ(settings["windowWidth"].toInt(), normal.width());
  EXPECT_EQ(settings["windowHeight"].toInt(), normal.height());

  const auto second = home.Run(desktop, "normal");
  ASSERT_TRUE(second.has_value());
  EXPECT_TRUE(second->first.maximized) << "the window did not come back maximised";
  EXPECT_EQ(second->first.window.size(), first->second.window.size());
  EXPECT_TRUE(second->first.maximizeChecked);
  EXPECT_FALSE(second->second.maximized) << "Window > Maximize did not restore the maximised window";
  EXPECT_FALSE(second->second.maximizeChecked);
  EXPECT_EQ(QRect(second->second.frame.topLeft(), second->second.window.size()), normal);
  settings = home.Settings();
  EXPECT_EQ(settings["windowMaximized"].toInt(), 0);
  EXPECT_EQ(settings["windowLeft"].toInt(), normal.x());
  EXPECT_EQ(settings["windowWidth"].toInt(), normal.width());
}

}  // namespace
