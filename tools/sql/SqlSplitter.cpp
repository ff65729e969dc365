#include "tools/sql/SqlSplitter.h"

#include "base/ByteOrderMark.h"

namespace SqlSplitter {

namespace {

bool IsSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool IsKeywordLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// At a comment opener, the position just past the comment; otherwise -1. A
// line comment stops before its line end; an unclosed block comment runs to
// the end.
qsizetype SkipComment(QStringView c, qsizetype i) {
  const qsizetype n = c.size();
  if (i + 1 >= n) return -1;
  if (c[i] == u'-' && c[i + 1] == u'-') {
    qsizetype j = i + 2;
    while (j < n && c[j] != u'\n' && c[j] != u'\r') ++j;
    return j;
  }
  if (c[i] == u'/' && c[i + 1] == u'*') {
    const qsizetype close = c.indexOf(u"*/", i + 2);
    return close < 0 ? n : close + 2;
  }
  return -1;
}

// Whether the text before a semicolon is an unfinished trigger: it begins
// CREATE [TEMP|TEMPORARY] TRIGGER and its body has not reached "; END". Only
// an END directly after a body statement's semicolon ends the trigger, so the
// END of a CASE expression inside the body does not.
bool InsideTrigger(QStringView statement) {
  if (FirstKeyword(statement) != u"CREATE") return false;
  const QString u = StripComments(statement).trimmed().toUpper();
  if (!u.startsWith(u"CREATE TRIGGER") && !u.startsWith(u"CREATE TEMP TRIGGER") &&
      !u.startsWith(u"CREATE TEMPORARY TRIGGER"))
    return false;
  if (!u.endsWith(u"END")) return true;
  const QStringView beforeEnd = QStringView(u).chopped(3).trimmed();
  return !beforeEnd.endsWith(u';');
}

}  // namespace

QStringList Split(QStringView c) {
  QStringList statements;
  const qsizetype n = c.size();
  // A file's byte-order mark is not part of its first statement.
  qsizetype s = ByteOrderMark::LengthAtStart(c);
  qsizetype i = s;
  const auto add = [&](QStringView t) {
    if (HasContent(t)) statements.append(t.trimmed().toString());
  };
  while (i < n) {
    const QChar ch = c[i];
    if (ch == u'\'' || ch == u'"' || ch == u'`') {
      qsizetype j = i + 1;
      while (j < n) {
        if (c[j] == ch) {
          if (j + 1 < n && c[j + 1] == ch) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      if (j >= n) break;  // unclosed: the rest belongs to this statement
      i = j + 1;
      continue;
    }
    const qsizetype afterComment = SkipComment(c, i);
    if (afterComment >= 0) {
      i = afterComment;
      continue;
    }
    if (ch == u';') {
      const QStringView t = c.mid(s, i - s);
      if (!InsideTrigger(t)) {
        add(t);
        s = i + 1;
      }
    }
    ++i;
  }
  if (s < n) add(c.mid(s));
  return statements;
}

QString FirstKeyword(QStringView c) {
  const qsizetype n = c.size();
  qsizetype i = ByteOrderMark::LengthAtStart(c);
  while (i < n) {
    if (IsSpace(c[i])) {
      ++i;
      continue;
    }
    const qsizetype afterComment = SkipComment(c, i);
    if (afterComment < 0) break;
    i = afterComment;
  }
  const qsizetype start = i;
  while (i < n && IsKeywordLetter(c[i])) ++i;
  return c.mid(start, i - start).toString().toUpper();
}

bool HasContent(QStringView text) { return !FirstKeyword(text).isEmpty() || !StripComments(text).trimmed().isEmpty(); }

QString StripComments(QStringView c) {
  QString out;
  out.reserve(c.size());
  const qsizetype n = c.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype afterComment = SkipComment(c, i);
    if (afterComment >= 0) {
      i = afterComment;
      continue;
    }
    out += c[i++];
  }
  return out;
}

}  // namespace SqlSplitter
