#include "editor/model/BidiPieces.h"

#include "base/GraphemeBreaker.h"
#include "editor/model/BidiLevels.h"
#include "editor/model/GapBuffer.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

// Pieces of text that cut into pieces otherwise: both directions, numbers,
// blanks and tabs, clusters of many characters (marks, joined emoji,
// flags, jamo, a prefixed sign), invisible joiners and marks of direction,
// an override, lam-alefs (one glyph in any font).
const QString kPieces[] = {
    u"\u05E9\u05DC\u05D5\u05DD"_qs,
    u"\u0645\u0631\u062D\u0628\u0627"_qs,
    u"hello"_qs,
    u" "_qs,
    u" "_qs,
    u"12"_qs,
    u"\t"_qs,
    u"\u05D0\u05B0\u05B1\u05B2"_qs,
    u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs,
    u"\U0001F1EB\U0001F1F7\U0001F1E9"_qs,
    u"\u1112\u1161\u11AB"_qs,
    u"\u0600\u0661"_qs,
    u"\u200D"_qs,
    u"\u200F"_qs,
    u"\u202Eab\u202C"_qs,
    u"(\u05D0)"_qs,
    u"\u0628\u0644\u0627"_qs,
    u"\u0644\u064E\u0623"_qs,
};

QString RandomText(std::mt19937& random, int length) {
  QString text;
  while (text.size() < length) {
    const unsigned pick = random() % 10;
    text += kPieces[pick < 6 ? pick : random() % std::size(kPieces)];
  }
  return text;
}

// Where an eager walk of the whole row starts clusters.
std::vector<bool> ClusterStartsOf(const std::u32string& chars) {
  GraphemeBreaker walker;
  std::vector<bool> starts(chars.size() + 1, true);
  for (size_t i = 0; i < chars.size(); ++i) starts[i] = walker.BreakBefore(chars[i]);
  return starts;
}

// Whether place i of the characters stands between a lam (and its marks)
// and an alef.
bool InsideALamAlef(const std::u32string& chars, qint64 i) {
  if (i <= 0 || i >= static_cast<qint64>(chars.size())) return false;
  const char32_t alef = chars[static_cast<size_t>(i)];
  if (alef != U'\u0627' && alef != U'\u0623') return false;
  while (i > 0 && QChar::isMark(chars[static_cast<size_t>(i - 1)])) --i;
  return i > 0 && chars[static_cast<size_t>(i - 1)] == U'\u0644';
}

}  // namespace

// However a row is cut, its pieces cover it one after the other, and every
// cut, and every edge of a piece's layout, stands where a cluster starts;
// no cut stands between a lam and its alef.
TEST(BidiPieces, EveryCutStandsWhereAClusterStarts) {
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    GapBuffer buffer;
    buffer.SetText(RandomText(random, 200 + static_cast<int>(random() % 800)));
    const auto spans = buffer.GetSpans(0, buffer.Length());
    const std::u32string chars = BidiPieces::CharsOf(spans, 0, spans.size());
    const std::vector<bool> starts = ClusterStartsOf(chars);
    const std::vector<BidiPiece> pieces = BidiPieces::OfRow(spans, BidiLevels::Of(chars), 0, spans.size(), 24);
    // (Or before a joiner or another character that takes no room, which
    // the row may show at another level than the letter it follows.)
    const auto cut = [&](qint64 i) {
      const size_t k = static_cast<size_t>(i);
      return starts[k] || (k < chars.size() && (QChar::category(chars[k]) == QChar::Other_Format ||
                                                QChar::direction(chars[k]) == QChar::DirBN));
    };
    qint64 at = 0;
    for (const BidiPiece& piece : pieces) {
      ASSERT_EQ(piece.from, at) << round;
      ASSERT_LT(piece.from, piece.to) << round;
      EXPECT_TRUE(cut(piece.from)) << round << ", a piece from " << piece.from;
      EXPECT_FALSE(InsideALamAlef(chars, piece.from)) << round << ", a piece from " << piece.from;
      EXPECT_TRUE(cut(piece.LayoutFrom())) << round << ", laid out from " << piece.LayoutFrom();
      EXPECT_TRUE(cut(piece.LayoutTo())) << round << ", laid out to " << piece.LayoutTo();
      at = piece.to;
    }
    EXPECT_EQ(at, spans.size()) << round;
  }
}

