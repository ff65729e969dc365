#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Mossglint");
  window.resize(940, 680);
  window.show();
  return app.exec();
}
