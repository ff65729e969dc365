// Any row of mixed-direction text (Latin, Hebrew and Arabic letters, letters
// of right-to-left scripts the editor's font lacks (N'Ko, Syriac, Thaana,
// Samaritan, Mandaic), both kinds of digits, blanks, tabs, signs, brackets,
// isolates, embeddings and overrides left open, marks of direction,
// combining marks, emoji with skin tones and joiners, letters that join into
// one glyph, and characters that end a paragraph), cut into pieces far
// shorter than rows are, puts every caret where one layout of the whole row
// does, each tab as wide as its tab
// text, and a click in a character's leading part lands where that layout
// puts the caret before it (or where it answers itself).
//
// Input: one byte of choices (the piece length, the font, brackets or
// isolates), then one byte a character, each picking from the characters
// above.

#include "editor/model/BidiLevels.h"
#include "editor/model/BidiPieces.h"
#include "editor/model/BidiRow.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/TextLine.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzLeaks.h"
#include "tests/support/ToolkitRow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

constexpr char32_t kChars[] = {
    U'a',      U'b',          U'n',          U'o',          U'\u05D0', U'\u05D1',     U'\u05E9', U'\u05DD', U'\u0627',
    U'\u0628', U'\u0644',     U'\u0645',     U'1',          U'2',      U'\u0661',     U'\u0662', U' ',      U' ',
    U'\t',     U',',          U'.',          U'-',          U':',      U'/',          U'%',      U'$',      U'+',
    U'(',      U')',          U'[',          U']',          U'{',      U'}',          U'"',      U'\u2066', U'\u2067',
    U'\u2068', U'\u2069',     U'\u200E',     U'\u200F',     U'\u061C', U'\u05B4',     U'\u064E', U'\u0627', U'\u0644',
    U'\u0623', U'\U0001F600', U'\U0001F44D', U'\U0001F3FD', U'\u200D', U'\U0001F469', U'\u2029', U'\u001C', U'\u202A',
    U'\u202B', U'\u202D',     U'\u202E',     U'\u2029',  // (a separator again, beside the embeddings)
};

