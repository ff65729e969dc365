#include "editor/model/Graphics.h"
#include "editor/model/Utf32.h"

#include "base/GraphemeBreaker.h"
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
  const bool ascii = PrintableAscii(spans);
  if (ascii && s.asciiAdvance >= 0) return s.asciiAdvance * static_cast<double>(count);
  if (ascii) {
    QString text;
    text.reserve(static_cast<qsizetype>(count));
    AppendTo(text, spans);
    return s.metrics->horizontalAdvance(text);
  }
  if (IsWalked(s, spans, nulShown)) {
    mWalked.widths = nullptr;
    return mWalked.width;
  }
  return s.widths->Width(spans, nulShown);
}

bool Graphics::IsWalked(const Style& s, const TextSpans& spans, bool nulShown) const {
  if (mWalked.widths != s.widths || mWalked.nulShown != nulShown ||
      spans.size() != static_cast<qint64>(mWalked.chars.size()))
    return false;
  // (The same characters, not only the same place: the store may have
  // changed them since.)
  size_t i = 0;
  bool same = true;
  spans.Visit([&](const auto& pieces) {
    for (const auto c : pieces.first) same = same && char32_t(c) == mWalked.chars[i++];
    for (const auto c : pieces.second) same = same && char32_t(c) == mWalked.chars[i++];
  });
  return same;
}

double Graphics::PrefixWidth(const TextSpans& spans, qint64 count, bool nulShown) {
  if (count <= 0) return 0;
  if (count >= spans.size()) return TextWidth(spans, nulShown);
  if (const std::optional<double> ascii = AsciiPrefix(spans, count)) return *ascii;
  return CurrentStyle().widths->PrefixWidth(spans, count, nulShown);
}

double Graphics::TextWidth(const TextSpans& spans, bool nulShown, GlyphWidths::Restarts& restarts) {
  // (Printable ASCII is measured as ever.)
  if (PrintableAscii(spans)) return TextWidth(spans, nulShown);
  return CurrentStyle().widths->Width(spans, nulShown, restarts);
}

double Graphics::PrefixWidth(const TextSpans& spans, qint64 count, bool nulShown, GlyphWidths::Restarts& restarts) {
  if (count <= 0) return 0;
  if (count >= spans.size()) return TextWidth(spans, nulShown, restarts);
  if (const std::optional<double> ascii = AsciiPrefix(spans, count)) return *ascii;
  return CurrentStyle().widths->PrefixWidth(spans, count, nulShown, restarts);
}

std::optional<double> Graphics::AsciiPrefix(const TextSpans& spans, qint64 count) {
  Style& s = CurrentStyle();
  // (Printable ASCII in a fixed-pitch font is never adjusted in context,
  // unless the character after the count joins the last one counted: a mark
  // can move their whole cluster into a fallback font.)
  if (s.asciiAdvance >= 0 && !GlyphWidths::InContext(spans[count]) && PrintableAscii(spans.Mid(0, count)))
    return s.asciiAdvance * static_cast<double>(count);
  return std::nullopt;
}

double Graphics::WidthWithin(const TextSpans& spans, double limit, bool nulShown) {
  Style& s = CurrentStyle();
  if (spans.empty() || PrintableAscii(spans)) return TextWidth(spans, nulShown);
  double whole = -1;
  const qint64 index = s.widths->IndexAt(spans, limit, nulShown, &whole);
  return index == spans.size() ? whole : std::max(limit, 0.0) + 1;
}

qint64 Graphics::IndexAt(const TextSpans& spans, double x, bool nulShown) {
  const qint64 count = spans.size();
  if (count == 0 || x < 0) return 0;
  Style& s = CurrentStyle();
  if (s.asciiAdvance > 0 && PrintableAscii(spans))
    return std::min(count, static_cast<qint64>(std::floor(x / s.asciiAdvance)));
  if (count > kMostWalked) return s.widths->IndexAt(spans, x, nulShown);
  double whole = -1;
  const qint64 index = s.widths->IndexAt(spans, x, nulShown, &whole);
  mWalked.widths = nullptr;
  if (whole >= 0) {
    mWalked.chars.clear();
    spans.Visit([&](const auto& pieces) {
      for (const auto c : pieces.first) mWalked.chars += char32_t(c);
      for (const auto c : pieces.second) mWalked.chars += char32_t(c);
    });
    mWalked.widths = s.widths;
    mWalked.nulShown = nulShown;
    mWalked.width = whole;
  }
  return index;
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

namespace {

using Utf32::AppendCodePoint;

// Pieces are cut at the first cluster boundary past this many characters
// (or after a blank past half of it), and shaped with up to kContext
// characters either side as context.
constexpr int kPiece = 128;
constexpr int kContext = 8;

bool OwnScript(char32_t c) { return GlyphWidths::HasOwnScript(c); }

// The last `count` code points of text (fewer when it is shorter).
QStringView LastCodePoints(const QString& text, int count) {
  qsizetype at = text.size();
  for (int i = 0; i < count && at > 0; ++i) {
    --at;
    if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate()) --at;
  }
  return QStringView(text).mid(at);
}

// The first `count` code points of text.
QStringView FirstCodePoints(const QString& text, int count) {
  qsizetype at = 0;
  for (int i = 0; i < count && at < text.size(); ++i) {
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) ++at;
    ++at;
  }
  return QStringView(text).left(at);
}

}  // namespace

