/*
 * Turns proposed spans into a copy of the sent text with those values emptied or marked. A Reading
 * is a window onto one text, either the sent one (frame 0) or a string decoded out of it, and
 * taking a value through it only records a span with its kind. Redactions::Apply, run once after
 * the proposals are in, has Fits test each span against its kind in the text where it was found,
 * maps it back to the sent text through the frame's starts, and settles overlaps while writing. A
 * span that fails its test is left alone and counted as refused.
 */
#include "tools/cleaner/Redactions.h"

#include "tools/cleaner/HexDigits.h"
#include "tools/cleaner/TextLexer.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace {

// Counts over all objects and threads, hence atomic; mRefused counts for one object.
std::atomic<qsizetype> gRefused{0};
// The innermost live Trace of this thread, or null; Apply gathers its changes only when one is
// set.
thread_local Redactions::Trace* gTrace = nullptr;

using TextLexer::IsBlank;
using TextLexer::IsLineEnd;
using TextLexer::IsQuoteAt;
bool IsQuoteChar(QChar c) { return TextLexer::IsQuote(c); }
bool IsOpeningBracket(QChar c) { return QStringView(u"([{").contains(c); }

// True when [from, to) is the whole content of a quoted string: a word
// there is emptied as the string's content is, whoever proposed it, so
// that the mark reads the same to every reader.
bool IsQuotedWhole(QStringView text, qsizetype from, qsizetype to) {
  return from > 0 && to < text.size() && IsQuoteAt(text, from - 1) && text.at(to) == text.at(from - 1) &&
         IsQuoteAt(text, to);
}

bool HoldsLineEnd(QStringView text, qsizetype from, qsizetype to) {
  for (qsizetype at = from; at < to; ++at)
    if (IsLineEnd(text.at(at))) return true;
  return false;
}

// True when [from, to) is one whole line of the text, its line end left.
bool IsWholeLine(QStringView text, qsizetype from, qsizetype to) {
  return (from == 0 || IsLineEnd(text.at(from - 1))) && (to == text.size() || IsLineEnd(text.at(to))) &&
         !HoldsLineEnd(text, from, to);
}

// `open` is the quote still open at `from`. The span may be just a piece of the string, as long as
// the closing quote does not come before its end; a string that never closes gives a negative
// position and fails.
bool IsQuoted(QStringView text, qsizetype from, qsizetype to, QChar open) {
  if (open.isNull()) return false;
  const qsizetype close = TextLexer::ClosingQuote(text, from, open);
  return close >= to;
}

}  // namespace

// Where a text's markup stands, found once for all its proposals: every
// "<", and the sections ("<![CDATA[...]]>", "<!--...-->") whose text may
// hold one.
struct Redactions::Markup {
  // Ascending, as both binary searches in IsElementText need; `closes` runs parallel to it by
  // index.
  std::vector<qsizetype> opens;
  std::vector<qsizetype> closes;                          // the first ">" after each of `opens`, or -1
  std::vector<std::pair<qsizetype, qsizetype>> sections;  // [content start, content end)

  explicit Markup(QStringView text) {
    for (qsizetype at = 0; at < text.size(); ++at) {
      if (text.at(at) != u'<') continue;
      opens.push_back(at);
      for (const auto& [open, close] : {std::pair{QLatin1StringView("<![CDATA["), QLatin1StringView("]]>")},
                                        std::pair{QLatin1StringView("<!--"), QLatin1StringView("-->")}}) {
        if (!text.sliced(at).startsWith(open)) continue;
        const qsizetype end = text.indexOf(close, at + open.size());
        // A section that never ends reaches to the end of the text. Otherwise `at` is left on the
        // last character of its end mark, so that the loop's own step moves past it.
        sections.push_back({at + open.size(), end < 0 ? text.size() : end});
        // (What the section holds is no markup.)
        at = end < 0 ? text.size() : end + close.size() - 1;
        break;
      }
    }
    // The last ">" found is reused while it still lies ahead, so the text is scanned once however
    // many "<" share it: in "<a <b>" the ones at 0 and 3 both get 5. -2 says that a search ran to
    // the end and need not be repeated.
    qsizetype close = -1;
    for (qsizetype open : opens) {
      if (close != -2 && close <= open) {
        close = text.indexOf(u'>', open);
        if (close < 0) close = -2;  // (none further on either)
      }
      closes.push_back(close < 0 ? -1 : close);
    }
  }

