#include "platform/FontRule.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace FontRule {

namespace {

// Every class a platform theme can give a font of its own, by the names Qt
// files them under (QComboMenuItem is a combo box's pop-up row, QTipLabel
// the tool tip), and the other controls the views use.
constexpr const char* kThemedClasses[] = {
    "QAbstractButton",
    "QPushButton",
    "QToolButton",
    "QCheckBox",
    "QRadioButton",
    "QLabel",
    "QTipLabel",
    "QMenu",
    "QMenuBar",
    "QComboBox",
    "QComboMenuItem",
    "QComboLineEdit",
    "QLineEdit",
    "QAbstractSpinBox",
    "QAbstractItemView",
    "QListView",
    "QTreeView",
    "QTableView",
    "QHeaderView",
    "QTabBar",
    "QGroupBox",
    "QStatusBar",
    "QTextEdit",
    "QPlainTextEdit",
    "QMessageBoxLabel",
    "QDockWidgetTitle",
    "QMdiSubWindowTitleBar",
    "QSmallFont",
    "QMiniFont",
};

std::optional<QFont> gRule;
bool gApplying = false;

bool ClassesHold(const QFont& rule) {
  for (const char* name : kThemedClasses)
    if (QApplication::font(name) != rule) return false;
  return true;
}

void Apply() {
  if (!gRule || gApplying) return;
  gApplying = true;
  // Setting the application's font also empties Qt's table of class fonts;
  // a class that still differs afterwards is given the rule by name.
  QApplication::setFont(*gRule);
  for (const char* name : kThemedClasses)
    if (QApplication::font(name) != *gRule) QApplication::setFont(*gRule, name);
  gApplying = false;
}

// Watches the application's events for the moments a theme's fonts can
// arrive; checks are cheap and act only when something differs.
class Keeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ApplicationFontChange:
      case QEvent::ThemeChange:
        if (!gApplying && !Holds()) Apply();
        break;
      case QEvent::Polish:
        // A class font set while no widget of the class existed shows
        // first when one is made.
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget != nullptr && gRule && !gApplying && QApplication::font(widget) != *gRule)
          Apply();
        break;
      default:
        break;
    }
    return false;
  }
};

QPointer<Keeper> gKeeper;

}  // namespace

void Hold(const QFont& font) {
  gRule = font;
  Apply();
  if (!gKeeper && qApp != nullptr) {
    gKeeper = new Keeper(qApp);
    qApp->installEventFilter(gKeeper);
  }
}

void HoldSystemFont() { Hold(Fonts::Named(QStringLiteral("System"))); }

bool Holds() { return !gRule || (QApplication::font() == *gRule && ClassesHold(*gRule)); }

}  // namespace FontRule
