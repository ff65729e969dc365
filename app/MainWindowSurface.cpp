#include "app/MainWindowSurface.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

namespace MainWindowSurface {

void PrepareForWebViews(QWidget* window) {
  // The shared context the application object makes exists and works only
  // where OpenGL does (not on the offscreen platform, which the web views
  // draw on without it).
  const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
  if (shared == nullptr || !shared->isValid()) return;
  auto* surface = new QOpenGLWidget(window);
  surface->setObjectName("WebViewSurface");
  surface->setAttribute(Qt::WA_DontShowOnScreen);
  surface->setGeometry(0, 0, 0, 0);
  surface->hide();
}

}  // namespace MainWindowSurface
