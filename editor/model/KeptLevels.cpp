#include "editor/model/KeptLevels.h"

#include "editor/model/BidiLevels.h"
#include "editor/model/BidiPieces.h"

#include <QChar>

#include <algorithm>
#include <string>

namespace DerizeVizo {

namespace {

// Marks of an explicit direction and paragraph separators: past the first,
// the levels are read whole from a place before it.
bool Explicit(QChar::Direction d) {
  switch (d) {
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirLRO:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
    case QChar::DirB:
      return true;
    default:
      return false;
  }
}

bool Strong(QChar::Direction d) { return d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL; }

}  // namespace

KeptLevels::KeptLevels(const TextSpans& text) { ReadWhole(text); }

KeptLevels::KeptLevels(const KeptLevels& before, const TextSpans& text, qint64 unchanged) {
  unchanged = std::min(unchanged, text.size());
  // (A place is right after its letter: the letter is among the characters
  // the edit left alone.)
  const auto kept = std::upper_bound(before.mPlaces.begin(), before.mPlaces.end(), unchanged);
  if (before.mTooManyOpen || kept == before.mPlaces.begin() ||
      static_cast<qint64>(before.mLevels.size()) < *std::prev(kept)) {
    ReadWhole(text);
    return;
  }
  const qint64 place = *std::prev(kept);
  // From the letter before the place on, which gives what follows the
  // context the whole text gives it.
  const std::u32string chars = BidiPieces::CharsOf(text, place - 1, text.size() - place + 1);
  const std::vector<quint8> tail = BidiLevels::Of(chars);
  mPlaces.assign(before.mPlaces.begin(), kept);
  FindPlaces(chars, place - 1, 1);
  // Too many brackets open after the place: then no pair counts before it
  // either.
  if (mTooManyOpen) {
    ReadWhole(text);
    return;
  }
  mLevels.reserve(static_cast<size_t>(text.size()));
  mLevels.assign(before.mLevels.begin(), before.mLevels.begin() + place);
  mLevels.insert(mLevels.end(), tail.begin() + 1, tail.end());
  mReused = place;
}

void KeptLevels::ReadWhole(const TextSpans& text) {
  const std::u32string chars = BidiPieces::CharsOf(text, 0, text.size());
  mLevels = BidiLevels::Of(chars);
  mPlaces.clear();
  mTooManyOpen = false;
  mReused = 0;
  FindPlaces(chars, 0, 0);
}

void KeptLevels::FindPlaces(std::u32string_view chars, qint64 base, qint64 from) {
  std::vector<char32_t> open;  // the closer each open bracket waits for
  bool explicitSeen = false;
  qint64 last = mPlaces.empty() ? -kSpacing : mPlaces.back();
  for (size_t i = static_cast<size_t>(from); i < chars.size(); ++i) {
    const char32_t c = chars[i];
    const QChar::Direction d = QChar::direction(c);
    if (Explicit(d)) explicitSeen = true;
    if (d == QChar::DirON) {
      const char32_t mirror = QChar::mirroredChar(c);
      if (mirror != c) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Punctuation_Open) {
          if (open.size() == BidiLevels::kMostOpenBrackets) {
            mTooManyOpen = true;
            mPlaces.clear();
            return;
          }
          open.push_back(BidiLevels::CanonicalBracket(mirror));
        } else if (category == QChar::Punctuation_Close && !explicitSeen) {
          // (Past an explicit mark, brackets pair within isolates and
          // embeddings: a closer is taken to close nothing, so that too
          // many open is never missed.)
          for (size_t j = open.size(); j-- > 0;) {
            if (open[j] != BidiLevels::CanonicalBracket(c)) continue;
            open.resize(j);
            break;
          }
        }
      }
    }
    if (explicitSeen || !open.empty() || !Strong(d)) continue;
    const qint64 place = base + static_cast<qint64>(i) + 1;
    if (place - last < kSpacing) continue;
    mPlaces.push_back(place);
    last = place;
  }
}

}  // namespace DerizeVizo
