/*
 * Gathers the figures for a text in a single pass over its UTF-8 bytes and then turns them into
 * display strings. The decoding loop feeds running counters, a set of distinct code points, an
 * array of counts per category and the line state that the endLine closure resets; the summary is
 * written only after the last line is closed. Names and encodings are looked up afterwards, for
 * the leading code points set aside during the pass. DetectScore stands apart: it scans a QString
 * and shares no state with Analyze.
 */
#include "tools/textinspect/StringAnalysis.h"

#include "base/CodePoints.h"
#include "base/NumberFormat.h"
#include "base/UnicodeUtil.h"

#include <QSet>

#include <array>

namespace StringAnalysis {

namespace {

using UnicodeUtil::CategoryKind;

QString Count(qint64 value) { return NumberFormat::Format(value, QStringLiteral("#,0")); }

// The enumerator serves as the array index, so the CategoryKind values must run from 0 to below
// kCategoryCount; nothing is checked here.
qint64& Of(std::array<qint64, UnicodeUtil::kCategoryCount>& counts, CategoryKind kind) {
  return counts[static_cast<size_t>(kind)];
}

}  // namespace

Report Analyze(QByteArrayView utf8, const EntityLookup& entityFor) {
  // One walk over the bytes, decoding as UnicodeUtil::CodePoints does, so a
  // 50 MB text needs no array of its code points.
  QSet<qint64> seen;
  QList<qint64> shownPoints;
  qint64 n = 0, first = -1;
  qint64 utf16Units = 0, nonAscii = 0, tabs = 0, lf = 0, crlf = 0, cr = 0;
  std::array<qint64, UnicodeUtil::kCategoryCount> categories{};
  // Lines and words of the text with every CR LF, CR and LF read as one
  // line break.
  qint64 lines = 0, longest = 0, trailing = 0, words = 0;
  // `last` is the latest character of the current line and is reset at each line break; `previous`
  // is the latest code point of the whole text, breaks included, and is what recognises the LF of
  // a CR LF pair.
  qint64 length = 0, last = -1, previous = -1;
  bool inWord = false;
  auto endLine = [&] {
    ++lines;
    longest = std::max(longest, length);
    if (length > 0 && (last == 32 || last == 9)) ++trailing;
    length = 0;
    last = -1;
  };
  qsizetype i = 0;
  while (i < utf8.size()) {
    // NextCodePoint moves i past the bytes it read. The loop has no other step, and the look ahead
    // for LF needs i to stand at the next sequence already.
    const qint64 c = UnicodeUtil::NextCodePoint(utf8, i);
    // LF is one byte that never continues a sequence: the next code point
    // is LF exactly when the next byte is.
    const bool lfFollows = i < utf8.size() && utf8[i] == '\n';
    if (n == 0) first = c;
    if (n < kShownCharacters) shownPoints.append(c);
    ++n;
    seen.insert(c);
    utf16Units += c >= 0x10000 ? 2 : 1;
    if (c > 127) ++nonAscii;
    if (c == 9) ++tabs;
    // A CR LF pair is counted at its CR; its LF then finds previous == 13 and adds nothing.
    // "a\r\nb\n" gives crlf 1, lf 1 and cr 0.
    if (c == 13 && lfFollows) {
      ++crlf;
    } else if (c == 13) {
      ++cr;
    } else if (c == 10 && previous != 13) {
      ++lf;
    }
    ++Of(categories, UnicodeUtil::CategoryOf(c));

    const bool lineBreak = c == 10 || c == 13;
    const bool wordBreak = lineBreak || c == 32 || c == 9;
    // A word counts at its first character. In "a  b" the second space leaves inWord false, so the
    // total is 2, not 3.
    if (!wordBreak && !inWord) ++words;
    inWord = !wordBreak;
    // The LF of a CR LF pair ends no second line.
    if (lineBreak && !(c == 10 && previous == 13)) {
      endLine();
    } else if (!lineBreak) {
      ++length;
      last = c;
    }
    previous = c;
  }
  // The last line has no break to end it and is closed here. "a\n" therefore counts two lines, the
  // second one empty, while an empty text counts none.
  if (n > 0) endLine();

  Report report;
  auto add = [&](const char* label, const QString& value) { report.summary.append({QString::fromUtf8(label), value}); };
  add("Characters (code points)", Count(n));
  add("UTF-8 bytes", Count(utf8.size()));
  add("UTF-16 code units", Count(utf16Units));
  add("Lines", Count(lines));
  add("Words", Count(words));
  add("Unique characters", Count(seen.size()));
  add("Letters", Count(Of(categories, CategoryKind::Letter)));
  add("Digits", Count(Of(categories, CategoryKind::Digit)));
  add("Whitespace",
      Count(Of(categories, CategoryKind::Whitespace)) + QStringLiteral("  (") + Count(tabs) + QStringLiteral(" tabs)"));
  add("Punctuation", Count(Of(categories, CategoryKind::Punctuation)));
  add("Symbols (including emoji)", Count(Of(categories, CategoryKind::Symbol)));
  add("Combining marks", Count(Of(categories, CategoryKind::Mark)));
  add("Non-ASCII characters", Count(nonAscii));
  add("Control characters", Count(Of(categories, CategoryKind::Control)));
  add("Invisible / formatting characters", Count(Of(categories, CategoryKind::Invisible)));
  QString endings = QStringLiteral("LF ") + Count(lf) + QStringLiteral(",  CRLF ") + Count(crlf) +
                    QStringLiteral(",  CR ") + Count(cr);
  if ((lf > 0) + (crlf > 0) + (cr > 0) >= 2) endings += QStringLiteral("   (mixed)");
  add("Line endings", endings);
  add("Longest line", Count(longest) + QStringLiteral(" characters"));
  add("Lines with trailing spaces", Count(trailing));
  // For an empty text `first` is still -1, which gives "No".
  add("Starts with a byte order mark", first == 0xFEFF ? QStringLiteral("Yes") : QStringLiteral("No"));

  report.characters.reserve(shownPoints.size());
  for (qint64 j = 0; j < shownPoints.size(); ++j) {
    const qint64 c = shownPoints[j];
    QString name = UnicodeUtil::Name(c);
    const QString entity = entityFor ? entityFor(c) : QString();
    // An entity is shown only past U+007F, so an ASCII character keeps its bare name even when the
    // lookup knows an entity for it.
    if (!entity.isEmpty() && c > 127) {
      if (!name.isEmpty()) name += QStringLiteral("   ");
      name += QLatin1Char('&') + entity + QLatin1Char(';');
    }
    report.characters.append({QString::number(j + 1), UnicodeUtil::DisplayChar(c), UnicodeUtil::UCode(c),
                              QString::number(c), UnicodeUtil::UTF8Hex(c), UnicodeUtil::UTF16Hex(c),
                              UnicodeUtil::Category(c), name});
  }

  report.hint = n > kShownCharacters
                    ? QStringLiteral("Showing the first ") + Count(kShownCharacters) + QStringLiteral(" of ") +
                          Count(n) + QStringLiteral(" characters. Categories are approximate.")
                    : QStringLiteral("Categories are approximate.");

  const qint64 hidden = Of(categories, CategoryKind::Invisible) + Of(categories, CategoryKind::Control);
  if (utf8.isEmpty()) {
    report.status = QStringLiteral("Type or paste some text to inspect it.");
  } else if (hidden > 0) {
    report.status = Count(hidden) + QStringLiteral(" invisible or control character(s) found. See the Characters tab.");
    report.statusIsError = true;
  }
  return report;
}

qint64 DetectScore(const QString& text) {
  // Read in place up to the first invisible character: the text may be huge.
  for (qsizetype i = 0; i < text.size();) {
    // Nothing below U+00AD is invisible.
    if (text[i].unicode() < 0xAD) {
      // A unit below U+00AD is a whole code point, so a step of one cannot split a surrogate pair.
      ++i;
      continue;
    }
    const qint64 c = CodePoints::Next(text, i);
    if (c != 0xFEFF && UnicodeUtil::IsInvisible(c)) return 20;
  }
  return 0;
}

}  // namespace StringAnalysis