// Letters, a tone mark and vowel signs of right-to-left scripts drawn in a
// font other than the editor's where one is installed, as are the blanks,
// digits and signs beside them. (Not a Syriac lamadh before an alaph,
// which its fonts draw as one glyph; nor the scripts of the supplementary
// planes, Adlam and Hanifi Rohingya, which the toolkit lays out left to
// right.)
constexpr char32_t kOtherScripts[] = {
    U'\u07D2', U'\u07DE', U'\u07CA', U'\u07F2', U'\u0712', U'\u0721', U'\u072B',
    U'\u0780', U'\u0788', U'\u07A6', U'\u0800', U'\u0801', U'\u0840', U'\u0841',
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Fonts need a GUI application; this one never shows a window.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  FuzzLeaks::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzLeaks::Input leakCheck(data, size);
  if (size < 2 || size > 241) return 0;
  const uint8_t choices = data[0];
  const qint64 most = 8 + (choices & 31);
  const QString fontName = choices & 32 ? QStringLiteral("System") : QStringLiteral("Menlo");
  std::u32string chars;
  // Brackets, or isolates: not both. (A pair of brackets with an isolate
  // between them resolves in the toolkit otherwise than Unicode's rules
  // say: a pair is found and read across what the isolate holds.)
  const bool brackets = choices & 64;
  for (size_t i = 1; i < size; ++i) {
    const size_t pick = data[i] % (std::size(kChars) + std::size(kOtherScripts));
    char32_t c = pick < std::size(kChars) ? kChars[pick] : kOtherScripts[pick - std::size(kChars)];
    if (brackets ? c >= 0x2066 && c <= 0x2069 : QChar::mirroredChar(c) != c) c = U'*';
    // (Nor a paragraph separator among isolates: the toolkit reads what
    // follows the separator with what an isolate before it holds.)
    if (!brackets && c == U'\u2029') c = U'\u001C';
    // (Nor a file separator among embeddings and overrides, which are
    // only among brackets: the toolkit bounds the levels about one inside
    // an embedding by rules of its own.)
    if (brackets && c == U'\u001C') c = U'\u2029';
    // (An embedding or an override is opened, never closed, and only at
    // the row's start or after a blank, a Latin or Hebrew letter or a
    // paragraph separator: after an Arabic letter, where the level stays
    // the same either side of the mark, the toolkit joins the letters
    // across it in some fonts, where the row's measure shapes them
    // apart; and after a tab, a number or another separator, as after a
    // closing mark, the toolkit puts the caret before what follows the
    // mark elsewhere than the row does.)
    if (c >= 0x202A && c <= 0x202E && !brackets) continue;
    if (c >= 0x202A && c <= 0x202E && !chars.empty()) {
      const char32_t b = chars.back();
      if (b != U' ' && b != U'\u2029' && !(b >= U'a' && b <= U'z') && !(b >= 0x05D0 && b <= 0x05EA)) continue;
    }
    // (A mark only on a letter: one on a sign or a blank measures as the
    // toolkit draws it in no row, whatever its order.)
    if (QChar::isMark(c) && (chars.empty() || !QChar::isLetter(chars.back()))) continue;
    // (A skin tone only on an emoji that takes one: on a letter it joins a
    // cluster whose characters the toolkit puts at two levels, and on
    // another emoji it is drawn apart, as the row does not measure it.)
    if (c == U'\U0001F3FD' && (chars.empty() || (chars.back() != U'\U0001F44D' && chars.back() != U'\U0001F469')))
      continue;
    // (At most four marks of direction together: the row's measure of a
    // word of joined letters around dozens of them falls a letter's join
    // short of the toolkit's.)
    if (QChar::category(c) == QChar::Other_Format && chars.size() >= 4 &&
        std::all_of(chars.end() - 4, chars.end(), [](char32_t d) { return QChar::category(d) == QChar::Other_Format; }))
      continue;
    chars += c;
  }
  // (No mark of direction, and no isolate's, embedding's or override's
  // mark, in a row that holds letters of those other scripts: a piece lays
  // one out as a joiner or a non-joiner, and there the toolkit shapes the letters either side of
  // those otherwise than either side of the marks in the whole row (with
  // their own fonts, a Mandaic letter after two non-joiners has its caret
  // a letter away); nor after an Arabic letter mark do the signs after it
  // take its Arabic script.)
  const bool otherScripts = std::any_of(chars.begin(), chars.end(), [](char32_t c) {
    return std::find(std::begin(kOtherScripts), std::end(kOtherScripts), c) != std::end(kOtherScripts);
  });
  if (otherScripts)
    for (char32_t& c : chars)
      if (c == U'\u061C' || c == U'\u200E' || c == U'\u200F' || (c >= U'\u2066' && c <= U'\u2069') ||
          (c >= U'\u202A' && c <= U'\u202E'))
        c = U'*';
  // (A lam-alef, one glyph, only before a blank, a sign or the row's end,
  // as a right-to-left word ends: before a letter or a digit the toolkit's
  // own carets around it are off in ways that depend on what else its item
  // holds.)
  for (size_t i = 1; i < chars.size(); ++i) {
    if (chars[i] != U'\u0627' && chars[i] != U'\u0623') continue;
    size_t l = i - 1;
    while (l > 0 && (QChar::isMark(chars[l]) || QChar::category(chars[l]) == QChar::Other_Format)) --l;
    if (chars[l] != U'\u0644') continue;
    const QChar::Direction next = i + 1 < chars.size() ? QChar::direction(chars[i + 1]) : QChar::DirWS;
    if (next != QChar::DirWS && next != QChar::DirON && next != QChar::DirCS && next != QChar::DirES &&
        next != QChar::DirET && next != QChar::DirB && next != QChar::DirS)
      chars[i] = U'*';
  }
  // (A joiner only between two emoji or two Arabic letters, which it
  // joins: beside anything else the toolkit may shape a letter apart from
  // it, where the row's measure shapes them together.)
  // (1: an emoji; 2: an Arabic letter; 0: neither.)
  const auto joins = [](char32_t c) {
    return c >= 0x1F300 ? 1 : QChar::isLetter(c) && c >= 0x0600 && c <= 0x06FF ? 2 : 0;
  };
  for (size_t i = chars.size(); i-- > 0;) {
    if (chars[i] != U'\u200D') continue;
    if (i == 0 || i + 1 == chars.size() || joins(chars[i - 1]) == 0 || joins(chars[i - 1]) != joins(chars[i + 1]))
      chars.erase(i, 1);
  }
  const QString text = QString::fromStdU32String(chars);
  // (What a finding was: the row's characters and how it was cut.)
  const auto show = [&] {
    std::fprintf(stderr, "row (%s, pieces of %lld):", qPrintable(fontName), static_cast<long long>(most));
    for (const char32_t c : chars) std::fprintf(stderr, " %04X", static_cast<unsigned>(c));
    std::fprintf(stderr, "\n");
  };

  QImage image(8, 8, QImage::Format_ARGB32);
  QPainter painter(&image);
  Graphics g(painter, 8, 8);
  g.SetFont(fontName, 12, false, false, false);
  GapBuffer buffer;
  buffer.SetText(text);
  TextLinePtr line = MakeTextLine(0, buffer.Length(), 0, 4, 0, -1);
  const TextSpans spans = buffer.GetSpans(0, buffer.Length());
  BidiRow row(g, {spans, std::make_shared<const std::vector<BidiPiece>>(BidiPieces::Of(spans, most)),
                  [](qint64 from, qint64 to) {
                    return std::vector<BidiRow::Style>{{from, to}};
                  },
                  [&](qint64 count) { return static_cast<double>(line->TextWidth(buffer, g, false, count)); }});
  ToolkitRow whole(text, QFont(Graphics::MakeFont(fontName, 12, false, false, false), &image), {},
                   g.TextWidth(line->TabText()));
  // Where each character begins among the text's UTF-16 units, and the end.
  std::vector<int> unitOf;
  for (int u = 0; const char32_t c : chars) {
    unitOf.push_back(u);
    u += c > 0xFFFF ? 2 : 1;
  }
  unitOf.push_back(static_cast<int>(text.size()));
  // Each right-to-left run that holds fewer glyphs than characters (an
  // emoji, a lam-alef), by its first character: the toolkit's whole row
  // puts places inside such a run apart from where it draws them (before
  // its last character where another item follows it, and others around
  // those glyphs), so there each caret only stands inside the row, and no
  // click is tried. (The row tests hold those places to their neighbours.)
  std::vector<quint8> levels = BidiLevels::Of(chars);
  BidiLevels::ToLine(chars, levels);
  std::vector<qint64> runOf(chars.size() + 1, -1);
  for (size_t from = 0; from < chars.size();) {
    size_t to = from + 1;
    while (to < chars.size() && levels[to] == levels[from]) ++to;
    bool fewerGlyphs = false;
    for (size_t i = from; i < to; ++i)
      fewerGlyphs = fewerGlyphs || chars[i] >= 0x1F300 || chars[i] == U'\u0627' || chars[i] == U'\u0623';
    if (levels[from] % 2 && fewerGlyphs)
      for (size_t i = from; i < to; ++i) runOf[i] = static_cast<qint64>(from);
    from = to;
  }
  const double rowWidth = whole.line.horizontalAdvance();
  for (qint64 k = 0; k < static_cast<qint64>(unitOf.size()); ++k) {
    const int p = unitOf[static_cast<size_t>(k)];
    if (runOf[static_cast<size_t>(k)] >= 0) {
      const double caret = row.CaretX(k);
      if (!(caret >= -1.5 && caret <= rowWidth + 1.5)) {
        show();
        std::fprintf(stderr, "caret before %d at %.2f, outside the row\n", p, caret);
        FUZZ_CHECK(caret >= -1.5 && caret <= rowWidth + 1.5);
      }
      continue;
    }
    if (!whole.layout.isValidCursorPosition(p)) continue;
    // (Nor before a mark of direction or an isolate's opening or closing
    // character, which takes no room: the toolkit puts the caret there on
    // either side of its neighbours, by rules of its shaping.)
    if (p < text.size() && text[p].category() == QChar::Other_Format) continue;
    // (Nor beside an emoji, or a lam-alef's letters: the toolkit's whole row
    // puts places there apart from where it draws them in a right-to-left
    // run. The row tests hold those places to their neighbours.)
    const auto glyphsApart = [&](qint64 at) {
      if (at < 0 || at >= static_cast<qint64>(chars.size())) return false;
      const char32_t c = chars[static_cast<size_t>(at)];
      return c >= 0x1F300 || c == U'\u200D' || c == U'\u0627' || c == U'\u0623' || c == U'\u0644';
    };
    if (glyphsApart(k) || glyphsApart(k - 1)) continue;
    // (Within a pixel and a half: signs that follow a mark of direction
    // after Hebrew take its script in the whole row, and so are not kerned
    // with a Latin letter after them, where a piece that begins with them
    // may kern them.)
    const double expected = whole.line.cursorToX(p);
    if (std::abs(row.CaretX(k) - expected) > 1.5) {
      show();
      std::fprintf(stderr, "caret before %d at %.2f, not %.2f\n", p, row.CaretX(k), expected);
      FUZZ_CHECK(std::abs(row.CaretX(k) - expected) <= 1.5);
    }
    // A click in a character's leading part lands where that layout puts
    // the caret before it, or where it answers the click itself. (Its own
    // answer can be the place a character further on, after a mark of
    // direction or at the end of a right-to-left run.)
    const double lead = expected, trail = whole.line.cursorToX(p, QTextLine::Trailing);
    if (p == text.size() || std::abs(trail - lead) < 3) continue;
    // (Nor beside a paragraph or file separator, where the toolkit answers
    // a click by rules of its own for them.)
    const auto separator = [&](qint64 at) {
      return at >= 0 && at < static_cast<qint64>(chars.size()) &&
             QChar::direction(chars[static_cast<size_t>(at)]) == QChar::DirB;
    };
    if (separator(k - 1) || separator(k) || separator(k + 1)) continue;
    // (Nor beside a mark of direction or an isolate's mark, which the
    // toolkit answers on either side of, as it puts carets there.)
    const auto format = [&](qint64 at) {
      return at >= 0 && at < static_cast<qint64>(chars.size()) &&
             QChar::category(chars[static_cast<size_t>(at)]) == QChar::Other_Format;
    };
    if (format(k - 1) || format(k + 1)) continue;
    const double x = lead + 0.3 * (trail - lead);
    const int landed = unitOf[static_cast<size_t>(row.PlaceAt(x))], answer = whole.line.xToCursor(x);
    // (Or on a place drawn nearer the click than the one the toolkit
    // answers: the place after the last letter of a run, where that
    // stands away from it.)
    const bool nearer = std::abs(whole.line.cursorToX(landed) - x) + 1 < std::abs(whole.line.cursorToX(answer) - x);
    if (landed != answer && !nearer && std::abs(whole.line.cursorToX(landed) - lead) > 0.5) {
      show();
      std::fprintf(stderr, "a click at %.2f lands before %d, not %d\n", x, landed, p);
      FUZZ_CHECK(landed == p);
    }
  }
  return 0;
}
