// The least a Qt Widgets program does to show a window, quitting once the
// window has painted. It says so on its standard output first, as the
// Mossglint probe does. With "--text" the window shows one line of text in
// the default font, so the cost of a first line of text (font engine, glyphs,
// shaping) is known apart from the window's own.
#include "bench/app/PaintedLine.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstring>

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
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
    window.setCentralWidget(new QLabel("The quick brown fox jumps over the lazy dog", &window));
  window.resize(1000, 800);
  QTimer::singleShot(0, &window, [&window] { window.show(); });
  return app.exec();
}
