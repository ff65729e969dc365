// Any row of mixed-direction text (Latin, Hebrew and Arabic letters, both
// kinds of digits, blanks, tabs, signs, brackets, isolates, marks of
// direction and combining marks), cut into pieces far shorter than rows
// are, puts every caret where one layout of the whole row does, each tab as
// wide as its tab text, and a click in the middle of a character lands
// where that layout says.
//
// Input: one byte of choices (the piece length, the font), then one byte a
// character, each picking from the characters above.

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

#include <cmath>
#include <memory>
#include <string>

using namespace DerizeVizo;

namespace {

constexpr char32_t kChars[] = {
    U'a',      U'b',      U'W',      U'V',      U'\u05D0', U'\u05D1', U'\u05E9', U'\u05DD', U'\u0627',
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
  for (size_t i = 1; i < size; ++i) chars += kChars[data[i] % std::size(kChars)];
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
    const double expected = whole.line.cursorToX(p);
    if (std::abs(row.CaretX(p) - expected) > 0.5) {
      std::fprintf(stderr, "caret before %d at %.2f, not %.2f\n", p, row.CaretX(p), expected);
      FUZZ_CHECK(std::abs(row.CaretX(p) - expected) <= 0.5);
    }
    const double lead = expected, trail = whole.line.cursorToX(p, QTextLine::Trailing);
    if (p == text.size() || std::abs(trail - lead) < 3) continue;
    const double x = lead + 0.5 * (trail - lead);
    if (row.PlaceAt(x) != whole.line.xToCursor(x)) {
      std::fprintf(stderr, "a click at %.2f lands before %lld, not %d\n", x, static_cast<long long>(row.PlaceAt(x)),
                   whole.line.xToCursor(x));
      FUZZ_CHECK(row.PlaceAt(x) == whole.line.xToCursor(x));
    }
  }
  return 0;
}
