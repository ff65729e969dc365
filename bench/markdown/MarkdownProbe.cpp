// The engine as a command-line converter, for measuring it as a whole
// process beside cmark: reads the Markdown file named as its argument and
// writes the HTML to its standard output, as cmark does.

#include "markdown/render/ToHTML.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  // Each stage's input goes as soon as the next stage has it, as a converter
  // that streams would not hold it either.
  QString markdown = QString::fromUtf8(file.readAll());
  file.close();
  QString text = DuvavozeZiz::ToHTML(markdown);
  markdown = QString();
  const QByteArray html = text.toUtf8();
  text = QString();
  return std::fwrite(html.constData(), 1, size_t(html.size()), stdout) == size_t(html.size()) ? 0 : 1;
}