// After edits (a few between cuts, anywhere in the row), the pieces cut
// again from those of the text before are the pieces of the row as it is.
TEST(BidiPieces, PiecesCutAgainAfterAnEditAreThoseOfTheRowAsItIs) {
  std::mt19937 random(5);
  for (int round = 0; round < 60; ++round) {
    GapBuffer buffer;
    buffer.SetText(RandomText(random, 500 + static_cast<int>(random() % 3000)));
    const qint64 most = 24 + static_cast<qint64>(random() % 100);
    std::vector<quint8> levels = BidiLevels::Of(buffer.GetText32(0, buffer.Length()));
    std::vector<BidiPiece> pieces =
        BidiPieces::OfRow(buffer.GetSpans(0, buffer.Length()), levels, 0, buffer.Length(), most);
    for (int cut = 0; cut < 10; ++cut) {
      qint64 unchanged = buffer.Length();
      for (int edit = 1 + static_cast<int>(random() % 3); edit > 0; --edit) {
        const qint64 at = static_cast<qint64>(random() % static_cast<unsigned>(buffer.Length() + 1));
        const qint64 removed = random() % 2 ? std::min<qint64>(buffer.Length() - at, random() % 30) : 0;
        buffer.Replace(at, removed, random() % 3 ? kPieces[random() % std::size(kPieces)] : QString());
        unchanged = std::min(unchanged, at);
      }
      const std::vector<quint8> now = BidiLevels::Of(buffer.GetText32(0, buffer.Length()));
      // (Levels before the edit may change too.)
      qint64 alike = 0;
      while (alike < unchanged && now[static_cast<size_t>(alike)] == levels[static_cast<size_t>(alike)]) ++alike;
      const auto spans = buffer.GetSpans(0, buffer.Length());
      pieces = BidiPieces::OfRowAfter(spans, now, pieces, alike, most);
      levels = now;
      const std::vector<BidiPiece> fresh = BidiPieces::OfRow(spans, now, 0, spans.size(), most);
      ASSERT_EQ(pieces.size(), fresh.size()) << round << ", cut " << cut;
      for (size_t i = 0; i < pieces.size(); ++i) {
        const BidiPiece &a = pieces[i], &b = fresh[i];
        ASSERT_TRUE(a.from == b.from && a.to == b.to && a.level == b.level && a.tab == b.tab && a.forced == b.forced &&
                    a.LayoutFrom() == b.LayoutFrom() && a.LayoutTo() == b.LayoutTo())
            << round << ", cut " << cut << ", piece " << i << " [" << a.from << ", " << a.to << ") level " << a.level
            << " laid out [" << a.LayoutFrom() << ", " << a.LayoutTo() << "), fresh [" << b.from << ", " << b.to
            << ") level " << b.level << " laid out [" << b.LayoutFrom() << ", " << b.LayoutTo() << ")";
      }
    }
  }
}

// A run longer than a piece is cut where no glyph may stand for letters on
// both sides of the cut: between Arabic letters that do not join, or after
// a sign rather than between two Latin letters, in the last half of a
// piece; a word of joined letters longer than that is cut after a piece's
// length, past a lam-alef that stands there.
TEST(BidiPieces, ACutFallsWhereNoGlyphIsShared) {
  struct Case {
    const char* name;
    QString text;
    std::vector<qint64> starts;  // where each piece starts
  };
  const QString beh = u"\u0628"_qs, lamAlef = u"\u0644\u0627"_qs;
  const Case cases[] = {
      {"before a letter after a dal",
       beh.repeated(6) + u"\u062F"_qs + beh.repeated(2) + lamAlef + beh.repeated(3),
       {0, 7}},
      {"after a lam-alef in a joined word", beh.repeated(9) + lamAlef + beh.repeated(5), {0, 11}},
      {"after a lam-alef with a vowel sign", beh.repeated(8) + u"\u0644\u064E\u0627"_qs + beh.repeated(5), {0, 11}},
      {"after a lam-alef after a mark of direction",
       beh.repeated(7) + u"\u200F"_qs + u"\u0644\u200F\u0627"_qs + beh.repeated(5),
       {0, 11}},
      {"a joined word cut after a piece's length", beh.repeated(25), {0, 10, 20}},
      {"after a sign in latin", u"\u05D0 abcd,efghijklmnop"_qs, {0, 1, 7, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GapBuffer buffer;
    buffer.SetText(c.text);
    std::vector<qint64> starts;
    for (const BidiPiece& piece : BidiPieces::Of(buffer.GetSpans(0, buffer.Length()), 10)) starts.push_back(piece.from);
    EXPECT_EQ(starts, c.starts);
  }
}
