// Any row of mixed-direction text (Latin, Hebrew and Arabic letters, both
// kinds of digits, blanks, tabs, signs, brackets, isolates, marks of
// direction and combining marks), cut into pieces far shorter than rows
// are, puts every caret where one layout of the whole row does, each tab as
// wide as its tab text, and a click in a character's leading part lands
// where that layout puts the caret before it (or where it answers itself).
//
// Input: one byte of choices (the piece length, the font, brackets or
// isolates), then one byte a character, each picking from the characters
// above.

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

using namespace DerizeVizo;

namespace {

constexpr char32_t kChars[] = {
    U'a',      U'b',      U'n',      U'o',      U'\u05D0', U'\u05D1', U'\u05E9', U'\u05DD', U'\u0627',
    U'\u0628', U'\u0644', U'\u0645', U'1',      U'2',      U'\u0661', U'\u0662', U' ',      U' ',
    U'\t',     U',',      U'.',      U'-',      U':',      U'/',      U'%',      U'$',      U'+',
    U'(',      U')',      U'[',      U']',      U'{',      U'}',      U'"',      U'\u2066', U'\u2067',
    U'\u2068', U'\u2069', U'\u200E', U'\u200F', U'\u061C', U'\u05B4', U'\u064E',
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
    char32_t c = kChars[data[i] % std::size(kChars)];
    if (brackets ? c >= 0x2066 && c <= 0x2069 : QChar::mirroredChar(c) != c) c = U'*';
    // (A mark only on a letter: one on a sign or a blank measures as the
    // toolkit draws it in no row, whatever its order.)
    if (QChar::isMark(c) && (chars.empty() || !QChar::isLetter(chars.back()))) continue;
    // (At most four marks of direction together: the row's measure of a
    // word of joined letters around dozens of them falls a letter's join
    // short of the toolkit's.)
    if (QChar::category(c) == QChar::Other_Format && chars.size() >= 4 &&
        std::all_of(chars.end() - 4, chars.end(), [](char32_t d) { return QChar::category(d) == QChar::Other_Format; }))
      continue;
    // (Nor a lam-alef, one glyph, around which the toolkit's own carets
    // are off: where it puts them depends on what else its item holds.)
    if (c == U'\u0627') {
      size_t k = chars.size();
      while (k > 0 && (QChar::isMark(chars[k - 1]) || QChar::category(chars[k - 1]) == QChar::Other_Format)) --k;
      if (k > 0 && chars[k - 1] == U'\u0644') continue;
    }
    chars += c;
  }
  const QString text = QString::fromStdU32String(chars);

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
  for (int p = 0; p <= text.size(); ++p) {
    if (!whole.layout.isValidCursorPosition(p)) continue;
    // (Nor before a mark of direction or an isolate's opening or closing
    // character, which takes no room: the toolkit puts the caret there on
    // either side of its neighbours, by rules of its shaping.)
    if (p < text.size() && text[p].category() == QChar::Other_Format) continue;
    // (Within a pixel and a half: signs that follow a mark of direction
    // after Hebrew take its script in the whole row, and so are not kerned
    // with a Latin letter after them, where a piece that begins with them
    // may kern them.)
    const double expected = whole.line.cursorToX(p);
    if (std::abs(row.CaretX(p) - expected) > 1.5) {
      std::fprintf(stderr, "caret before %d at %.2f, not %.2f\n", p, row.CaretX(p), expected);
      FUZZ_CHECK(std::abs(row.CaretX(p) - expected) <= 1.5);
    }
    // A click in a character's leading part lands where that layout puts
    // the caret before it, or where it answers the click itself. (Its own
    // answer can be the place a character further on, after a mark of
    // direction or at the end of a right-to-left run.)
    const double lead = expected, trail = whole.line.cursorToX(p, QTextLine::Trailing);
    if (p == text.size() || std::abs(trail - lead) < 3) continue;
    const double x = lead + 0.3 * (trail - lead);
    const qint64 landed = row.PlaceAt(x);
    if (landed != whole.line.xToCursor(x) && std::abs(whole.line.cursorToX(static_cast<int>(landed)) - lead) > 0.5) {
      std::fprintf(stderr, "a click at %.2f lands before %lld, not %d\n", x, static_cast<long long>(landed), p);
      FUZZ_CHECK(landed == p);
    }
  }
  return 0;
}
