#include "tools/dataformat/XmlFormatterTool.h"

#include "tools/dataformat/XmlFormatterUI.h"

XmlFormatterTool::XmlFormatterTool()
    : ToolBase("XML Formatter", "Text", "Pretty-print or minify XML and check that it is well-formed",
               "xml format formatter beautify minify pretty print validate well-formed tags svg plist rss soap",
               "XML") {}

ToolView* XmlFormatterTool::CreateView() { return new XmlFormatterUI(); }

qint64 XmlFormatterTool::Detect(const QString& text) const {
  const QString t = text.trimmed();
  if (t.startsWith(QStringLiteral("<?xml"), Qt::CaseInsensitive)) return 85;
  const QString lower = t.toLower();
  if (lower.contains(QStringLiteral("<html")) || lower.contains(QStringLiteral("<!doctype html"))) return 0;
  if (t.startsWith(u'<') && t.endsWith(u'>') && t.indexOf(QStringLiteral("</")) > 0) return 35;
  return 0;
}
