// The XML Formatter on arbitrary text. Every run ends in output and no
// message, or a message and no output; the lines a message or a broken
// well-formedness rule names lie inside the text. A document that an XML reader accepts comes out, in each layout,
// as a document it still accepts with the same elements, attributes and text
// (white space aside), and formatting the output again keeps its content.

#include "fuzz/FuzzCheck.h"
#include "tools/dataformat/XmlFormatter.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Elements, attributes and text without white space, one entry per event;
// empty when the reader refuses the text.
QStringList TreeOf(const QString& xml, bool* wellFormed) {
  QXmlStreamReader reader(xml);
  QStringList events;
  QString text;
  auto flush = [&] {
    if (!text.isEmpty()) events << text;
    text.clear();
  };
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        flush();
        QString start = QLatin1Char('<') + reader.qualifiedName().toString();
        for (const QXmlStreamAttribute& attribute : reader.attributes())
          start +=
              QLatin1Char(' ') + attribute.qualifiedName().toString() + QLatin1Char('=') + attribute.value().toString();
        events << start;
        break;
      }
      case QXmlStreamReader::EndElement:
        flush();
        events << QStringLiteral("</") + reader.qualifiedName().toString();
        break;
      case QXmlStreamReader::Characters:
        for (QChar c : reader.text())
          if (!c.isSpace()) text += c;
        break;
      default:
        break;
    }
  }
  flush();
  *wellFormed = !reader.hasError();
  return events;
}

QString WithoutSpace(const QString& text) {
  QString out;
  for (QChar c : text)
    if (!c.isSpace()) out += c;
  return out;
}

qsizetype LineCount(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines.count(QLatin1Char('\n')) + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the options.
  const bool minify = data[0] & 1;
  const bool onePerLine = data[0] & 2;
  const bool removeComments = data[0] & 4;
  const QString unit = (data[0] & 8) ? QStringLiteral("\t") : QStringLiteral("  ");
  const QString text = QString::fromUtf8(FuzzBytes(data + 1, size - 1));
  const qsizetype lines = LineCount(text);

  XmlFormatter formatter;
  const QList<XmlToken> tokens = formatter.Tokenize(text);
  qint64 line = 1;
  for (const XmlToken& token : tokens) {
    FUZZ_CHECK(token.Line >= line && token.Line <= lines);
    line = token.Line;
  }

  const QString out = formatter.Format(text, unit, minify, onePerLine, removeComments);
  const QString message = formatter.ErrorMessage();
  const auto checkLines = [&](const QString& sentence) {
    static const QRegularExpression lineNumber(QStringLiteral("[Ll]ine (\\d+)"));
    for (auto match = lineNumber.globalMatch(sentence); match.hasNext();) {
      const qint64 named = match.next().captured(1).toLongLong();
      FUZZ_CHECK(named >= 1 && named <= lines);
    }
  };
  if (!message.isEmpty()) {
    FUZZ_CHECK(out.isEmpty());
    FUZZ_CHECK(formatter.WellFormedFault().isEmpty());
    checkLines(message);
    return 0;
  }
  checkLines(formatter.WellFormedFault());

  bool wellFormed = false;
  const QStringList tree = TreeOf(text, &wellFormed);
  if (wellFormed) {
    bool outWellFormed = false;
    FUZZ_CHECK_EQUAL(TreeOf(out, &outWellFormed), tree);
    FUZZ_CHECK(outWellFormed);
  }
  // Laid out again, the output keeps its content. The white space may
  // change: a line break the first run put where text meets a tag is white
  // space at the edge of a run the second time, which stays as one space.
  XmlFormatter again;
  FUZZ_CHECK_EQUAL(WithoutSpace(again.Format(out, unit, minify, onePerLine, removeComments)), WithoutSpace(out));
  FUZZ_CHECK(again.ErrorMessage().isEmpty());
  return 0;
}
