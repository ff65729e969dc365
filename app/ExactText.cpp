/*
 * Keeps the exact text of an edit area beside the form the area shows, because showing it folds
 * line ends and no-break spaces. Set stores both forms as properties on the widget and then fills
 * it. Get hands back the exact text while the shown text is unchanged; after an edit it merges the
 * change into the exact text and stores the result as the new base. Line edits go without this and
 * use their own text directly.
 */
#include "app/ExactText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

namespace {

constexpr char kExact[] = "mossglintExactText";
constexpr char kShown[] = "mossglintShownText";

// Index in `exact` where the character at `shownIndex` of its shown form
// begins (the length of `exact` for the end).
qsizetype ExactIndex(const QString& exact, qsizetype shownIndex) {
  qsizetype i = 0;
  qsizetype shown = 0;
  while (i < exact.size() && shown < shownIndex) {
    // A \r\n pair is two units here but one shown character: in "a\r\nb", shown index 2 is exact
    // index 3.
    if (exact[i] == '\r' && i + 1 < exact.size() && exact[i + 1] == '\n')
      i += 2;
    else
      ++i;
    ++shown;
  }
  return i;
}

template <typename Area>
void SetArea(Area* area, const QString& text) {
  // Stored before the text changes, so a textChanged handler already reads it.
  area->setProperty(kExact, text);
  area->setProperty(kShown, ExactText::Shown(text));
  area->setPlainText(text);
}

template <typename Area>
QString GetArea(const Area* area) {
  const QString now = area->toPlainText();
  const QVariant exact = area->property(kExact);
  // Without a stored exact text, because Set was not used on this area, the widget's own text is
  // the answer.
  if (!exact.isValid()) return now;
  const QString before = area->property(kShown).toString();
  if (now == before) return exact.toString();
  const QString merged = ExactText::Merge(exact.toString(), before, now);
  auto* writable = const_cast<Area*>(area);
  // Both properties move on together, so the next Get compares against this state and merges only
  // what changed since.
  writable->setProperty(kExact, merged);
  writable->setProperty(kShown, now);
  return merged;
}

}  // namespace

namespace ExactText {

// GetArea compares this form with toPlainText, so a difference between the two counts as an edit.
// ExactIndex relies on each step adding exactly one character, with only \r\n taking two units.
QString Shown(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      shown += '\n';
    } else if (c == QChar::Nbsp) {
      shown += ' ';
    } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      shown += '\n';
    } else {
      shown += c;
    }
  }
  return shown;
}

QString Merge(const QString& exact, const QString& before, const QString& now) {
  qsizetype prefix = 0;
  const qsizetype shorter = qMin(before.size(), now.size());
  while (prefix < shorter && before[prefix] == now[prefix]) ++prefix;
  // The suffix may not reach into the prefix, or repeated characters would count twice: from "aa"
  // to "aaa" the prefix is 2 and the suffix 0, so one "a" is inserted.
  qsizetype suffix = 0;
  while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix]) ++suffix;
  // Exact "a\r\nb\r\nc" with b changed to X has a prefix and a suffix of 2; the cuts fall at 3 and
  // 4, and both \r\n survive.
  const qsizetype keepStart = ExactIndex(exact, prefix);
  const qsizetype keepEnd = ExactIndex(exact, before.size() - suffix);
  return exact.left(keepStart) + now.mid(prefix, now.size() - suffix - prefix) + exact.mid(keepEnd);
}

void Set(QPlainTextEdit* area, const QString& text) { SetArea(area, text); }
QString Get(const QPlainTextEdit* area) { return GetArea(area); }

void Set(QTextEdit* area, const QString& text) { SetArea(area, text); }
QString Get(const QTextEdit* area) { return GetArea(area); }

void Set(QLineEdit* field, const QString& text) { field->setText(text); }
QString Get(const QLineEdit* field) { return field->text(); }

}  // namespace ExactText
