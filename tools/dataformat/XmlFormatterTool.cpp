/*
 * Supplies the formatter's title, category and search words, opens its view, and scores pasted
 * text as XML.
 */
#include "tools/dataformat/XmlFormatterTool.h"

#include "base/TextScan.h"
#include "tools/dataformat/XmlFormatterUI.h"

XmlFormatterTool::XmlFormatterTool()
    : ToolBase("XML Formatter", "Text", "Pretty-print or minify XML and check that it is well-formed",
               "xml format formatter beautify minify pretty print validate well-formed tags svg plist rss soap",
               "XML") {}

ToolView* XmlFormatterTool::CreateView() { return new XmlFormatterUI(); }

qint64 XmlFormatterTool::Detect(const QString& text) const {
  const QStringView t = QStringView(text).trimmed();
  // Tested before the HTML check, so a page that begins with an XML declaration still scores 85.
  if (t.startsWith(QLatin1StringView("<?xml"), Qt::CaseInsensitive)) return 85;
  // Only a text in angle brackets can score; the page test reads the whole text.
  if (!t.startsWith(u'<') || !t.endsWith(u'>')) return 0;
  if (TextScan::ContainsLower(t, QLatin1StringView("<html")) ||
      TextScan::ContainsLower(t, QLatin1StringView("<!doctype html")))
    return 0;
  // "<a>1</a>" has its end tag at index 4 and scores 35; "<a/>" has none and scores 0.
  return t.indexOf(QLatin1StringView("</")) > 0 ? 35 : 0;
}
