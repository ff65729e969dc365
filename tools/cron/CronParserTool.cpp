/*
 * Registers the cron parser with its name, category and search words, creates its view, and scores
 * pasted text by trying to parse it.
 */
#include "tools/cron/CronParserTool.h"

#include "tools/cron/CronParserUI.h"
#include "tools/cron/CronSchedule.h"

CronParserTool::CronParserTool()
    : ToolBase(QStringLiteral("Cron Parser"), QStringLiteral("Converters"),
               QStringLiteral("Explain a cron expression in plain English and list when it runs next"),
               QStringLiteral("cron crontab schedule scheduler quartz job expression every minute hour daily "
                              "weekly next run time"),
               QStringLiteral("CR")) {}

ToolView* CronParserTool::CreateView() { return new CronParserUI(); }

qint64 CronParserTool::Detect(const QString& text) const { return Score(text); }

qint64 CronParserTool::Score(const QString& text) {
  const QStringView trimmed = QStringView(text).trimmed();
  // Length and line breaks are judged after trimming, so a trailing newline does not disqualify a
  // copied line.
  if (trimmed.isEmpty() || trimmed.size() > 80 || trimmed.contains(QLatin1Char('\n'))) return 0;
  const QString s = trimmed.toString();
  if (!CronSchedule::Parse(s, CronSchedule::kAutomatic).Valid) return 0;
  // Plain numbers and names could be other data, so without a typical cron sign the score stays
  // low.
  if (s.startsWith(QLatin1Char('@')) || s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('/'))) return 75;
  return 25;
}
