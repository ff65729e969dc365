#include "editor/model/Graphics.h"

#include "editor/model/Utf32.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cmath>


namespace DerizeVizo {

Graphics::Graphics(QPainter& painter, double width, double height) : mPainter(painter), mWidth(width), mHeight(height) {}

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
    // Measured on the surface itself: a font's own fixed-pitch flag is
    // missing from some monospace fonts.
    s.asciiAdvance = Fonts::MeasuresFixedPitch(*s.metrics) ? s.metrics->horizontalAdvance(QLatin1Char('M')) : -1;
    s.height = s.metrics->height();
    s.ascent = s.metrics->ascent();
  }
  return s;
}

bool Graphics::EvenAdvance(Style& s, char32_t c) {
  if (c < kFirstEven || c >= kEndEven) return false;
  if (s.even.empty()) s.even.assign(kEndEven - kFirstEven, -1);
  qint8& known = s.even[c - kFirstEven];
  if (known < 0) {
    // Marks join the character before them and formatting characters take
    // no room: neither is measured alone.
    const QChar::Category category = QChar::category(c);
    const bool spacing = category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
                         category != QChar::Mark_Enclosing && category != QChar::Other_Control &&
                         category != QChar::Other_Format && category != QChar::Other_NotAssigned &&
                         category != QChar::Other_PrivateUse;
    known = spacing && std::abs(s.metrics->horizontalAdvance(QChar(static_cast<char16_t>(c))) - s.asciiAdvance) < 1e-3
                ? 1
                : 0;
  }
  return known == 1;
}

bool Graphics::Even(Style& s, QStringView text) {
  unsigned outside = 0;
  for (const QChar c : text) outside |= (c.unicode() < 0x20) | (c.unicode() > 0x7E);
  if (outside == 0) return true;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u < 0x20 || u > 0x7E) && !EvenAdvance(s, u)) return false;
  }
  return true;
}

template <class Char>
bool Graphics::Even(Style& s, std::span<const Char> part) {
  if (PrintableAscii(part)) return true;
  for (char32_t c : part) {
    if ((c < 0x20 || c > 0x7E) && !EvenAdvance(s, c)) return false;
  }
  return true;
}

double Graphics::TextWidth(const QString& text) {
  if (text.isEmpty()) return 0;
  Style& s = CurrentStyle();
  if (s.asciiAdvance >= 0 && Even(s, text)) return s.asciiAdvance * static_cast<double>(text.size());
  return s.metrics->horizontalAdvance(text);
}

double Graphics::TextWidth(const TextSpans& spans, bool nulShown) {
  const qint64 count = spans.size();
  if (count == 0) return 0;
  Style& s = CurrentStyle();
  if (s.asciiAdvance >= 0 &&
      spans.Visit([&](const auto& pieces) { return Even(s, pieces.first) && Even(s, pieces.second); }))
    return s.asciiAdvance * static_cast<double>(count);
  QString text;
  text.reserve(static_cast<qsizetype>(count));
  AppendTo(text, spans);
  if (nulShown) text.replace(QChar(1), QChar(0x2400));
  return TextWidth(text);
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
