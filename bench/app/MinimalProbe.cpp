// The least a Qt Widgets program does to show a window, quitting once the
// window has painted. It says so on its standard output first, as the
// Mossglint probe does.
#include "bench/app/PaintedLine.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {

class Window : public QMainWindow {
 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::Paint && !mPainted) {
      mPainted = true;
      QTimer::singleShot(0, qApp, [] {
        WritePaintedLine();
        QCoreApplication::quit();
      });
    }
    return QMainWindow::event(event);
  }

 private:
  bool mPainted = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Window window;
  window.setWindowTitle("Minimal");
  window.resize(1000, 800);
  QTimer::singleShot(0, &window, [&window] { window.show(); });
  return app.exec();
}
