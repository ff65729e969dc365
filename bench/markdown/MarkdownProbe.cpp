// The engine as a command-line converter, for measuring it as a whole
// process beside cmark: reads the Markdown file named as its argument and
// writes the HTML to its standard output, as cmark does.

#include "base/LargeBuffers.h"
#include "markdown/render/ToHTML.h"

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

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
  // The file is decoded from a mapping of it, as it stands in the page cache,
  // and the HTML is encoded and written a slice at a time, as a converter
  // that streams its output would: neither the file's bytes nor the HTML's
  // are held whole beside the texts the engine takes and gives.
  // The text is decoded into room made for it whole, as large results are
  // (see LargeBuffers): a byte gives at most one unit.
  QString markdown;
  const auto decode = [&markdown](QByteArrayView bytes) {
    markdown = LargeBuffers::UninitializedString(bytes.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QChar* end = decoder.appendToBuffer(markdown.data(), bytes);
    markdown.resize(end - markdown.constData());
  };
  if (file.size() > 0) {
    if (const uchar* bytes = file.map(0, file.size())) {
      decode(QByteArrayView(bytes, qsizetype(file.size())));
      file.unmap(const_cast<uchar*>(bytes));
    } else {
      decode(file.readAll());
    }
  }
  file.close();
  // Each stage's input goes as soon as the next stage has it.
  QString text = DuvavozeZiz::ToHTML(markdown);
  markdown = QString();
  constexpr qsizetype kSlice = 64 * 1024;
  QStringEncoder encoder(QStringEncoder::Utf8);
  QByteArray bytes;
  for (qsizetype at = 0; at < text.size(); at += kSlice) {
    // The encoder keeps a surrogate pair cut by the slice's end for the next.
    bytes = encoder(QStringView(text).mid(at, kSlice));
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())) return 1;
  }
  return 0;
}
