#pragma once

// What a cleaning may do to a text, judged from outside the writer: each
// pass a Redactions::Trace recorded puts marks in place of pieces of the
// text it read, and nothing else. Its changes stand apart, in order;
// putting each mark in its place gives the kept text; a mark is "", "...",
// "0", or a credential header's comment line; and a change takes a line
// end only where its kind is a block of lines. Which pieces are secrets is
// not judged here: the corpus's marked requests and the tables say that.
//
// Checks return an empty text when all holds, else what failed; they are
// used by the tests and by the fuzz targets.

#include "tools/cleaner/Redactions.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace KeptText {

inline QString Shown(QStringView text) {
  QString shown;
  for (QChar c : text.first(qMin<qsizetype>(text.size(), 200)))
    shown += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
  return shown;
}

inline bool IsLineEnd(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029); }

// The kinds whose value may hold whole lines.
inline bool HoldsLines(ValueKind kind) {
  return kind == ValueKind::KeyBlock || kind == ValueKind::PartContent || kind == ValueKind::BlockLines ||
         kind == ValueKind::ElementText || kind == ValueKind::CredentialHeader;
}

inline bool IsMark(const Redactions::Change& change) {
  if (change.kind == ValueKind::CredentialHeader)
    return change.with.startsWith(QLatin1StringView("# ")) && change.with.endsWith(QLatin1StringView(": (not saved)"));
  return change.with.isEmpty() || change.with == QLatin1StringView("...") || change.with == QLatin1StringView("0");
}

inline QString CheckPass(const Redactions::Pass& pass) {
  const QString& before = pass.before;
  QString rebuilt;
  qsizetype copied = 0;
  for (const Redactions::Change& change : pass.changes) {
    const QString where = QStringLiteral(" at %1..%2 of \"%3\"").arg(change.from).arg(change.to).arg(Shown(before));
    if (change.from < copied || change.to < change.from || change.to > before.size())
      return QStringLiteral("changes out of order or overlapping") + where;
    if (!IsMark(change)) return QStringLiteral("\"%1\" is no mark").arg(Shown(change.with)) + where;
    const QStringView taken = QStringView(before).sliced(change.from, change.to - change.from);
    if (!HoldsLines(change.kind))
      for (QChar c : taken)
        if (IsLineEnd(c)) return QStringLiteral("a change of one line takes a line end") + where;
    rebuilt += QStringView(before).sliced(copied, change.from - copied);
    rebuilt += change.with;
    copied = change.to;
  }
  rebuilt += QStringView(before).sliced(copied);
  if (rebuilt != pass.after)
    return QStringLiteral("the kept text is not the text with its marks: \"%1\"").arg(Shown(pass.after));
  return {};
}

inline QString CheckPasses(const std::vector<Redactions::Pass>& passes) {
  for (const Redactions::Pass& pass : passes)
    if (QString failed = CheckPass(pass); !failed.isEmpty()) return failed;
  return {};
}

}  // namespace KeptText
