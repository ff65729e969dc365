#include "editor/model/Graphics.h"

#include "editor/model/SelectionColors.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cmath>

namespace DerizeVizo {

Graphics::Graphics(QPainter& painter, double width, double height)
    : mPainter(painter), mWidth(width), mHeight(height) {}

QFont Graphics::MakeFont(const QString& name, float size, bool bold, bool italic, bool underline) {
  QFont font = Fonts::Resolved(name);
  // Pixels, like every font of the views: a size in points would grow with
  // the screen's dots per inch and outgrow the lines laid out for it.
  if (size > 0) font.setPixelSize(qMax(1, qRound(size)));
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

Color Graphics::TextInk(Color ink) const {
  if (!mSelectionFill) return ink;
  if (!mLastInk || mLastInk->first != ink)
    mLastInk.emplace(ink, SelectionColors::Ink(ink, *mSelectionFill, mSelectionText));
  return mLastInk->second;
}

void Graphics::SetFontName(const QString& name) {
  if (name == mFontName) return;
  mFontName = name;
  mFontKey = DerizeVizo::FontName(name);
  mStyles = {};
}

void Graphics::SetFontSize(float size) {
  if (size == mFontSize) return;
  mFontSize = size;
  mStyles = {};
}

void Graphics::SetFont(const QString& name, float size, bool bold, bool italic, bool underline) {
  SetFontName(name);
  SetFontSize(size);
  mBold = bold;
  mItalic = italic;
  mUnderline = underline;
}

Graphics::Style& Graphics::CurrentStyle() {
  Style& s = mStyles[(mBold ? 1 : 0) | (mItalic ? 2 : 0) | (mUnderline ? 4 : 0)];
  if (!s.font) {
    s.font = MakeFont(mFontName, mFontSize, mBold, mItalic, mUnderline);
    s.metrics.emplace(*s.font, mPainter.device());
    s.widths = GlyphWidths::For(*s.font, mPainter.device());
    s.asciiAdvance = s.widths->AsciiAdvance();
    s.height = s.metrics->height();
    s.ascent = s.metrics->ascent();
  }
  return s;
}

double Graphics::TextWidth(const QString& text) {
  if (text.isEmpty()) return 0;
  Style& s = CurrentStyle();
  if (PrintableAscii(std::span<const char16_t>(reinterpret_cast<const char16_t*>(text.utf16()),
                                               static_cast<size_t>(text.size())))) {
    // (In a font that is not fixed pitch, kerned as the font kerns it.)
    return s.asciiAdvance >= 0 ? s.asciiAdvance * static_cast<double>(text.size()) : s.metrics->horizontalAdvance(text);
  }
  return s.widths->Width(text);
}

double Graphics::TextWidth(const TextSpans& spans, bool nulShown) {
  const qint64 count = spans.size();
  if (count == 0) return 0;
  Style& s = CurrentStyle();
  // (Only ASCII counts here: a mixed store is looked at in its cells.)
  const bool ascii = spans.VisitCells(
      [&](const auto& pieces) { return PrintableAscii(pieces.first) && PrintableAscii(pieces.second); });
  if (ascii && s.asciiAdvance >= 0) return s.asciiAdvance * static_cast<double>(count);
  if (ascii) {
    QString text;
    text.reserve(static_cast<qsizetype>(count));
    AppendTo(text, spans);
    return s.metrics->horizontalAdvance(text);
  }
  return s.widths->Width(spans, nulShown);
}

double Graphics::PrefixWidth(const TextSpans& spans, qint64 count, bool nulShown) {
  if (count <= 0) return 0;
  if (count >= spans.size()) return TextWidth(spans, nulShown);
  Style& s = CurrentStyle();
  // (Printable ASCII in a fixed-pitch font is never adjusted in context:
  // only the characters counted are looked at.)
  if (s.asciiAdvance >= 0 && spans.Mid(0, count).VisitCells([&](const auto& pieces) {
        return PrintableAscii(pieces.first) && PrintableAscii(pieces.second);
      }))
    return s.asciiAdvance * static_cast<double>(count);
  return s.widths->PrefixWidth(spans, count, nulShown);
}

qint64 Graphics::IndexAt(const TextSpans& spans, double x, bool nulShown) {
  const qint64 count = spans.size();
  if (count == 0 || x < 0) return 0;
  Style& s = CurrentStyle();
  if (s.asciiAdvance > 0 && spans.VisitCells([&](const auto& pieces) {
        return PrintableAscii(pieces.first) && PrintableAscii(pieces.second);
      }))
    return std::min(count, static_cast<qint64>(std::floor(x / s.asciiAdvance)));
  return s.widths->IndexAt(spans, x, nulShown);
}

double Graphics::TextWidth(std::u32string_view first, std::u32string_view second, bool nulShown) {
  TextSpans spans;
  spans.narrow = false;
  spans.units = false;
  spans.widePieces = {first, second};
  return TextWidth(spans, nulShown);
}

double Graphics::TextHeight() { return CurrentStyle().height; }

double Graphics::FontAscent() { return CurrentStyle().ascent; }

void Graphics::DrawText(const QString& text, double x, double baseline) {
  Style& s = CurrentStyle();
  if (mPainter.font() != *s.font) mPainter.setFont(*s.font);
  mPainter.setPen(ToQColor(mColor));
  mPainter.drawText(QPointF(x, baseline), text);
}

void Graphics::DrawVisibleText(const TextSpans& spans, double x, double baseline, bool nulShown) {
  // Characters either side of what shows, for a stroke that reaches out of
  // its cell or a run cut where the widths alone are not exact.
  constexpr qint64 kMargin = 64;
  const qint64 n = spans.size();
  qint64 from = 0, to = n;
  double start = x;
  if (n > 4 * kMargin) {
    GlyphWidths& widths = *CurrentStyle().widths;
    if (x < 0) {
      // Cut where the part right of the cut is drawn as in the whole text.
      const GlyphWidths::Cut cut = widths.CutBefore(spans, -x, kMargin, nulShown);
      from = cut.index;
      start = x + cut.width;
    }
    to = std::min(n, from + widths.IndexAt(spans.Mid(from, n - from), mWidth - start, nulShown) + kMargin);
  }
  QString shown;
  shown.reserve(static_cast<qsizetype>(to - from));
  AppendTo(shown, spans.Mid(from, to - from));
  if (nulShown) shown.replace(QChar(1), QChar(0x2400));
  DrawText(shown, start, baseline);
}

void Graphics::FillRectangle(double x, double y, double width, double height) {
  mPainter.fillRect(QRectF(x, y, width, height), ToQColor(mColor));
}

void Graphics::FillRoundRectangle(double x, double y, double width, double height, double arcWidth, double arcHeight) {
  mPainter.save();
  mPainter.setPen(Qt::NoPen);
  mPainter.setBrush(ToQColor(mColor));
  mPainter.setRenderHint(QPainter::Antialiasing);
  mPainter.drawRoundedRect(QRectF(x, y, width, height), arcWidth / 2, arcHeight / 2);
  mPainter.restore();
}

void Graphics::DrawRoundRectangle(double x, double y, double width, double height, double arcWidth, double arcHeight) {
  mPainter.save();
  mPainter.setPen(ToQColor(mColor));
  mPainter.setBrush(Qt::NoBrush);
  mPainter.setRenderHint(QPainter::Antialiasing);
  mPainter.drawRoundedRect(QRectF(x, y, width, height), arcWidth / 2, arcHeight / 2);
  mPainter.restore();
}

void Graphics::DrawPicture(const QImage& picture, double x, double y) {
  if (!picture.isNull()) mPainter.drawImage(QPointF(x, y), picture);
}

}  // namespace DerizeVizo
