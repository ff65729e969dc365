/*
 * Supplies the case converter's title, category, description and search words, creates its view,
 * and scores text by cheap shape tests alone, converting nothing.
 */
#include "tools/textinspect/CaseConverterTool.h"

#include "base/CodePoints.h"
#include "tools/textinspect/CaseConverterUI.h"

CaseConverterTool::CaseConverterTool()
    : ToolBase(QStringLiteral("String Case Converter"), QStringLiteral("Text"),
               QStringLiteral("Convert text to camelCase, snake_case, kebab-case, Title Case and more, all at once"),
               QStringLiteral("case camel snake kebab pascal constant title sentence upper lower convert identifier "
                              "naming"),
               QStringLiteral("Aa")) {}

ToolView* CaseConverterTool::CreateView() { return new CaseConverterUI(); }

qint64 CaseConverterTool::Detect(const QString& text) const {
  // Over 120 units is over 60 characters, however they pair up.
  if (QStringView(text).trimmed().size() > 120) return 0;
  // The copy is made only after the size test on a view, so a huge text is never duplicated here.
  const QString t = text.trimmed();
  if (t.isEmpty() || t.contains(QLatin1Char('\n')) || CodePoints::Count(t) > 60) return 0;
  // Only the first underscore's position counts: "my_name" gives 2 and scores, "_my_name" gives 0
  // and falls through. Spaces don't matter here, unlike for the hyphen below.
  if (t.indexOf(QLatin1Char('_')) > 0) return 15;
  if (t.indexOf(QLatin1Char('-')) > 0 && !t.contains(QLatin1Char(' '))) return 15;
  return 0;
}
