#include "tools/cleaner/Redactions.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<qsizetype> gRefused{0};

bool IsQuote(QChar c) { return c == u'"' || c == u'\'' || c == u'`'; }
bool IsLineEnd(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029); }

// True when the quote at `at` is escaped by an odd run of backslashes.
bool Escaped(QStringView text, qsizetype at) {
  qsizetype slashes = 0;
  while (at - slashes - 1 >= 0 && text.at(at - slashes - 1) == u'\\') ++slashes;
  return slashes % 2 == 1;
}

// The end of the quoted string whose content runs on at `from` with
// `quote`: the next unescaped `quote` on the line, or -1.
qsizetype QuoteEnd(QStringView text, qsizetype from, QChar quote) {
  for (qsizetype at = from; at < text.size(); ++at) {
    const QChar c = text.at(at);
    if (IsLineEnd(c)) return -1;
    if (c == quote && !Escaped(text, at)) return at;
  }
  return -1;
}

// True when [from, to) holds no stop but escaped quotes.
bool IsWordPart(QStringView text, qsizetype from, qsizetype to) {
  for (qsizetype at = from; at < to; ++at) {
    const QChar c = text.at(at);
    if (IsQuote(c) && Escaped(text, at)) continue;
    if (Redactions::IsStop(c)) return false;
  }
  return true;
}

}  // namespace

bool Redactions::IsStop(QChar c) {
  return c.isSpace() || IsLineEnd(c) || IsQuote(c) || QStringView(u"()[]{}<>,;&").contains(c);
}

bool Redactions::SpansOneValue(QStringView text, qsizetype from, qsizetype to) {
  if (from < 0 || to > text.size() || from > to) return false;
  if (IsWordPart(text, from, to)) return true;
  // Inside one quoted string: a quote before it that ends past it, with
  // nothing but the string's own content between.
  for (qsizetype open = from - 1; open >= 0; --open) {
    const QChar c = text.at(open);
    if (IsLineEnd(c)) return false;
    if (!IsQuote(c) || Escaped(text, open)) continue;
    const qsizetype close = QuoteEnd(text, open + 1, c);
    return close >= to;
  }
  return false;
}

void Redactions::Blank(QStringView text, qsizetype from, qsizetype to, QStringView placeholder) {
  if (to <= from) return;
  // Words in quotes go empty: the quotes still show a value stood there.
  for (qsizetype at = from; at < to && !placeholder.isEmpty(); ++at)
    if (IsQuote(text.at(at)) && !Escaped(text, at)) placeholder = {};
  for (qsizetype at = from; at < to;) {
    const QChar c = text.at(at);
    if (IsStop(c) && !(IsQuote(c) && Escaped(text, at))) {
      ++at;
      continue;
    }
    qsizetype end = at;
    while (end < to && (!IsStop(text.at(end)) || (IsQuote(text.at(end)) && Escaped(text, end)))) ++end;
    // A backslash that escapes a quote or a line end past the word stays,
    // so the quotes pair as they did.
    qsizetype wordEnd = end;
    if (wordEnd < to && text.at(wordEnd - 1) == u'\\' && wordEnd - 1 >= at) --wordEnd;
    const QStringView word = text.sliced(at, wordEnd - at);
    if (!word.isEmpty() && word != placeholder) Replace(at, wordEnd, placeholder.toString());
    at = end;
  }
}

QString Redactions::Blanked(QStringView piece) {
  Redactions edits;
  edits.Blank(piece, 0, piece.size());
  return edits.Apply(piece.toString());
}

QString Redactions::Apply(const QString& text) {
  if (mEdits.empty()) return text;
  std::stable_sort(mEdits.begin(), mEdits.end(),
                   [](const Edit& a, const Edit& b) { return a.from != b.from ? a.from < b.from : a.to > b.to; });
  QString out;
  out.reserve(text.size());
  qsizetype copied = 0;
  for (const Edit& edit : mEdits) {
    if (edit.from < copied) continue;
    if (!SpansOneValue(text, edit.from, edit.to)) {
      ++gRefused;
      continue;
    }
    if (QStringView(text).sliced(edit.from, edit.to - edit.from) == edit.with) continue;
    out += QStringView(text).sliced(copied, edit.from - copied);
    out += edit.with;
    copied = edit.to;
  }
  if (copied == 0 && out.isEmpty()) return text;
  out += QStringView(text).sliced(copied);
  return out;
}

qsizetype Redactions::Refused() { return gRefused.load(); }

namespace {

// A reading of a text as stops and values, for comparing two texts.
struct Reader {
  QStringView text;
  qsizetype at = 0;

  bool Done() const { return at >= text.size(); }
  QChar Here() const { return text.at(at); }
  // Past the word (a run of non-stops and escaped quotes) at `at`.
  void SkipWord() {
    while (at < text.size() && (!Redactions::IsStop(text.at(at)) || (IsQuote(text.at(at)) && Escaped(text, at)))) ++at;
  }
};

}  // namespace

bool Redactions::DiffersOnlyInValues(QStringView sent, QStringView kept) {
  Reader a{sent};
  Reader b{kept};
  // Where the two last read the same, since a value that differed.
  qsizetype syncA = 0, syncB = 0;
  while (!a.Done() || !b.Done()) {
    if (!a.Done() && !b.Done() && a.Here() == b.Here()) {
      ++a.at;
      ++b.at;
      continue;
    }
    // They differ. Inside a quoted string (a quote before, on the line and
    // in what both read the same, that closes after in both), each runs to
    // the string's close; the nearest such quote decides.
    bool quoted = false;
    for (qsizetype open = a.at - 1; open >= syncA && !IsLineEnd(sent.at(open)); --open) {
      const QChar c = sent.at(open);
      if (!IsQuote(c) || Escaped(sent, open)) continue;
      const qsizetype endA = QuoteEnd(sent, a.at, c);
      const qsizetype endB = QuoteEnd(kept, b.at, c);
      if (endA < 0 || endB < 0) continue;
      a.at = endA;
      b.at = endB;
      quoted = true;
      break;
    }
    if (!quoted) {
      // Else one word stands for another (either may be empty), and what
      // follows must read the same.
      const qsizetype fromA = a.at;
      const qsizetype fromB = b.at;
      a.SkipWord();
      b.SkipWord();
      if (a.at == fromA && b.at == fromB) return false;
    }
    syncA = a.at;
    syncB = b.at;
  }
  (void)syncB;
  return true;
}