  // Inside one section, or between a tag's end and the next tag: text
  // holds no "<" (a ">" it may hold as written).
  bool IsElementText(QStringView text, qsizetype from, qsizetype to) const {
    // The second half of the key is larger than any section's end, so a section that starts
    // exactly at `from` sorts before the key and std::prev finds it.
    const auto section = std::upper_bound(sections.begin(), sections.end(), std::pair{from, text.size() + 1});
    if (section != sections.begin() && std::prev(section)->first <= from && to <= std::prev(section)->second)
      return true;
    // In "<a>x</a>", `opens` is {0, 4} and `closes` {2, 7}. For the span [3, 4) the next "<" is at
    // 4, not before its end, and the tag before it ends at 2, so it fits. Text before the first
    // tag or after the last "<" has no tag on one side and is refused.
    const auto next = std::lower_bound(opens.begin(), opens.end(), from);
    if (next == opens.end() || *next < to || next == opens.begin()) return false;
    const qsizetype tagEnd = closes[std::prev(next) - opens.begin()];
    return tagEnd >= 0 && tagEnd < from;
  }
};

namespace {

// The content of one part of a multipart body: it follows the blank line that ends the part's
// headers and reaches to the next boundary line or the end of the text.
bool IsPartContent(QStringView text, qsizetype from, qsizetype to) {
  const QStringView head = text.first(from);
  if (!head.endsWith(QLatin1StringView("\n\n")) && !head.endsWith(QLatin1StringView("\n\r\n"))) return false;
  // (A part holds no boundary line; a key block's BEGIN and END lines are
  // none.)
  const QStringView content = text.sliced(from, to - from);
  for (qsizetype at = content.indexOf(QLatin1StringView("\n--")); at >= 0;
       at = content.indexOf(QLatin1StringView("\n--"), at + 3)) {
    const QStringView line = content.sliced(at + 1);
    if (!line.startsWith(QLatin1StringView("-----BEGIN ")) && !line.startsWith(QLatin1StringView("-----END ")))
      return false;
  }
  const QStringView tail = text.sliced(to);
  return tail.isEmpty() || tail.startsWith(QLatin1StringView("\r\n--")) || tail.startsWith(QLatin1StringView("\n--"));
}

// The line [start, end) that holds `at`.
std::pair<qsizetype, qsizetype> LineOf(QStringView text, qsizetype at) {
  qsizetype start = at;
  while (start > 0 && !IsLineEnd(text.at(start - 1))) --start;
  qsizetype end = at;
  while (end < text.size() && !IsLineEnd(text.at(end))) ++end;
  return {start, end};
}

// The lines between a key's BEGIN and END markers. The markers themselves must stay outside the
// span, which starts right after the BEGIN line's end.
bool IsKeyBlock(QStringView text, qsizetype from, qsizetype to) {
  if (from == 0 || !IsLineEnd(text.at(from - 1))) return false;
  qsizetype lineEnd = from - 1;
  // Steps over both halves of "\r\n", so that lineEnd - 1 falls on the BEGIN line and not on its
  // "\r".
  if (text.at(lineEnd) == u'\n' && lineEnd > 0 && text.at(lineEnd - 1) == u'\r') --lineEnd;
  if (lineEnd == 0) return false;
  const auto [start, end] = LineOf(text, lineEnd - 1);
  const QStringView begin = text.sliced(start, end - start).trimmed();
  // (A note may stand before the BEGIN marker on its line.)
  if (!begin.contains(QLatin1StringView("-----BEGIN ")) || !begin.endsWith(QLatin1StringView("-----"))) return false;
  const QStringView lines = text.sliced(from, to - from);
  // A marker inside would mean that the span runs out of its own block, perhaps into a second one.
  if (lines.contains(QLatin1StringView("-----BEGIN")) || lines.contains(QLatin1StringView("-----END"))) return false;
  // A block cut off by the end of the text needs no END line.
  if (to == text.size()) return true;
  if (!IsLineEnd(text.at(to - 1))) return false;
  return text.sliced(to).trimmed().startsWith(QLatin1StringView("-----END "));
}

// A string whose quote opens but never closes, as in a cut-off line: the value must then start
// right after that quote and stop exactly at the end of its line.
bool IsOpenQuote(QStringView text, qsizetype from, qsizetype to, QChar open) {
  const QChar quote = text.at(from - 1);
  if (!IsQuoteChar(quote) || !IsQuoteAt(text, from - 1) || open != quote) return false;
  return TextLexer::ClosingQuote(text, from, quote) < 0 && LineOf(text, from).second == to;
}

// Counts characters, a tab as one. For a line of blanks only it returns the whole length, which is
// how IsBlockLines tells such a line.
qsizetype IndentOf(QStringView text, qsizetype start, qsizetype end) {
  qsizetype at = start;
  while (at < end && IsBlank(text.at(at))) ++at;
  return at - start;
}

// A value written as indented lines under its key, as in YAML. In "key: |\n  a\n  b" the span [9,
// 14) starts at "a"; its first line starts at 7 with an indent of 2, the key line's indent is 0,
// and both lines are deeper, so it fits.
bool IsBlockLines(QStringView text, qsizetype from, qsizetype to) {
  // (Its first line's indent stays, as a one-line value's blanks do.)
  const qsizetype first = TextLexer::LineStart(text, from);
  if (first == 0 || IndentOf(text, first, from) != from - first || (to < text.size() && !IsLineEnd(text.at(to))))
    return false;
  qsizetype keyEnd = first - 1;
  if (text.at(keyEnd) == u'\n' && keyEnd > 0 && text.at(keyEnd - 1) == u'\r') --keyEnd;
  const qsizetype keyStart = TextLexer::LineStart(text, keyEnd);
  const qsizetype keyIndent = IndentOf(text, keyStart, keyEnd);
  // A key line that is empty or blank gives no indent to measure against.
  if (keyIndent == keyEnd - keyStart) return false;
  bool held = false;
  for (qsizetype start = first; start < to;) {
    const qsizetype end = TextLexer::LineEnd(text, start);
    const qsizetype indent = IndentOf(text, start, end);
    // Blank lines within the block are passed over whatever their indent, but one line with
    // content is needed for `held`.
    if (indent < end - start) {
      if (indent <= keyIndent) return false;
      held = true;
    }
    start = end < to ? TextLexer::NextLine(text, end) : end;
  }
  return held;
}

// One line that is nothing but the answer, except for blanks before it or a "C:" prefix in either
// case: in "C: abc" the span must start at 3, on the "a".
bool IsAnswerLine(QStringView text, qsizetype from, qsizetype to) {
  if (HoldsLineEnd(text, from, to) || IsBlank(text.at(from)) || (to < text.size() && !IsLineEnd(text.at(to))))
    return false;
  const qsizetype start = TextLexer::LineStart(text, from);
  QStringView before = text.sliced(start, from - start).trimmed();
  if (before.compare(QLatin1StringView("C:"), Qt::CaseInsensitive) == 0) before = {};
  return before.isEmpty();
}

bool IsFieldSeparator(QChar c) { return c == u',' || c == u';' || c == u'&' || c == u'\t' || c == u'|'; }

// One cell of a delimited row or the value of a pair. "=" and ":" may stand before it but not
// after it: in "a=1, b" the span [2, 3) has "=" before and "," after and fits, while "abc" in
// "name=abc xyz" is refused because "x" follows the blank.
bool IsField(QStringView text, qsizetype from, qsizetype to) {
  // A tab separates fields here, so it must not be skipped as a blank.
  const auto blank = [](QChar c) { return IsBlank(c) && c != u'\t'; };
  if (HoldsLineEnd(text, from, to) || blank(text.at(from)) || blank(text.at(to - 1))) return false;
  qsizetype before = from;
  while (before > 0 && blank(text.at(before - 1))) --before;
  if (before > 0 && !IsLineEnd(text.at(before - 1)) && !IsFieldSeparator(text.at(before - 1)) &&
      text.at(before - 1) != u'=' && text.at(before - 1) != u':')
    return false;
  qsizetype after = to;
  while (after < text.size() && blank(text.at(after))) ++after;
  return after == text.size() || IsLineEnd(text.at(after)) || IsFieldSeparator(text.at(after));
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// True when [from, to) is a whole run of digit groups (see DigitGroups).
bool IsDigitGroups(QStringView text, qsizetype from, qsizetype to) {
  if (!IsDigit(text.at(from)) || !IsDigit(text.at(to - 1))) return false;
  // The first separator settles the style: after a "-" only "-" may follow, after a blank only
  // blanks. "1234 5678-9" therefore fails at the "-".
  const auto joins = [](QChar c, QChar separator) {
    return separator == u'-' ? c == u'-' : separator.isNull() ? c == u'-' || IsBlank(c) : IsBlank(c);
  };
  QChar separator;
  for (qsizetype at = from + 1; at < to - 1; ++at) {
    const QChar c = text.at(at);
    if (IsDigit(c)) continue;
    if (!joins(c, separator) || !IsDigit(text.at(at - 1)) || !IsDigit(text.at(at + 1))) return false;
    separator = c == u'-' ? c : QChar(u' ');
  }
  // A plain run of digits is no group, so another kind has to be used for it.
  if (separator.isNull()) return false;
  // (A group joined to it, before or after, would make it a piece of a
  // longer run.)
  const auto continues = [&](qsizetype at, qsizetype beyond) {
    // Refuses "1111 2222" when " 3333" follows, but accepts "1111-2222" before the same " 3333",
    // since a blank does not continue a run joined by "-".
    return IsDigit(text.at(at)) ||
           (beyond >= 0 && beyond < text.size() && joins(text.at(at), separator) && IsDigit(text.at(beyond)));
  };
  return (from == 0 || !continues(from - 1, from - 2)) && (to == text.size() || !continues(to, to + 1));
}

// True when [from, to) splits a surrogate pair.
bool SplitsCharacter(QStringView text, qsizetype from, qsizetype to) {
  // The two ends of the text never split a pair, and the bounds test keeps both reads within it.
  const auto inside = [&](qsizetype at) {
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate();
  };
  return inside(from) || inside(to);
}

// Where a decoder writes the units it decodes: a text made as long as what
// it decodes (no escape decodes to more units than it is written with).
struct Units {
  QChar* data;
  qsizetype size = 0;
  void operator+=(QChar c) { data[size++] = c; }
};

// A JSON string's content [from, to) of `text`, decoded left to right, and
// where each unit of it begins.
void DecodeJson(QStringView text, qsizetype from, qsizetype to, Units& out, std::vector<qsizetype>& starts) {
  // Each pass writes one unit and one start, which keeps `out` and `starts` in step. A backslash
  // that is the last character before `to` has nothing to escape and stands for itself.
  for (qsizetype i = from; i < to;) {
    const QChar c = text.at(i);
    starts.push_back(i);
    if (c != u'\\' || i + 1 >= to) {
      out += c;
      ++i;
      continue;
    }
    const char16_t e = text.at(i + 1).unicode();
    // The two strings are parallel: the character at an index in the first means the one at that
    // index in the second, so any addition must go into both at the same place.
    const QStringView simple(u"\"\\/bfnrt");
    const QStringView meaning(u"\"\\/\b\f\n\r\t");
    if (const qsizetype k = simple.indexOf(QChar(e)); k >= 0) {
      out += meaning.at(k);
      i += 2;
    } else if (const int unit = e == u'u'   ? HexDigits::Value(text, i + 2, to, 4)
                                : e == u'x' ? HexDigits::Value(text, i + 2, to, 2)
                                            : -1;
               unit >= 0) {
      out += QChar(char16_t(unit));
      i += e == u'u' ? 6 : 4;
    } else {
      // Any other escape stands for the character itself.
      out += QChar(e);
      i += 2;
    }
  }
  // One start more than there are units: a span that ends at the end of the decoded text looks up
  // this entry to find its end. The other two decoders do the same.
  starts.push_back(to);
}

// Percent-encoded UTF-8 [from, to) of `text`, decoded ("+" a blank when
// `plus`), and where each unit of it begins: a character of several bytes
// where its first byte is written, a byte that begins no character as
// U+FFFD.
void DecodePercent(QStringView text, qsizetype from, qsizetype to, bool plus, Units& out,
                   std::vector<qsizetype>& starts) {
  // Neighbouring escaped bytes are gathered first, since a character may need several of them.
  std::vector<std::pair<unsigned char, qsizetype>> bytes;
  const auto flush = [&] {
    if (bytes.empty()) return;
    for (std::size_t k = 0; k < bytes.size();) {
      const unsigned char lead = bytes[k].first;
      // 0 marks a byte that can begin no character: a continuation byte, C0 or C1 (which could
      // only begin overlong forms), or anything above F4.
      int length = lead < 0x80                    ? 1
                   : lead >= 0xC2 && lead <= 0xDF ? 2
                   : lead >= 0xE0 && lead <= 0xEF ? 3
                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                  : 0;
      // Takes the lead byte's payload bits; each continuation byte then adds six. "%C3%A9" gives
      // 3, then (3 << 6) | 0x29 = 0xE9, one unit whose start is the first "%".
      char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
      for (int n = 1; n < length; ++n) {
        if (k + n >= bytes.size() || (bytes[k + n].first & 0xC0) != 0x80) {
          length = 0;
          break;
        }
        code = (code << 6) | (bytes[k + n].first & 0x3F);
      }
      // Overlong forms, surrogates and values beyond Unicode's last code point are not valid
      // UTF-8, even when the bytes have the right shape.
      if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
          (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
        length = 0;
      if (length == 0) {
        // Only the lead byte is used up, so the bytes after it are each tried again as a
        // beginning.
        out += QChar(0xFFFD);
        starts.push_back(bytes[k].second);
        ++k;
        continue;
      }
      // A four-byte character gives two units, both with the start of its first byte.
      for (QChar unit : QString::fromUcs4(&code, 1)) {
        out += unit;
        starts.push_back(bytes[k].second);
      }
      k += length;
    }
    bytes.clear();
  };
  for (qsizetype i = from; i < to;) {
    const int byte = text.at(i) == u'%' ? HexDigits::Value(text, i + 1, to, 2) : -1;
    if (byte >= 0) {
      bytes.emplace_back(static_cast<unsigned char>(byte), i);
      i += 3;
      continue;
    }
    // The bytes held back must be written before this character, or the order of the text would
    // change.
    flush();
    out += plus && text.at(i) == u'+' ? QChar(u' ') : text.at(i);
    starts.push_back(i);
    ++i;
  }
  flush();
  starts.push_back(to);
}

// An XML attribute's value [from, to) of `text`, its references decoded
// (one that does not read as one stands for itself), and where each unit of
// it begins.
void DecodeXml(QStringView text, qsizetype from, qsizetype to, Units& out, std::vector<qsizetype>& starts) {
  for (qsizetype i = from; i < to;) {
    starts.push_back(i);
    // The window of 12 is enough for "&#x10FFFF;", which takes 10, and keeps a bare "&" from
    // searching the whole rest. The semicolon must be at 2 or later, so "&;" is copied as written.
    const qsizetype semicolon = text.at(i) == u'&' ? text.sliced(i, qMin<qsizetype>(to - i, 12)).indexOf(u';') : -1;
    if (semicolon > 1) {
      const QStringView name = text.sliced(i + 1, semicolon - 1);
      char32_t code = 0;
      if (name == u"lt")
        code = u'<';
      else if (name == u"gt")
        code = u'>';
      else if (name == u"amp")
        code = u'&';
      else if (name == u"quot")
        code = u'"';
      else if (name == u"apos")
        code = u'\'';
      else if (name.startsWith(u'#')) {
        bool ok = false;
        const uint value = name.startsWith(u"#x") ? name.sliced(2).toUInt(&ok, 16) : name.sliced(1).toUInt(&ok, 10);
        // A number that is no character leaves `code` at 0, and the "&" is then copied like any
        // other character.
        if (ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) code = value;
      }
      if (code != 0) {
        const QString decoded = QString::fromUcs4(&code, 1);
        for (qsizetype k = 0; k < decoded.size(); ++k) {
          // The first unit's start was pushed at the top of the loop; only the second half of a
          // surrogate pair needs one here.
          if (k > 0) starts.push_back(i);
          out += decoded.at(k);
        }
        i += semicolon + 1;
        continue;
      }
    }
    out += text.at(i);
    ++i;
  }
  starts.push_back(to);
}

}  // namespace

// The whole text of the frame, where mText may be just a slice of it.
QStringView Reading::WholeText() const { return mOwner->FrameText(mFrame); }

// True for frames that are the inside of a quoted string; the sent text and percent-decoded frames
// are not.
bool Reading::IsStringText() const {
  if (mFrame == 0) return false;
  const Escapes escapes = mOwner->mFrames[mFrame - 1].escapes;
  return escapes == Escapes::Json || escapes == Escapes::Xml;
}

// Positions given to a Reading count from its own start; mBase turns them into positions in the
// frame.
QChar Reading::QuoteOpenAt(qsizetype at) const { return mOwner->QuoteOpenAt(mFrame, mBase + at); }

// Keeps the quote state of one frame at a time. Asking for frames in turn would rebuild it at
// every switch, which is why Apply sorts by frame.
QChar Redactions::QuoteOpenAt(int frame, qsizetype at) {
  if (mQuotesFrame != frame) {
    mQuotesFrame = frame;
    mQuotes = TextLexer::QuoteState(FrameText(frame));
  }
  return mQuotes.OpenAt(at);
}

// Stays in the same frame, so a span taken through the slice needs no mapping beyond mBase.
Reading Reading::Mid(qsizetype from, qsizetype to) const {
  return Reading(mOwner, mFrame, mBase + from, mText.sliced(from, to - from));
}

// Opens a new frame whose text starts at 0; its parent is this Reading's frame, so decodings can
// be nested.
Reading Reading::Decoded(qsizetype from, qsizetype to, Escapes escapes) const {
  const int frame = mOwner->AddFrame(mFrame, mBase + from, mBase + to, escapes);
  return Reading(mOwner, frame, 0, mOwner->FrameText(frame));
}

// Records only: a span that does not fit its kind is found out in Apply, not here.
void Reading::Take(qsizetype from, qsizetype to, ValueKind kind, Mark mark) const {
  mOwner->mProposals.push_back({mFrame, mBase + from, mBase + to, kind, mark, {}});
}

// Holds a view and no copy, so the sent text must outlive this object.
Redactions::Redactions(QStringView sent) : mSent(sent) {}

// Defined here because Markup is complete only in this file, and destroying the unique_ptrs that
// mMarkup holds needs the complete type.
Redactions::~Redactions() = default;

// Frames are numbered from 1, with 0 kept for the sent text, hence the - 1 at each lookup in
// mFrames.
QStringView Redactions::FrameText(int frame) const { return frame == 0 ? mSent : QStringView(mFrames[frame - 1].text); }

int Redactions::AddFrame(int parent, qsizetype from, qsizetype to, Escapes escapes) {
  Frame frame;
  frame.parent = parent;
  frame.escapes = escapes;
  frame.from = from;
  frame.to = to;
  const QStringView text = FrameText(parent);
  std::vector<qsizetype> local;
  local.reserve(to - from + 1);
  // The encoded length is room enough: "\n" written out takes 2 units for 1, "%F0%9F%98%80" 12 for
  // 2. The size must be set before data() is taken, as a later resize could move the buffer, and
  // it is trimmed once the decoder is done.
  frame.text.resize(to - from);
  Units out{frame.text.data()};
  if (escapes == Escapes::Json)
    DecodeJson(text, from, to, out, local);
  else if (escapes == Escapes::Xml)
    DecodeXml(text, from, to, out, local);
  else
    DecodePercent(text, from, to, escapes == Escapes::Form, out, local);
  frame.text.resize(out.size);
  if (parent == 0) {
    frame.starts = std::move(local);
  } else {
    const std::vector<qsizetype>& outer = mFrames[parent - 1].starts;
    frame.starts.reserve(local.size());
    // Turns positions in the parent's text into positions in the sent text, so that one lookup is
    // enough at any depth. With a parent whose starts are {5, 7, 8}, a child with local starts {0,
    // 2} gets {5, 8}.
    for (qsizetype at : local) frame.starts.push_back(outer[at]);
  }
  mFrames.push_back(std::move(frame));
  return int(mFrames.size());
}

// Proposes a written-out replacement in place of a mark. Fits accepts it only in the sent text
// itself, so it is refused when this Reading is a decoded one.
void Reading::ReplaceHeaderLines(qsizetype from, qsizetype to, QString with) const {
  mOwner->mProposals.push_back(
      {mFrame, mBase + from, mBase + to, ValueKind::CredentialHeader, Mark::Empty, std::move(with)});
}

// Judges whether a span really is what its kind says, in its own frame's text.
bool Redactions::Fits(int frame, qsizetype from, qsizetype to, ValueKind kind, QStringView with) {
  const QStringView text = FrameText(frame);
  // Refusing empty spans here lets the checks below read text.at(from) and text.at(to - 1) without
  // a test of their own.
  if (from < 0 || to > text.size() || from >= to || SplitsCharacter(text, from, to)) return false;
  const auto openAt = [&](qsizetype at) { return QuoteOpenAt(frame, at); };
  // A JSON string's or an XML attribute's text is one quoted string's.
  const bool json =
      frame > 0 && (mFrames[frame - 1].escapes == Escapes::Json || mFrames[frame - 1].escapes == Escapes::Xml);
  switch (kind) {
    case ValueKind::Word:
      return TextLexer::IsWordSpan(text, from, to);
    case ValueKind::Quoted:
      // The quotes of such a string lie outside its frame, so the checks for quotes below could
      // not see them.
      if (json && ((from == 0 && to == text.size()) || IsWholeLine(text, from, to))) return true;
      return TextLexer::IsStringContent(text, from, to) || IsQuoted(text, from, to, openAt(from));
    case ValueKind::Setting:
      return TextLexer::IsSettingValue(text, from, to);
    case ValueKind::ElementText: {
      // Built at the frame's first ElementText proposal and kept for the later ones.
      auto found = mMarkup.find(frame);
      if (found == mMarkup.end()) found = mMarkup.emplace(frame, std::make_unique<Markup>(text)).first;
      return found->second->IsElementText(text, from, to);
    }
    case ValueKind::PartContent:
      return IsPartContent(text, from, to);
    case ValueKind::KeyBlock:
      return IsKeyBlock(text, from, to);
    case ValueKind::OpenQuote:
      return IsOpenQuote(text, from, to, openAt(from));
    case ValueKind::BlockLines:
      return IsBlockLines(text, from, to);
    case ValueKind::Field:
      return IsField(text, from, to);
    case ValueKind::AnswerLine:
      return IsAnswerLine(text, from, to);
    case ValueKind::DigitGroups:
      return IsDigitGroups(text, from, to);
    case ValueKind::CredentialHeader:
      // Must cover whole lines, and the replacement must be a single line of the form "# Name:
      // (not saved)".
      return frame == 0 && (from == 0 || text.at(from - 1) == u'\n') && (to == text.size() || IsLineEnd(text.at(to))) &&
             with.startsWith(QLatin1StringView("# ")) && with.endsWith(QLatin1StringView(": (not saved)")) &&
             !HoldsLineEnd(with, 0, with.size());
  }
  return false;
}

// Writes the text up to `upTo`, or all of it when that is negative. Values are still judged in the
// whole text, so a cut does not change what fits.
QString Redactions::Apply(qsizetype upTo) {
  Q_ASSERT(!mApplied);
  mApplied = true;
  struct Candidate {
    qsizetype from;
    qsizetype to;
    QString with;
    std::size_t proposal;
  };
  std::vector<Candidate> candidates;
  candidates.reserve(mProposals.size());
  // Each proposal judged in its own text, in order of place, so each text's
  // quotes are read once.
  std::vector<std::size_t> order(mProposals.size());
  // Sorts indexes and not the proposals, so that Candidate::proposal can still point at its
  // proposal for the trace.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    const Proposal& p = mProposals[a];
    const Proposal& q = mProposals[b];
    return p.frame != q.frame ? p.frame < q.frame : p.from < q.from;
  });
  const auto refuse = [this] {
    ++mRefused;
    ++gRefused;
  };
  for (std::size_t index : order) {
    const Proposal& p = mProposals[index];
    if (!Fits(p.frame, p.from, p.to, p.kind, p.with)) {
      refuse();
      continue;
    }
    const QStringView text = FrameText(p.frame);
    QString with;
    switch (p.mark) {
      case Mark::Auto:
        // A removed word with something after it would let a reader take the next item for the
        // value: "--password abc file" becomes "--password ... file". Where the word fills its
        // quotes, or ends the text as in "token=abc", nothing is put in its place.
        if ((p.kind == ValueKind::Word || p.kind == ValueKind::Setting) && p.to < text.size() &&
            (IsBlank(text.at(p.to)) || IsQuoteChar(text.at(p.to)) || IsOpeningBracket(text.at(p.to))) &&
            !IsQuotedWhole(text, p.from, p.to))
          with = QStringLiteral("...");
        if (p.kind == ValueKind::DigitGroups) with = QStringLiteral("...");
        break;
      case Mark::Empty:
        break;
      case Mark::Ellipsis:
        with = QStringLiteral("...");
        break;
      case Mark::Zero:
        with = QStringLiteral("0");
        break;
    }
    if (p.kind == ValueKind::CredentialHeader) with = p.with;
    const qsizetype from = p.frame == 0 ? p.from : mFrames[p.frame - 1].starts[p.from];
    const qsizetype to = p.frame == 0 ? p.to : mFrames[p.frame - 1].starts[p.to];
    // A value that already reads as its mark is neither a change nor a refusal.
    if (mSent.sliced(from, to - from) == with) continue;
    candidates.push_back({from, to, std::move(with), index});
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    // Of two that start together the longer comes first, so the shorter one falls inside it and is
    // skipped.
    return a.from != b.from ? a.from < b.from : a.to > b.to;
  });
  const qsizetype end = upTo < 0 ? mSent.size() : qMin(upTo, mSent.size());
  QString out;
  std::vector<Change> changes;
  qsizetype copied = 0;
  for (Candidate& c : candidates) {
    // After [4, 9) is taken, [6, 8) is dropped silently, while [7, 12) is refused and counted.
    if (c.from < copied) {
      // Inside a value already taken it adds nothing; across one's end it
      // would take more than one value.
      if (c.to > copied) refuse();
      continue;
    }
    // A value that begins before the cut is replaced whole even when it runs past it, so no piece
    // of it is left at the end of the output.
    if (c.from >= end) break;
    if (out.isNull()) out.reserve(mSent.size());
    out += mSent.sliced(copied, c.from - copied);
    out += c.with;
    copied = c.to;
    if (gTrace != nullptr) {
      const Proposal& p = mProposals[c.proposal];
      Change change{c.from, c.to, c.with, p.kind, {}, p.from, p.to};
      // Walks from the innermost frame outwards and inserts at the front, so `through` lists the
      // decodings from the outermost in.
      for (int frame = p.frame; frame > 0; frame = mFrames[frame - 1].parent) {
        const Frame& f = mFrames[frame - 1];
        change.through.insert(change.through.begin(), Step{f.escapes, f.from, f.to});
      }
      changes.push_back(std::move(change));
    }
  }
  QString kept;
  if (copied == 0 && out.isNull() && end == mSent.size()) {
    kept = mSent.toString();
  } else {
    // `copied` may lie past `end`: with a cut at 10 and a value at [8, 14) the length here is 14 -
    // 14 = 0, not negative.
    out += mSent.sliced(copied, qMax(copied, end) - copied);
    kept = std::move(out);
  }
  if (gTrace != nullptr)
    // (The values were judged in the whole text: a pass that wrote only a
    // part of it is recorded with the rest as it was.)
    gTrace->mPasses.push_back(
        {mSent.toString(), kept + mSent.sliced(qMax(copied, end)).toString(), std::move(changes)});
  return kept;
}

qsizetype Redactions::Refused() { return gRefused.load(); }

// Traces nest on a thread: the newest receives the passes, and the one before it is put back when
// it ends. They must therefore end in reverse order, on the thread that made them.
Redactions::Trace::Trace() : mOuter(gTrace) { gTrace = this; }

Redactions::Trace::~Trace() { gTrace = mOuter; }
