#include "tools/cleaner/LegacyEdits.h"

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
    if (LegacyEdits::IsStop(c)) return false;
  }
  return true;
}

}  // namespace

bool LegacyEdits::IsStop(QChar c) {
  return c.isSpace() || IsLineEnd(c) || IsQuote(c) || QStringView(u"()[]{}<>,;&").contains(c);
}

QChar LegacyEdits::OpenQuotes::At(qsizetype at) {
  if (at < mRead) {
    mRead = 0;
    mOpen = QChar();
  }
  for (; mRead < at; ++mRead) {
    const QChar c = mText.at(mRead);
    if (IsLineEnd(c)) {
      mOpen = QChar();
    } else if (IsQuote(c) && !Escaped(mText, mRead)) {
      if (mOpen.isNull())
        mOpen = c;
      else if (mOpen == c)
        mOpen = QChar();
    }
  }
  return mOpen;
}

namespace {

// SpansOneValue, with the quotes open where the change begins.
bool SpansOneValueIn(QStringView text, qsizetype from, qsizetype to, LegacyEdits::OpenQuotes& quotes) {
  if (from < 0 || to > text.size() || from > to) return false;
  if (IsWordPart(text, from, to)) return true;
  // Inside one quoted string: open where the change begins, and closed
  // past where it ends, with nothing but its own content between.
  const QChar open = quotes.At(from);
  return !open.isNull() && QuoteEnd(text, from, open) >= to;
}

}  // namespace

bool LegacyEdits::SpansOneValue(QStringView text, qsizetype from, qsizetype to) {
  OpenQuotes quotes(text);
  return SpansOneValueIn(text, from, to, quotes);
}

void LegacyEdits::Blank(QStringView text, qsizetype from, qsizetype to, QStringView placeholder) {
  if (to <= from) return;
  // A quoted value's words go empty: the quotes still show a value stood
  // there.
  qsizetype first = from;
  while (first < to && text.at(first).isSpace()) ++first;
  if (first < to && IsQuote(text.at(first))) placeholder = {};
  for (qsizetype at = from; at < to;) {
    const QChar c = text.at(at);
    if (IsStop(c) && !(IsQuote(c) && Escaped(text, at))) {
      ++at;
      continue;
    }
    qsizetype end = at;
    while (end < to && (!IsStop(text.at(end)) || (IsQuote(text.at(end)) && Escaped(text, end)))) ++end;
    // A backslash that escapes a quote past the word stays, so the quotes
    // pair as they did.
    qsizetype wordEnd = end;
    if (wordEnd < to && text.at(wordEnd - 1) == u'\\' && wordEnd - 1 >= at && IsQuote(text.at(wordEnd))) --wordEnd;
    const QStringView word = text.sliced(at, wordEnd - at);
    // (The mark a value taken out left is never taken again.)
    if (!word.isEmpty() && word != placeholder && word != u"...") Replace(at, wordEnd, placeholder.toString());
    at = end;
  }
}

QString LegacyEdits::Blanked(QStringView piece, QStringView placeholder) {
  LegacyEdits edits;
  edits.Blank(piece, 0, piece.size(), placeholder);
  return edits.Apply(piece.toString());
}

QString LegacyEdits::Apply(const QString& text) {
  if (mEdits.empty()) return text;
  std::stable_sort(mEdits.begin(), mEdits.end(),
                   [](const Edit& a, const Edit& b) { return a.from != b.from ? a.from < b.from : a.to > b.to; });
  QString out;
  out.reserve(text.size());
  qsizetype copied = 0;
  OpenQuotes quotes(text);
  for (const Edit& edit : mEdits) {
    if (edit.from < copied) continue;
    if (!SpansOneValueIn(text, edit.from, edit.to, quotes)) {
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

qsizetype LegacyEdits::Refused() { return gRefused.load(); }

namespace {

// A reading of a text as stops and values, for comparing two texts.
struct Reader {
  QStringView text;
  qsizetype at = 0;

  bool Done() const { return at >= text.size(); }
  QChar Here() const { return text.at(at); }
  // Past the word (a run of non-stops and escaped quotes) at `at`.
  void SkipWord() {
    while (at < text.size() && (!LegacyEdits::IsStop(text.at(at)) || (IsQuote(text.at(at)) && Escaped(text, at)))) ++at;
  }
};

}  // namespace

bool LegacyEdits::DiffersOnlyInValues(QStringView sent, QStringView kept) {
  Reader a{sent};
  Reader b{kept};
  // The quote that opened the string both texts are in, read from the
  // line's start; and where the two last read the same after a value that
  // differed.
  QChar open;
  qsizetype syncA = 0;
  while (!a.Done() || !b.Done()) {
    if (!a.Done() && !b.Done() && a.Here() == b.Here()) {
      const QChar c = a.Here();
      if (IsLineEnd(c)) {
        open = QChar();
      } else if (IsQuote(c) && !Escaped(sent, a.at)) {
        if (open.isNull())
          open = c;
        else if (open == c)
          open = QChar();
      }
      ++a.at;
      ++b.at;
      continue;
    }
    // They differ: inside a quoted string, each runs to the string's
    // close; else one word stands for another (either may be empty), and
    // what follows must read the same.
    const auto quoted = [&](QChar quote) {
      const qsizetype endA = QuoteEnd(sent, a.at, quote);
      const qsizetype endB = QuoteEnd(kept, b.at, quote);
      if (endA < 0 || endB < 0) return false;
      a.at = endA;
      b.at = endB;
      return true;
    };
    bool read = !open.isNull() && quoted(open);
    if (!read) {
      const qsizetype fromA = a.at;
      const qsizetype fromB = b.at;
      a.SkipWord();
      b.SkipWord();
      read = a.at != fromA || b.at != fromB;
    }
    // Prose may hold a quote that opens nothing ("don't"): last, the
    // nearest quote before the difference that closes after it in both.
    for (qsizetype at = a.at - 1; !read && at >= syncA && !IsLineEnd(sent.at(at)); --at)
      if (IsQuote(sent.at(at)) && !Escaped(sent, at)) read = quoted(sent.at(at));
    if (!read) return false;
    syncA = a.at;
  }
  return true;
}
