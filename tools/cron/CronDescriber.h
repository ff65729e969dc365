#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class CronField;
class CronSchedule;

// Words a parsed cron schedule as one English sentence ("At 09:00, on
// weekdays (Monday through Friday)"). Every phrase is lower case without a
// full stop; only Describe capitalises. The sentence never contradicts the
// run times: where two restricted day fields widen each other and one of
// them already selects every day, the days are not narrowed in words.
namespace CronDescriber {

QString Describe(const CronSchedule& schedule);

// Time of day. `repeating` becomes true when the phrase already says how the
// schedule repeats through the day, so no "every day" is added.
QString TimePhrase(const CronSchedule& schedule, bool& repeating);
QString SecondsPhrase(const CronSchedule& schedule);
QString MinuteListPhrase(const CronField& field, const QString& unit);
QString HourSpan(const CronField& field);

QString DayPhrase(const CronSchedule& schedule);
QString DomPhrase(const CronField& field);
QString DowPhrase(const CronField& field);
QString MonthPhrase(const CronSchedule& schedule);
QString YearPhrase(const CronSchedule& schedule);

QStringList DayNames();
QStringList MonthNames();
QString OrdinalWord(qint64 n);

QString EveryN(qint64 n, const QString& unit);
QString AndList(const QStringList& items);
bool Contiguous(const std::vector<qint64>& values);
QString Pad2(qint64 n);

}  // namespace CronDescriber
