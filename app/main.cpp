#include "app/TextFiles.h"
#include "app/ToolRegistry.h"
#include "tools/AllTools.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  TextFiles::_Initialize();
  ToolRegistry::SetToolTable(AllTools());
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Mossglint");
  window.resize(1000, 800);
  window.show();
  return app.exec();
}
