/*
 * Rolls dice notation in two passes. The first cuts the text at + and - into terms, each with its
 * sign, and rejects misplaced operators and too many terms before a generator is made. The second
 * checks each term, rolls it, adds its signed value and builds its piece of the detail. The total
 * and detail are written after the last term, so a failed roll leaves the caller's values as they
 * were.
 */
#include "tools/generators/DiceNotation.h"

#include <QList>
#include <QStringList>

namespace {

QString Unreadable(const QString& term) { return QStringLiteral("Can't understand '") + term + QStringLiteral("'."); }

}  // namespace

// The digit limit keeps a number at 999,999,999 or less, so the later conversions to qint64 can't
// overflow.
bool DiceNotation::IsDigits(const QString& text) {
  if (text.isEmpty() || text.size() > kMaxDigits) return false;
  for (QChar c : text) {
    if (c.unicode() < u'0' || c.unicode() > u'9') return false;
  }
  return true;
}

QString DiceNotation::Roll(const QString& notation, qint64& total, QString& detail,
                           const RandomSource::RangeFactory& newRange) {
  // Only the plain space is ignored; tabs and other blanks make a term
  // unreadable, so what the user sees quoted is what stood there.
  QString cleaned = notation.toLower();
  // Spaces vanish even inside a number, so "1 0" reads as 10.
  cleaned.remove(QLatin1Char(' '));
  if (cleaned.isEmpty()) return QStringLiteral("Enter dice notation such as 2d6+3.");

  QStringList terms;
  QList<int> signs;
  QString current;
  int sign = 1;
  for (qsizetype i = 0; i < cleaned.size(); ++i) {
    const QChar c = cleaned[i];
    if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
      // An operator in first place is a sign, so -d6 is one negative term, while +-d6 fails at its
      // second character.
      if (current.isEmpty() && i != 0) {
        return QStringLiteral("Two operators in a row. Check the + and - signs.");
      }
      if (!current.isEmpty()) {
        terms.append(current);
        signs.append(sign);
        current.clear();
      }
      sign = c == QLatin1Char('-') ? -1 : 1;
    } else {
      current.append(c);
    }
  }
  if (current.isEmpty()) return QStringLiteral("The notation can't end with + or -.");
  // The loop stores a term when it meets the next operator, so the last one is stored here.
  terms.append(current);
  signs.append(sign);

  if (terms.size() > kMaxTerms) return QStringLiteral("Use at most 20 terms.");

  const std::unique_ptr<RandomSource::Range> random = newRange();
  qint64 sum = 0;
  QStringList pieces;
  for (qsizetype t = 0; t < terms.size(); ++t) {
    const QString& term = terms[t];
    qint64 value = 0;
    QString piece;
    // The first d splits the term and a missing count means 1, so d8 is 1d8. In 2d6d8 the sides
    // would be "6d8", which is unreadable.
    const qsizetype d = term.indexOf(QLatin1Char('d'));
    if (d >= 0) {
      const QString countText = d == 0 ? QStringLiteral("1") : term.left(d);
      const QString sidesText = term.mid(d + 1);
      if (!IsDigits(countText) || !IsDigits(sidesText)) return Unreadable(term);
      const qint64 count = countText.toLongLong();
      const qint64 sides = sidesText.toLongLong();
      if (count < 1 || count > kMaxDice) return QStringLiteral("Roll between 1 and 100 dice at a time.");
      if (sides < 2 || sides > kMaxSides) {
        return QStringLiteral("Dice need between 2 and 1,000,000 sides.");
      }
      QStringList faces;
      for (qint64 i = 0; i < count; ++i) {
        const qint64 face = random->Between(1, sides);
        value += face;
        faces.append(QString::number(face));
      }
      piece = QLatin1Char('[') + faces.join(QStringLiteral(", ")) + QLatin1Char(']');
    } else {
      if (!IsDigits(term)) return Unreadable(term);
      value = term.toLongLong();
      piece = term;
    }
    sum += signs[t] * value;
    // The first term carries a minus directly and no plus; later ones are set apart. With a 4
    // rolled, 1d6-2 gives "[4] - 2" and -1d6 gives "-[4]".
    if (t == 0) {
      pieces.append(signs[t] < 0 ? QLatin1Char('-') + piece : piece);
    } else {
      pieces.append((signs[t] < 0 ? QStringLiteral("- ") : QStringLiteral("+ ")) + piece);
    }
  }
  total = sum;
  detail = pieces.join(QLatin1Char(' '));
  return QString();
}
