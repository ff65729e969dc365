// Any text measured in the editor's fonts, on whatever fonts are installed
// (scripts/fuzz-run runs it a second time on a bare machine's fonts, where
// most characters are the toolkit's box): nothing crashes, the text measures
// the same whole and in pieces, a caret's place lies inside its width, and
// the places found for an x stay inside the text.
//
// Input: one byte of choices (1: the proportional font, 2: bold, 4: NUL
// shown as its picture), then the text as UTF-16 (lone surrogates too).
//
// Fontconfig's own leaks are left out of the leak checks (FuzzLeaks.h); with
// MOSSGLINT_FUZZ_LOSE_BLOCK=1 the target loses a copy of each text, a leak
// of ours that scripts/fuzz-run checks is still reported.

#include "editor/model/GlyphWidths.h"
#include "editor/model/Graphics.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzLeaks.h"

#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <string>

using namespace DerizeVizo;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Fonts need a GUI application; this one never shows a window.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  FuzzLeaks::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzLeaks::Input leakCheck(data, size);
  if (size < 1 || size > 4097) return 0;
  const uint8_t choices = data[0];
  const bool nulShown = choices & 4;
  const QString text(reinterpret_cast<const QChar*>(data + 1), static_cast<qsizetype>((size - 1) / 2));
  static const QImage surface(8, 8, QImage::Format_ARGB32);
  const QFont font = Graphics::MakeFont(choices & 1 ? QStringLiteral("System") : QStringLiteral("Menlo"), 12,
                                        choices & 2, false, false);
  const auto widths = GlyphWidths::For(font, &surface);
  // (Its data comes from the toolkit: a block our code loses through Qt.)
  if (FuzzLeaks::LoseBlockOnPurpose()) static_cast<void>(new QString(text.toCaseFolded()));

  // The text's characters as the editor holds them, a lone surrogate as
  // its own code.
  std::u32string cells;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      cells += QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    } else {
      cells += char32_t(text[i].unicode());
    }
  }
  const double width = widths->Width(text, nulShown);
  FUZZ_CHECK(std::isfinite(width) && width >= 0);

  TextSpans spans;
  spans.narrow = false;
  spans.widePieces = {std::span<const char32_t>(cells).first(cells.size() / 2),
                      std::span<const char32_t>(cells).subspan(cells.size() / 2)};
  FUZZ_CHECK(std::abs(widths->Width(spans, nulShown) - width) < 0.01);
  const auto count = static_cast<qint64>(cells.size() / 3);
  const double prefix = widths->PrefixWidth(spans, count, nulShown);
  FUZZ_CHECK(std::isfinite(prefix) && prefix >= 0 && prefix <= width + 0.01);
  for (const double x : {-1.0, width / 2, width + 1}) {
    const qint64 index = widths->IndexAt(spans, x, nulShown);
    FUZZ_CHECK(index >= 0 && index <= static_cast<qint64>(cells.size()));
    const GlyphWidths::Cut cut = widths->CutBefore(spans, x, 8, nulShown);
    FUZZ_CHECK(cut.index >= 0 && cut.index <= static_cast<qint64>(cells.size()));
    FUZZ_CHECK(std::isfinite(cut.width) && cut.width >= 0);
  }
  return 0;
}
