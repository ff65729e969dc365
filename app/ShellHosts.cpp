/*
 * Connects the update check, the About window and the small windows to the application's settings,
 * version, tool registry and menu bar. Install hands over two adapter objects and a function that
 * makes menu bars. The adapters hold no data and look up each answer when asked, so a changed
 * setting shows at the next question.
 */
#include "app/ShellHosts.h"

#include "app/App.h"
#include "app/Feedback.h"
#include "app/MainMenuBar.h"
#include "app/Settings.h"
#include "app/ToolRegistry.h"
#include "app/about/AboutHost.h"
#include "app/about/AboutWindow.h"
#include "app/update/UpdateHost.h"
#include "app/update/UpdateManager.h"
#include "app/widgets/WindowContent.h"

namespace {

class SettingsUpdateHost final : public UpdateHost {
 public:
  QString Version() const override {
    return QString::number(App::kMajorVersion) + "." + QString::number(App::kMinorVersion) + "." +
           QString::number(App::kBugVersion);
  }
  qint64 Integer(const QString& key, qint64 fallback) const override { return Settings::GetInteger(key, fallback); }
  QString String(const QString& key, const QString& fallback) const override {
    return Settings::GetString(key, fallback);
  }
  void Store(const QString& key, qint64 value) override {
    Settings::SetInteger(key, value);
    // Setting alone changes memory; saving here puts the value on file without waiting for another
    // caller.
    Settings::Save();
  }
  void Store(const QString& key, const QString& value) override {
    Settings::SetString(key, value);
    Settings::Save();
  }
  QString SettingsFile() const override { return Settings::SettingsFile(); }
};

class RegistryAboutHost final : public AboutHost {
 public:
  int ToolCount() const override { return static_cast<int>(ToolRegistry::All().size()); }
  QString Website() const override { return Feedback::kServer; }
};

}  // namespace

namespace ShellHosts {

void Install() {
  // Stateless, so one of each serves every application object a process makes.
  static SettingsUpdateHost update;
  static RegistryAboutHost about;
  // Passed by address: static storage keeps both hosts alive after Install returns.
  UpdateManager::SetHost(&update);
  AboutWindow::SetHost(&about);
  // Instance() runs when a window wants its bar, not during Install.
  SetWindowMenuBarMaker([](QWidget* window) { return MainMenuBar::Instance()->CreateBarFor(window); });
}

}  // namespace ShellHosts