// Walks a text a character at a time and draws it a piece at a time, from
// the pen's place onward until the pen passes the surface's right edge.
// A piece is drawn once the characters after it (its context) are read.
class Graphics::PieceWalk {
 public:
  PieceWalk(Graphics& g, ShapedPieces& pieces, double x, double baseline)
      : mG(g), mPieces(pieces), mX(x), mBaseline(baseline) {}

  // Characters before the first piece, read for context only.
  void Before(char32_t c) {
    AppendCodePoint(mBefore, c);
    if (OwnScript(c)) mAnchor = c;
    mBreaker.BreakBefore(c);
    if (mCuts.CutBefore(c)) {
      mBefore.clear();
      mAnchor = 0;
    }
  }

  // Returns false once the pen has passed the right edge.
  bool Add(char32_t c) {
    const bool boundary = mBreaker.BreakBefore(c);
    if (mCuts.CutBefore(c)) {
      // A cluster cut at the walker's bound is drawn alone, as it is
      // measured: the piece before it ends with nothing after it, and the
      // piece it begins has nothing before it.
      if (mCount > 0) {
        Cut();
        DrawPending({});
      }
      mBefore.clear();
      mAnchor = 0;
    } else if (boundary && mCount > 0 && GlyphWidths::Pictograph(c)) {
      // Each emoji sequence is a piece of its own: one after another is
      // drawn without the other as context, as each is measured, and so
      // is kept by its own text (and the script it takes), whatever row
      // it falls in: a resize that cuts the rows anew shapes none again.
      Cut();
      if (mSequence) {
        Batch();
        mBefore.clear();
      }
    } else if (boundary && mCount > 0 && (mCount >= kPiece || (mCount >= kPiece / 2 && mLastBlank))) {
      Cut();
    }
    mSequence = boundary ? GlyphWidths::Pictograph(c)
                         : mSequence && (GlyphWidths::Pictograph(c) || GlyphWidths::EmojiJoiner(c));
    if (mDone) return false;
    AppendCodePoint(mCurrent, c);
    ++mCount;
    mLastBlank = c == U' ';
    if (mHasPending && mCount >= kContext) DrawPending(FirstCodePoints(mCurrent, kContext));
    return !mDone;
  }

  void Finish() {
    if (mHasPending) DrawPending(FirstCodePoints(mCurrent, kContext));
    if (!mDone && mCount > 0) {
      Cut();
      DrawPending({});
    }
    FlushBatch();
  }

 private:
  void Cut() {
    if (mHasPending) DrawPending(FirstCodePoints(mCurrent, kContext));
    // The context before the piece: the last characters read, and where
    // they have no script of their own, the last character that had one
    // (which gives them theirs).
    QString before = LastCodePoints(mBefore, kContext).toString();
    bool scripted = false;
    for (const char32_t c : QStringView(before).toUcs4()) scripted = scripted || OwnScript(c);
    if (!scripted && mAnchor != 0) {
      QString anchored;
      AppendCodePoint(anchored, mAnchor);
      before.prepend(anchored);
    }
    mPendingBefore = std::move(before);
    for (const char32_t c : QStringView(mCurrent).toUcs4())
      if (OwnScript(c)) mAnchor = c;
    std::swap(mPending, mCurrent);
    mBefore = mPending;
    mCurrent.resize(0);
    mCount = 0;
    mHasPending = true;
  }

  void DrawPending(QStringView after) {
    mHasPending = false;
    FlushBatch();
    if (mDone) return;
    DrawPiece(mPieces.Shape(mPendingBefore, mPending, after));
  }

