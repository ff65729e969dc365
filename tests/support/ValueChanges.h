#pragma once

// A second reading of what the cleaner's writer did, written apart from it
// (tools/cleaner/Redactions.cpp) and sharing none of its code: for each
// pass a Redactions::Trace recorded, the text kept is the text read with
// each change put in, every change takes exactly one value of the kind it
// declares (read here through its own decoding of JSON strings and
// percent-encoded text), and what stands in its place is a mark. As the
// rest of the text is kept as it was, a line that held a secret keeps
// everything beside it.
//
// Checks return an empty text when all holds, else what failed; they are
// used by the tests and by the fuzz targets.

#include "tools/cleaner/Redactions.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <iterator>
#include <vector>

namespace ValueChanges {

namespace detail {

inline bool EndsLine(QChar c) { return c == u'\n' || c == u'\r' || c.unicode() == 0x2028 || c.unicode() == 0x2029; }
inline bool Blank(QChar c) { return c.isSpace() && !EndsLine(c); }
inline bool QuoteMark(QChar c) { return c == u'"' || c == u'\'' || c == u'`'; }

inline bool AfterBackslashes(QStringView text, qsizetype at) {
  bool odd = false;
  for (qsizetype k = at - 1; k >= 0 && text[k] == u'\\'; --k) odd = !odd;
  return odd;
}

// A quote mark that opens or closes: not escaped, and no apostrophe or
// backtick inside a word ("it's").
inline bool Opens(QStringView text, qsizetype at) {
  if (!QuoteMark(text[at]) || AfterBackslashes(text, at)) return false;
  if (text[at] == u'"') return true;
  const bool letterBefore = at > 0 && text[at - 1].isLetterOrNumber();
  const bool letterAfter = at + 1 < text.size() && text[at + 1].isLetterOrNumber();
  return !(letterBefore && letterAfter);
}

inline qsizetype LineStart(QStringView text, qsizetype at) {
  while (at > 0 && !EndsLine(text[at - 1])) --at;
  return at;
}
inline qsizetype LineEnd(QStringView text, qsizetype at) {
  while (at < text.size() && !EndsLine(text[at])) ++at;
  return at;
}

// The quote open just before `at`, read from the line's start.
inline QChar QuoteOpenAt(QStringView text, qsizetype at) {
  QChar open;
  for (qsizetype k = LineStart(text, at); k < at; ++k) {
    if (!Opens(text, k)) continue;
    if (open.isNull())
      open = text[k];
    else if (open == text[k])
      open = QChar();
  }
  return open;
}

inline bool NoLineEnd(QStringView piece) {
  for (QChar c : piece)
    if (EndsLine(c)) return false;
  return true;
}

inline bool WordOnly(QStringView text, qsizetype from, qsizetype to) {
  for (qsizetype k = from; k < to; ++k) {
    const QChar c = text[k];
    if (QuoteMark(c)) {
      if (!AfterBackslashes(text, k)) return false;
      continue;
    }
    if (c.isSpace() || EndsLine(c)) return false;
    if (QStringView(u"()[]{}<>,;&").contains(c)) return false;
  }
  return true;
}

inline bool InQuotes(QStringView text, qsizetype from, qsizetype to) {
  const QChar open = QuoteOpenAt(text, from);
  if (open.isNull()) return false;
  for (qsizetype k = from; k < text.size(); ++k) {
    if (EndsLine(text[k])) return false;
    if (text[k] == open && Opens(text, k)) return k >= to;
  }
  return false;
}

inline bool RestOfSetting(QStringView text, qsizetype from, qsizetype to) {
  const QStringView value = text.sliced(from, to - from);
  if (!NoLineEnd(value) || Blank(value.front()) || Blank(value.back())) return false;
  qsizetype k = from;
  while (k > 0 && Blank(text[k - 1])) --k;
  if (k == 0 || (text[k - 1] != u'=' && text[k - 1] != u':')) return false;
  qsizetype rest = to;
  while (rest < text.size() && Blank(text[rest])) ++rest;
  if (rest == text.size() || EndsLine(text[rest])) return true;
  if (rest == to) return false;
  const QStringView comment = text.sliced(rest);
  return comment.startsWith(u'#') || comment.startsWith(u';') || comment.startsWith(QLatin1StringView("//"));
}

inline bool Between(QStringView text, qsizetype from, qsizetype to, QLatin1StringView open, QLatin1StringView close) {
  const qsizetype start = text.first(from).lastIndexOf(open);
  if (start < 0 || start + open.size() > from) return false;
  const qsizetype end = text.indexOf(close, start + open.size());
  return end >= to;
}

inline bool ElementText(QStringView text, qsizetype from, qsizetype to) {
  if (Between(text, from, to, QLatin1StringView("<![CDATA["), QLatin1StringView("]]>"))) return true;
  if (Between(text, from, to, QLatin1StringView("<!--"), QLatin1StringView("-->"))) return true;
  if (text.sliced(from, to - from).contains(u'<')) return false;
  // The tag before it has ended, and a tag follows.
  const qsizetype open = text.first(from).lastIndexOf(u'<');
  if (open < 0) return false;
  const qsizetype close = text.indexOf(u'>', open);
  return close >= 0 && close < from && text.indexOf(u'<', to) >= 0;
}

inline bool PartContent(QStringView text, qsizetype from, qsizetype to) {
  const QStringView before = text.first(from);
  if (!(before.endsWith(QLatin1StringView("\n\n")) || before.endsWith(QLatin1StringView("\n\r\n")))) return false;
  if (text.sliced(from, to - from).contains(QLatin1StringView("\n--"))) return false;
  const QStringView after = text.sliced(to);
  return after.isEmpty() || after.startsWith(QLatin1StringView("\n--")) ||
         after.startsWith(QLatin1StringView("\r\n--"));
}

inline bool KeyLines(QStringView text, qsizetype from, qsizetype to) {
  if (from == 0 || !EndsLine(text[from - 1])) return false;
  qsizetype last = from - 1;
  if (last > 0 && text[last] == u'\n' && text[last - 1] == u'\r') --last;
  if (last == 0) return false;
  const QStringView begin = text.sliced(LineStart(text, last - 1), last - LineStart(text, last - 1)).trimmed();
  if (!begin.contains(QLatin1StringView("-----BEGIN ")) || !begin.endsWith(QLatin1StringView("-----"))) return false;
  const QStringView lines = text.sliced(from, to - from);
  if (lines.contains(QLatin1StringView("-----BEGIN")) || lines.contains(QLatin1StringView("-----END"))) return false;
  return to == text.size() ||
         (EndsLine(text[to - 1]) && text.sliced(to).trimmed().startsWith(QLatin1StringView("-----END ")));
}

inline bool OpenToLineEnd(QStringView text, qsizetype from, qsizetype to) {
  if (from == 0 || !Opens(text, from - 1) || QuoteOpenAt(text, from) != text[from - 1]) return false;
  for (qsizetype k = from; k < to; ++k)
    if (text[k] == text[from - 1] && Opens(text, k)) return false;
  return to == LineEnd(text, from);
}

inline int Hex(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// A decoded text with, for each of its units, where it was written.
struct Decoding {
  QString text;
  std::vector<qsizetype> at;  // one more than text: the end
};

inline int HexRun(QStringView s, qsizetype at, qsizetype end, int n) {
  if (at + n > end) return -1;
  int v = 0;
  for (int i = 0; i < n; ++i) {
    const int d = Hex(s[at + i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

inline Decoding DecodeJsonString(QStringView s, qsizetype from, qsizetype to) {
  Decoding d;
  qsizetype i = from;
  while (i < to) {
    d.at.push_back(i);
    if (s[i] != u'\\' || i + 1 == to) {
      d.text += s[i++];
      continue;
    }
    const QChar e = s[i + 1];
    switch (e.unicode()) {
      case u'n':
        d.text += u'\n';
        i += 2;
        continue;
      case u'r':
        d.text += u'\r';
        i += 2;
        continue;
      case u't':
        d.text += u'\t';
        i += 2;
        continue;
      case u'b':
        d.text += u'\b';
        i += 2;
        continue;
      case u'f':
        d.text += u'\f';
        i += 2;
        continue;
      default:
        break;
    }
    const int u = e == u'u' ? HexRun(s, i + 2, to, 4) : e == u'x' ? HexRun(s, i + 2, to, 2) : -1;
    if (u >= 0) {
      d.text += QChar(char16_t(u));
      i += e == u'u' ? 6 : 4;
    } else {
      d.text += e;
      i += 2;
    }
  }
  d.at.push_back(to);
  return d;
}

inline Decoding DecodePercentText(QStringView s, qsizetype from, qsizetype to, bool plus) {
  Decoding d;
  QByteArray bytes;
  std::vector<qsizetype> byteAt;
  const auto flush = [&] {
    // Decode byte by byte, as UTF-8, with a U+FFFD for each byte that
    // begins no character.
    std::size_t k = 0;
    while (k < std::size_t(bytes.size())) {
      const unsigned char b = static_cast<unsigned char>(bytes[k]);
      int n = b < 0x80                  ? 1
              : (b >= 0xC2 && b < 0xE0) ? 2
              : (b >= 0xE0 && b < 0xF0) ? 3
              : (b >= 0xF0 && b < 0xF5) ? 4
                                        : 0;
      if (n > 1 && k + n <= std::size_t(bytes.size())) {
        const QString one = QString::fromUtf8(bytes.mid(k, n));
        if (one.size() >= 1 && !one.contains(QChar(0xFFFD))) {
          for (QChar c : one) {
            d.text += c;
            d.at.push_back(byteAt[k]);
          }
          k += n;
          continue;
        }
      }
      d.text += n == 1 ? QChar(b) : QChar(0xFFFD);
      d.at.push_back(byteAt[k]);
      ++k;
    }
    bytes.clear();
    byteAt.clear();
  };
  for (qsizetype i = from; i < to;) {
    const int b = s[i] == u'%' ? HexRun(s, i + 1, to, 2) : -1;
    if (b >= 0) {
      bytes.append(char(b));
      byteAt.push_back(i);
      i += 3;
      continue;
    }
    flush();
    d.text += plus && s[i] == u'+' ? QChar(u' ') : s[i];
    d.at.push_back(i);
    ++i;
  }
  flush();
  d.at.push_back(to);
  return d;
}

inline Decoding DecodeXmlAttribute(QStringView s, qsizetype from, qsizetype to) {
  Decoding d;
  for (qsizetype i = from; i < to;) {
    if (s[i] == u'&') {
      const qsizetype end = s.indexOf(u';', i);
      if (end > i + 1 && end < to && end - i < 12) {
        const QStringView ref = s.sliced(i + 1, end - i - 1);
        QString one;
        if (ref == u"lt") one = QStringLiteral("<");
        if (ref == u"gt") one = QStringLiteral(">");
        if (ref == u"amp") one = QStringLiteral("&");
        if (ref == u"quot") one = QStringLiteral("\"");
        if (ref == u"apos") one = QStringLiteral("'");
        if (ref.startsWith(u'#')) {
          bool ok = false;
          const uint n = ref.size() > 1 && (ref[1] == u'x') ? ref.sliced(2).toUInt(&ok, 16) : ref.sliced(1).toUInt(&ok);
          if (ok && n > 0 && n <= 0x10FFFF && !(n >= 0xD800 && n <= 0xDFFF)) {
            const char32_t c = n;
            one = QString::fromUcs4(&c, 1);
          }
        }
        if (!one.isEmpty()) {
          for (QChar c : one) {
            d.text += c;
            d.at.push_back(i);
          }
          i = end + 1;
          continue;
        }
      }
    }
    d.text += s[i];
    d.at.push_back(i);
    ++i;
  }
  d.at.push_back(to);
  return d;
}

inline QString Show(QStringView text) {
  QString shown;
  for (QChar c : text)
    shown += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
  return shown;
}

}  // namespace detail

// One pass: `after` is `before` with each change put in, each change one
// value of its kind, each mark a mark.
inline QString CheckPass(const Redactions::Pass& pass) {
  using namespace detail;
  const QStringView before = pass.before;
  QString rebuilt;
  qsizetype copied = 0;
  for (const Redactions::Change& change : pass.changes) {
    const auto where = [&] {
      return QStringLiteral(" at %1..%2 of \"%3\"").arg(change.from).arg(change.to).arg(Show(before));
    };
    if (change.from < copied || change.to > before.size() || change.from >= change.to)
      return QStringLiteral("changes overlap or stand outside the text") + where();
    rebuilt += before.sliced(copied, change.from - copied);
    rebuilt += change.with;
    copied = change.to;
    // The text the value was read in, decoded here afresh (the text read
    // itself when it was read as written).
    QString text;
    std::vector<qsizetype> toSent;
    bool json = false;
    if (!change.through.empty()) {
      text = before.toString();
      toSent.resize(text.size() + 1);
      for (qsizetype k = 0; k <= text.size(); ++k) toSent[k] = k;
    }
    for (const Redactions::Step& step : change.through) {
      if (step.from < 0 || step.to > text.size() || step.from > step.to) return QStringLiteral("a bad step") + where();
      const Decoding d = step.escapes == Escapes::Json ? DecodeJsonString(text, step.from, step.to)
                         : step.escapes == Escapes::Xml
                             ? DecodeXmlAttribute(text, step.from, step.to)
                             : DecodePercentText(text, step.from, step.to, step.escapes == Escapes::Form);
      std::vector<qsizetype> next(d.at.size());
      for (std::size_t k = 0; k < d.at.size(); ++k) next[k] = toSent[d.at[k]];
      text = d.text;
      toSent = std::move(next);
      json = step.escapes == Escapes::Json || step.escapes == Escapes::Xml;
    }
    const QStringView t = change.through.empty() ? before : QStringView(text);
    const qsizetype a = change.valueFrom, b = change.valueTo;
    if (a < 0 || b > t.size() || a >= b) return QStringLiteral("a value outside its text") + where();
    if (change.through.empty() ? (a != change.from || b != change.to)
                               : (toSent[a] != change.from || toSent[b] != change.to))
      return QStringLiteral("a value written elsewhere than it was read") + where();
    if ((a > 0 && t[a].isLowSurrogate() && t[a - 1].isHighSurrogate()) ||
        (b < t.size() && t[b].isLowSurrogate() && t[b - 1].isHighSurrogate()))
      return QStringLiteral("a value splits a character") + where();
    bool kind = false;
    QString marks[] = {QString(), QStringLiteral("..."), QStringLiteral("0")};
    bool markOk = std::any_of(std::begin(marks), std::end(marks), [&](const QString& m) { return m == change.with; });
    switch (change.kind) {
      case ValueKind::Word:
        kind = WordOnly(t, a, b);
        break;
      case ValueKind::Quoted:
        kind =
            (json && ((a == 0 && b == t.size()) || (LineStart(t, a) == a && LineEnd(t, a) == b))) || InQuotes(t, a, b);
        markOk = change.with.isEmpty();
        break;
      case ValueKind::Setting:
        kind = RestOfSetting(t, a, b);
        break;
      case ValueKind::ElementText:
        kind = ElementText(t, a, b);
        markOk = change.with.isEmpty();
        break;
      case ValueKind::PartContent:
        kind = PartContent(t, a, b);
        markOk = change.with.isEmpty();
        break;
      case ValueKind::KeyBlock:
        kind = KeyLines(t, a, b);
        markOk = change.with.isEmpty();
        break;
      case ValueKind::OpenQuote:
        kind = OpenToLineEnd(t, a, b);
        markOk = change.with.isEmpty();
        break;
      case ValueKind::AnswerLine:
        kind = NoLineEnd(t.sliced(a, b - a)) && (b == t.size() || EndsLine(t[b]));
        markOk = change.with == QLatin1StringView("...");
        break;
      case ValueKind::BlockLines:
        kind = LineStart(t, a) > 0 && t.sliced(LineStart(t, a), a - LineStart(t, a)).trimmed().isEmpty() &&
               (b == t.size() || EndsLine(t[b]));
        markOk = change.with.isEmpty();
        break;
      case ValueKind::CredentialHeader: {
        // Whole lines of the text itself, as the comment that names the
        // first one's header.
        // Whole lines; every one after the first is folded (begins with
        // a blank).
        kind = change.through.empty() && (a == 0 || t[a - 1] == u'\n') && (b == t.size() || EndsLine(t[b]));
        for (qsizetype k = a; kind && k < b; ++k)
          if (t[k] == u'\n' && (k + 1 >= b || !Blank(t[k + 1]))) kind = false;
        QStringView line = t.sliced(a, LineEnd(t, a) - a).trimmed();
        while (line.startsWith(u'#')) line = line.sliced(1).trimmed();
        const QStringView name = line.first(qMax<qsizetype>(0, line.indexOf(u':'))).trimmed();
        markOk = change.with == QStringLiteral("# Authorization: (not saved)") ||
                 change.with == QStringLiteral("# ") + name.toString() + QStringLiteral(": (not saved)");
        break;
      }
    }
    if (!kind) return QStringLiteral("a change that is not one value of its kind") + where();
    if (!markOk) return QStringLiteral("a change that leaves no mark: \"%1\"").arg(Show(change.with)) + where();
  }
  rebuilt += before.sliced(copied);
  if (rebuilt != pass.after)
    return QStringLiteral("the text kept is not the text read with its changes: \"%1\" from \"%2\"")
        .arg(Show(pass.after), Show(before));
  return {};
}

// Every pass of a trace.
inline QString CheckPasses(const std::vector<Redactions::Pass>& passes) {
  for (const Redactions::Pass& pass : passes)
    if (QString fault = CheckPass(pass); !fault.isEmpty()) return fault;
  return {};
}

// How the texts a request's cleaning kept may differ from what passes
// wrote: headers have their line ends made LF first, and a text too long
// to keep is cut (its start cleaned again) and ends with a marker.
struct Ends {
  bool lineEndsToLf = false;
  QString marker;
};

// `kept` is reached from `sent` by passes of the trace, each taking the
// text the one before left (or, past a marker, the start of it).
inline QString CheckChain(const std::vector<Redactions::Pass>& passes, QString sent, const QString& kept,
                          const Ends& ends = {}) {
  if (ends.lineEndsToLf) sent.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  QString target = kept;
  const bool cut = !ends.marker.isEmpty() && target.endsWith(ends.marker) && !sent.endsWith(ends.marker);
  if (cut) target.chop(ends.marker.size());
  if (!ends.marker.isEmpty() && sent.endsWith(ends.marker) && target.endsWith(ends.marker)) {
    sent.chop(ends.marker.size());
    target.chop(ends.marker.size());
  }
  // Every text the passes reached from the one sent, in order: passes of
  // other texts' cleaning are passed over.
  std::vector<QString> reached{sent};
  const auto reaches = [&](const QString& text) {
    return std::any_of(reached.begin(), reached.end(), [&](const QString& at) {
      return at == text || (cut && !text.isEmpty() && at.startsWith(text));
    });
  };
  for (const Redactions::Pass& pass : passes) {
    if (!reaches(pass.before)) continue;
    if (QString fault = CheckPass(pass); !fault.isEmpty()) return fault;
    if (std::find(reached.begin(), reached.end(), pass.after) == reached.end()) reached.push_back(pass.after);
  }
  if (std::any_of(reached.begin(), reached.end(),
                  [&](const QString& at) { return at == target || (cut && at.startsWith(target)); }))
    return {};
  return QStringLiteral("no chain of passes reaches \"%1\" from \"%2\"").arg(detail::Show(kept), detail::Show(sent));
}

}  // namespace ValueChanges
