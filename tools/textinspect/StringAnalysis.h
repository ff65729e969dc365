#pragma once

#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// What the String Inspector shows for a text: nineteen statistics over the
// whole text, one row of eight cells per code point for the first 2,000, a
// hint line and a status. A pure function of the text's bytes, so CR, CR LF
// and malformed UTF-8 are counted as given.
namespace StringAnalysis {

inline constexpr qint64 kShownCharacters = 2000;

// The HTML entity name of a code point without "&" and ";", or "".
using EntityLookup = std::function<QString(qint64)>;

struct Report {
  // (statistic, value), in display order.
  QList<QPair<QString, QString>> summary;
  // "#", "Char", "Code point", "Decimal", "UTF-8", "UTF-16", "Category",
  // "Name / HTML entity".
  QList<QStringList> characters;
  QString hint;
  QString status;
  bool statusIsError = false;
};

Report Analyze(QByteArrayView utf8, const EntityLookup& entityFor = {});

// Paste and Detect: 20 when the text holds an invisible character other
// than U+FEFF, else 0.
qint64 DetectScore(const QString& text);

}  // namespace StringAnalysis
