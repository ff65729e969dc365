// The Markdown engine on arbitrary text. Invalid UTF-8 becomes replacement
// characters first, as the views do when they read a file. The only
// exception allowed out is the engine's own, and a conversion after it
// must still work.
//
// Line ends are only where lines end: the text rebuilt from its lines with
// LF, and with CR LF, gives the same HTML. Without "<" in the text no raw
// HTML passes through, so every tag in the output is the renderer's own and
// the elements nest: each end tag closes the element last opened.

#include "fuzz/FuzzCheck.h"
#include "markdown/model/MKException.h"
#include "markdown/render/ToHTML.h"

#include <QRegularExpression>

#include <optional>

namespace {

std::optional<QString> Html(const QString& text) {
  try {
    return DuvavozeZiz::ToHTML(text);
  } catch (const DuvavozeZiz::MKException& fault) {
    FUZZ_CHECK(!fault.Message().isEmpty());
    FUZZ_CHECK(DuvavozeZiz::ToHTML(QStringLiteral("*a*")).contains(QStringLiteral("<em>a</em>")));
    return std::nullopt;
  }
}

// The text's lines (cut at LF, CR LF and CR) joined by `end`.
QString Rebuilt(const QString& text, const QString& end) {
  QString out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += end;
    } else if (text[i] == u'\n') {
      out += end;
    } else {
      out += text[i];
    }
  }
  return out;
}

void CheckNested(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<(/?)([a-z][a-z0-9]*)([^>]*)>"));
  static const QStringList empty{QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("img"),
                                 QStringLiteral("input")};
  QStringList open;
  for (auto match = tag.globalMatch(html); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    const QString name = m.captured(2);
    if (!m.captured(1).isEmpty()) {
      if (open.isEmpty() || open.last() != name) {
        std::fprintf(stderr, "</%s> closes %s\n", qPrintable(name),
                     open.isEmpty() ? "nothing" : qPrintable(open.last()));
        FUZZ_CHECK(!"an end tag closes another element");
      }
      open.removeLast();
    } else if (!empty.contains(name) && !m.captured(3).endsWith(QLatin1Char('/'))) {
      open << name;
    }
  }
  FUZZ_CHECK_EQUAL(open, QStringList());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));
  const std::optional<QString> html = Html(text);
  if (!html) return 0;
  FUZZ_CHECK(!text.isEmpty() || html->isEmpty());
  if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
    for (const QString& end : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
      const std::optional<QString> again = Html(Rebuilt(text, end));
      if (again) FUZZ_CHECK_EQUAL(*again, *html);
    }
  }
  if (!text.contains(QLatin1Char('<'))) CheckNested(*html);
  return 0;
}