  // The pending piece, an emoji sequence with another after it, waits to be
  // shaped with the sequences after it that share its context before it (a
  // flag's letters, which pair with their neighbours', are drawn at once).
  void Batch() {
    const QList<uint> all = QStringView(mPending).toUcs4();
    const bool flag = std::any_of(all.begin(), all.end(), [](uint c) { return c - 0x1F1E6u < 26u; });
    if (flag || (!mBatch.empty() && mPendingBefore != mBatchBefore)) FlushBatch();
    if (flag) return DrawPending({});
    mHasPending = false;
    if (mBatch.empty()) mBatchBefore = mPendingBefore;
    mBatch.push_back(std::move(mPending));
    mPending.clear();
    if (mBatch.size() >= kBatch) FlushBatch();
  }

  void FlushBatch() {
    if (mBatch.empty()) return;
    const auto pieces = mPieces.ShapeSequences(mBatchBefore, mBatch);
    mBatch.clear();
    for (const auto& piece : pieces) {
      if (mDone) return;
      DrawPiece(piece);
    }
  }

  void DrawPiece(const std::shared_ptr<const ShapedPieces::Piece>& piece) {
    // The same glyphs again at the same place (a run of marks cut into
    // clusters that take no room) would change no pixel that shows.
    const bool again = piece == mLastDrawn && mX == mLastX && piece->advance == 0;
    if (!again && mX + piece->advance >= 0) ShapedPieces::Draw(mG.mPainter, *piece, QPointF(mX, mBaseline));
    mLastDrawn = piece;
    mLastX = mX;
    mX += piece->advance;
    if (mX >= mG.mWidth) mDone = true;
  }

  Graphics& mG;
  ShapedPieces& mPieces;
  double mX;
  const double mBaseline;
  GraphemeBreaker mBreaker;
  GlyphWidths::BoundCuts mCuts;
  QString mBefore;   // what was read before the piece being read
  QString mCurrent;  // the piece being read
  int mCount = 0;    // its characters
  bool mLastBlank = false;
  bool mSequence = false;  // the cluster being read is an emoji sequence so far
  char32_t mAnchor = 0;    // the last character read with a script of its own
  bool mHasPending = false;
  QString mPending;  // the piece read last, waiting for its context after it
  QString mPendingBefore;
  // Emoji sequences waiting to be shaped together (see Batch), and the
  // context before each of them.
  static constexpr size_t kBatch = 64;
  std::vector<QString> mBatch;
  QString mBatchBefore;
  std::shared_ptr<const ShapedPieces::Piece> mLastDrawn;
  double mLastX = 0;
  bool mDone = false;
};

void Graphics::DrawVisibleText(const TextSpans& spans, double x, double baseline, bool nulShown) {
  // Characters either side of what shows, for a stroke that reaches out of
  // its cell or a run cut where the widths alone are not exact.
  constexpr qint64 kMargin = 64;
  const qint64 n = spans.size();
  if (n == 0 || x >= mWidth) return;
  Style& s = CurrentStyle();
  qint64 from = 0;
  double start = x;
  if (n > 4 * kMargin && x < 0) {
    // Cut where the part right of the cut is drawn as in the whole text.
    const GlyphWidths::Cut cut = s.widths->CutBefore(spans, -x, kMargin, nulShown);
    from = cut.index;
    start = x + cut.width;
  }
  if (from >= n) return;
  mPainter.setPen(ToQColor(mColor));
  if (!s.pieces) s.pieces = ShapedPieces::For(*s.font, mPainter.device());
  PieceWalk walk(*this, *s.pieces, start, baseline);
  // (The toolkit ends a line at a line separator, and would leave the rest
  // of its piece undrawn: it is handed over as the form feed, which the
  // toolkit measures and draws alike, as nothing, and never breaks at.)
  const auto shown = [nulShown](char32_t c) {
    return c == 1 && nulShown ? char32_t(0x2400) : c == 0x2028 ? char32_t(0x0C) : c;
  };
  const qint64 context = std::min<qint64>(from, kContext);
  spans.Mid(from - context, context).Visit([&](const auto& pieces) {
    for (const auto c : pieces.first) walk.Before(shown(char32_t(c)));
    for (const auto c : pieces.second) walk.Before(shown(char32_t(c)));
  });
  spans.Mid(from, n - from).Visit([&](const auto& pieces) {
    for (const auto c : pieces.first)
      if (!walk.Add(shown(char32_t(c)))) return;
    for (const auto c : pieces.second)
      if (!walk.Add(shown(char32_t(c)))) return;
  });
  walk.Finish();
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
