/*
 * Lays out a small window as an optional menu bar above a content widget, and centres windows on
 * the primary screen. The maker set beforehand is asked for a bar each time a window is built.
 */
#include "app/widgets/WindowContent.h"

#include "app/widgets/AnchorLayout.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace {

// A local static is made on first use, so the maker can be set at any point of start-up.
MenuBarMaker& Maker() {
  static MenuBarMaker maker;
  return maker;
}

}  // namespace

void SetWindowMenuBarMaker(MenuBarMaker make) { Maker() = std::move(make); }

AnchorLayout* AddMenuBarAndContent(QWidget* window, QSize designSize, QSize minimumSize) {
  auto* frame = new QVBoxLayout(window);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  if (Maker()) frame->setMenuBar(Maker()(window));
  auto* content = new QWidget(window);
  content->setObjectName("Content");
  // A default QSize is -1 by -1, hence invalid, and falls back to the design size.
  content->setMinimumSize(minimumSize.isValid() ? minimumSize : designSize);
  frame->addWidget(content);
  auto* layout = new AnchorLayout(content, designSize);
  content->resize(designSize);
  return layout;
}

void CenterOnMainScreen(QWidget* window) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame = window->geometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}
