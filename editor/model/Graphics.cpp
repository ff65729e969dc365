#include "editor/model/Graphics.h"

#include "editor/model/Utf32.h"
#include "platform/Fonts.h"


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

double Graphics::TextWidth(const QString& text) {
  if (text.isEmpty()) return 0;
  Style& s = CurrentStyle();
  if (s.asciiAdvance >= 0) {
    bool plain = true;
    for (const QChar c : text) {
      if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
        plain = false;
        break;
      }
    }
    if (plain) return s.asciiAdvance * static_cast<double>(text.size());
  }
  return s.metrics->horizontalAdvance(text);
}

double Graphics::TextWidth(std::u32string_view first, std::u32string_view second, bool nulShown) {
  const size_t count = first.size() + second.size();
  if (count == 0) return 0;
  Style& s = CurrentStyle();
  if (s.asciiAdvance >= 0) {
    auto plain = [](std::u32string_view part) {
      unsigned outside = 0;
      for (char32_t c : part) outside |= (c < 0x20) | (c > 0x7E);
      return outside == 0;
    };
    if (plain(first) && plain(second)) return s.asciiAdvance * static_cast<double>(count);
  }
  QString text;
  Utf32::AppendTo(text, first);
  Utf32::AppendTo(text, second);
  if (nulShown) text.replace(QChar(1), QChar(0x2400));
  return TextWidth(text);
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
