#pragma once

// The window systems the probe tests run the real application in, each
// started by the test: a headless Wayland compositor, or an X server with a
// window manager. A session that could not start says why in `why`.
#include "tests/support/Compositor.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XServer.h"

#include <QProcessEnvironment>
#include <QString>

#include <memory>

struct Session {
  virtual ~Session() = default;
  QString why;
  // Points `env` at this session's display.
  virtual void Enter(QProcessEnvironment& env) const = 0;
};

struct WaylandSession : Session {
  WaylandSession(int width, int height) : compositor(width, height, &why) {}
  void Enter(QProcessEnvironment& env) const override {
    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert("WAYLAND_DISPLAY", compositor.Socket());
    env.insert("XDG_RUNTIME_DIR", compositor.RuntimeFolder());
    // No X server to fall back on.
    env.remove("DISPLAY");
  }
  Compositor compositor;
};

struct X11Session : Session {
  X11Session(int width, int height) : server(QString("%1x%2x24").arg(width).arg(height), &why) {
    if (why.isEmpty()) manager = std::make_unique<WindowManager>(server.Display(), &why);
  }
  void Enter(QProcessEnvironment& env) const override {
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", server.Display());
    env.remove("WAYLAND_DISPLAY");
  }
  XServer server;
  std::unique_ptr<WindowManager> manager;
};
