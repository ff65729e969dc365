#pragma once

#include <QSize>

#include <functional>

class AnchorLayout;
class QMenuBar;
class QWidget;

// The frame of the application's small windows: the shared menu bar on top,
// so the application's menus stay in place while the window is in front,
// and below it a content area of `designSize` whose controls are placed
// with the returned layout. The content area never gets smaller than
// `minimumSize` (default: its designed size).
AnchorLayout* AddMenuBarAndContent(QWidget* window, QSize designSize, QSize minimumSize = {});

// How a small window gets its own copy of the shared menu bar. The
// application sets it once at start-up; while none is set, the windows go
// without a menu bar.
using MenuBarMaker = std::function<QMenuBar*(QWidget* window)>;
void SetWindowMenuBarMaker(MenuBarMaker make);

// Moves `window` so that it stands centred on the main screen.
void CenterOnMainScreen(QWidget* window);
