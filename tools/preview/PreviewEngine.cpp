#include "tools/preview/PreviewEngine.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QtGlobal>

#include <unistd.h>

// Qt sets its shared context through this function, exported for the
// libraries of its own that come late, as the web engine does.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace PreviewEngine {

namespace {

QOpenGLContext* gShared = nullptr;

// Runs as the application object goes, after the web engine has gone: the
// engine's own clean-up was registered later, and these run last first.
void ReleaseSharedContext() {
  if (QOpenGLContext::globalShareContext() == gShared) qt_gl_set_global_share_context(nullptr);
  delete gShared;
  gShared = nullptr;
}

QLoggingCategory::CategoryFilter gEarlierFilter = nullptr;

// Chained after whatever filter was in place (the rules of QT_LOGGING_RULES
// among them), so only the engine's own category changes.
void QuietFilter(QLoggingCategory* category) {
  if (gEarlierFilter != nullptr) gEarlierFilter(category);
  if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0) {
    category->setEnabled(QtDebugMsg, false);
    category->setEnabled(QtInfoMsg, false);
  }
}

}  // namespace

void QuietenSetUpReport() {
  static const bool installed = [] {
    gEarlierFilter = QLoggingCategory::installFilter(QuietFilter);
    return true;
  }();
  Q_UNUSED(installed);
}

void LeaveSandboxOutForRoot() {
  // The engine reads this as it starts (with its first profile or page), as
  // it would from the environment of a root developer's `make run`.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void Prepare() {
  QuietenSetUpReport();
  LeaveSandboxOutForRoot();
  PrepareSharedContext();
}

void PrepareSharedContext() {
  if (QOpenGLContext::globalShareContext() != nullptr) return;
  // The start-up leaves this out (Qt::AA_ShareOpenGLContexts would make it
  // with the application object): making an OpenGL context loads the GL
  // driver, which would cost the first window more than all else.
  gShared = new QOpenGLContext;
  gShared->create();
  qt_gl_set_global_share_context(gShared);
  qAddPostRoutine(ReleaseSharedContext);
}

}  // namespace PreviewEngine
