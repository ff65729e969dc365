#include "editor/model/GlyphWidths.h"

#include "platform/Fonts.h"

#include <QChar>
#include <QHash>
#include <QPaintDevice>
#include <QRawFont>

#include <array>
#include <cmath>

namespace DerizeVizo {

namespace {

// A run shaped at once is cut after this many characters: a long line of a
// complex script is shaped a stretch at a time.
constexpr qsizetype kLongestRun = 256;
// The font measure's tab stops, in pixels from the start of the text.
constexpr double kTabStop = 80;
// Tables kept for the whole process; past this many (sizes zoomed through)
// they are all made again on demand.
constexpr qsizetype kMostTables = 64;

void AppendCodePoint(QString& out, char32_t c) {
  if (c >= 0x10000 && c <= 0x10FFFF) {
    out += QChar::highSurrogate(c);
    out += QChar::lowSurrogate(c);
  } else {
    out += QChar(static_cast<char16_t>(c));
  }
}

// Calls add with each code point of text; a lone surrogate is one of its own.
template <class Add>
void EachCodePoint(QStringView text, Add&& add) {
  const char16_t* p = text.utf16();
  for (qsizetype i = 0, n = text.size(); i < n; ++i) {
    const char16_t u = p[i];
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
      add(QChar::surrogateToUcs4(u, p[i + 1]));
      ++i;
    } else {
      add(char32_t(u));
    }
  }
}

bool CommonScriptLookedUp(char32_t c) {
  const QChar::Script script = QChar::script(c);
  return script == QChar::Script_Common || script == QChar::Script_Inherited;
}

// Whether c belongs to no script of its own; Latin-1 from a table, since
// most text asks for it character by character.
bool CommonScript(char32_t c) {
  static const auto latin1 = [] {
    std::array<bool, 256> table{};
    for (char32_t k = 0; k < 256; ++k) table[k] = CommonScriptLookedUp(k);
    return table;
  }();
  return c < 256 ? latin1[c] : CommonScriptLookedUp(c);
}

}  // namespace

// Adds up the widths of characters given one at a time, shaping the runs
// that need it as the font's measure of the whole text would shape them:
// a mark with the character it marks, and a run of a complex script with
// the spaces, digits and signs after it (and, at the text's start, before
// it), which the font measure takes in that script too.
class GlyphWidths::Sum {
 public:
  Sum(GlyphWidths& widths, bool nulShown) : mWidths(widths), mNulShown(nulShown) {}

  void Add(char32_t c) {
    if (c == 1 && mNulShown) c = 0x2400;
    if (c == U'\t') {
      Flush();
      mTotal = (std::floor(mTotal / kTabStop) + 1) * kTabStop;
      mLastAlone = false;
      mJoin = false;
      mLeadOpen = false;
      return;
    }
    // (Latin-1 measured before, as nearly every character is, straight from its cell.)
    const float low = c < 256 ? mWidths.mLow[c] : kUnknown;
    const float cell = low != kUnknown ? low : mWidths.Cell(c);
    if (cell >= 0 && mScriptRun && CommonScript(c)) return Append(c);
    if (cell >= 0 && !mJoin) {
      Flush();
      mTotal += cell;
      mLast = c;
      mLastWidth = cell;
      mLastAlone = true;
      // (Whether the lead is all of no script is asked only if a complex
      // script follows it: most texts never need to know.)
      if (mLeadOpen && mLeadUnits < kLongestRun) {
        mLead[static_cast<size_t>(mLeadCount++)] = c;
        mLeadUnits += c > 0xFFFF ? 2 : 1;
        mLeadWidth += cell;
      } else {
        mLeadOpen = false;
      }
      return;
    }
    const Shaping kind = ShapingOf(c);
    if (mRun.isEmpty()) {
      if (kind == Shaping::Script && mLeadOpen && mLeadCount > 0 && LeadOfNoScript()) {
        mTotal -= mLeadWidth;
        for (qsizetype i = 0; i < mLeadCount; ++i) AppendCodePoint(mRun, mLead[static_cast<size_t>(i)]);
      } else if (kind == Shaping::Joining && mLastAlone) {
        mTotal -= mLastWidth;
        AppendCodePoint(mRun, mLast);
      }
    }
    mLeadOpen = false;
    mScriptRun = mScriptRun || kind == Shaping::Script;
    Append(c);
  }

  double Total() {
    Flush();
    return mTotal;
  }

 private:
  bool LeadOfNoScript() const {
    for (qsizetype i = 0; i < mLeadCount; ++i)
      if (!CommonScript(mLead[static_cast<size_t>(i)])) return false;
    return true;
  }

  void Append(char32_t c) {
    AppendCodePoint(mRun, c);
    mLastAlone = false;
    mJoin = c == 0x200D;
    if (mRun.size() >= kLongestRun && !mJoin) Flush();
  }

  void Flush() {
    if (mRun.isEmpty()) return;
    mTotal += mWidths.ShapedWidth(mRun);
    mRun.resize(0);
    mScriptRun = false;
  }

  GlyphWidths& mWidths;
  const bool mNulShown;
  double mTotal = 0;
  QString mRun;  // characters waiting to be shaped together
  bool mScriptRun = false;  // the run holds letters of a complex script
  char32_t mLast = 0;
  float mLastWidth = 0;
  bool mLastAlone = false;  // mLast was measured alone and can join a run
  bool mJoin = false;       // the run ends in a joiner: the next character joins it
  // The text's first characters (up to kLongestRun UTF-16 units of them),
  // a run of a complex script's lead when all are of no script of their
  // own: kept as they come, with no string made unless such a run follows.
  std::array<char32_t, kLongestRun> mLead;
  qsizetype mLeadCount = 0;
  qsizetype mLeadUnits = 0;
  double mLeadWidth = 0;
  bool mLeadOpen = true;
};

std::shared_ptr<GlyphWidths> GlyphWidths::For(const QFont& font, const QPaintDevice* device) {
  static std::mutex lock;
  static QHash<QString, std::shared_ptr<GlyphWidths>> tables;
  const QString key = font.toString() + QLatin1Char('@') +
                      (device ? QString::number(device->logicalDpiX()) + QLatin1Char('x') +
                                    QString::number(device->logicalDpiY())
                              : QString());
  const std::lock_guard<std::mutex> guard(lock);
  if (auto found = tables.constFind(key); found != tables.constEnd()) return *found;
  if (tables.size() >= kMostTables) tables.clear();
  auto made = std::make_shared<GlyphWidths>(font, device);
  tables.insert(key, made);
  return made;
}

GlyphWidths::GlyphWidths(const QFont& font, const QPaintDevice* device)
    : mMetrics(font, device), mFont(font), mPages(0x110000 / 256) {
  // Measured on the surface itself: a font's own fixed-pitch flag is missing
  // from some monospace fonts.
  mFixedPitch = Fonts::MeasuresFixedPitch(mMetrics);
  if (mFixedPitch) mAdvance = mMetrics.horizontalAdvance(QLatin1Char('M'));
  mLow.fill(kUnknown);
}

GlyphWidths::Shaping GlyphWidths::ShapingOf(char32_t c) {
  if (c < 0x300) return c == 0xAD ? Shaping::Joining : Shaping::Alone;  // (the soft hyphen formats)
  if (c >= 0xD800 && c <= 0xDFFF) return Shaping::Alone;  // a lone surrogate code
  switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
      return Shaping::Joining;
    default:
      break;
  }
  // Skin-tone modifiers and regional indicators (a pair is a flag) combine
  // with the character before them; conjoining Hangul letters with each other.
  if ((c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0x1F1E6 && c <= 0x1F1FF)) return Shaping::Joining;
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF))
    return Shaping::Script;
  switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
      return Shaping::Script;
    default:
      break;
  }
  // Scripts whose letters stand alone; every other script is shaped.
  switch (QChar::script(c)) {
    case QChar::Script_Common:
    case QChar::Script_Unknown:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Armenian:
    case QChar::Script_Georgian:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Hangul:
    case QChar::Script_Yi:
    case QChar::Script_Ethiopic:
    case QChar::Script_Cherokee:
    case QChar::Script_CanadianAboriginal:
    case QChar::Script_Ogham:
    case QChar::Script_Runic:
    case QChar::Script_Braille:
      return Shaping::Alone;
    default:
      return Shaping::Script;
  }
}

float GlyphWidths::Measure(char32_t c) {
  if (InContext(c)) return kShaped;
  if (!mFixedPitch) {
    // The font's own characters are kerned with each other; a fallback
    // font's are measured alone (never kerned with the font's).
    if (!mRaw) mRaw = QRawFont::fromFont(mFont);
    if ((c >= 0x20 && c <= 0x7E) || mRaw->supportsCharacter(static_cast<uint>(c))) return kShaped;
  }
  QString alone;
  AppendCodePoint(alone, c);
  return static_cast<float>(mMetrics.horizontalAdvance(alone));
}

float GlyphWidths::Cell(char32_t c) {
  if (c < 256) {
    float& cell = mLow[c];
    if (cell == kUnknown) cell = (mFixedPitch && c >= 0x20 && c <= 0x7E) ? static_cast<float>(mAdvance) : Measure(c);
    return cell;
  }
  if (c > 0x10FFFF) c = 0xFFFD;
  auto& page = mPages[c >> 8];
  if (!page) {
    page = std::make_unique<std::array<float, 256>>();
    page->fill(kUnknown);
  }
  float& cell = (*page)[c & 0xFF];
  if (cell == kUnknown) cell = Measure(c);
  return cell;
}

double GlyphWidths::ShapedWidth(QStringView run) { return mMetrics.horizontalAdvance(run.toString()); }

double GlyphWidths::Width(const TextSpans& spans, bool nulShown) {
  const std::lock_guard<std::mutex> guard(mLock);
  Sum sum(*this, nulShown);
  spans.Visit([&](const auto& pieces) {
    for (const auto c : pieces.first) sum.Add(char32_t(c));
    for (const auto c : pieces.second) sum.Add(char32_t(c));
  });
  return sum.Total();
}

double GlyphWidths::Width(QStringView text, bool nulShown) {
  const std::lock_guard<std::mutex> guard(mLock);
  Sum sum(*this, nulShown);
  EachCodePoint(text, [&](char32_t c) { sum.Add(c); });
  return sum.Total();
}

qint64 GlyphWidths::IndexAt(const TextSpans& spans, double x, bool nulShown) {
  const std::lock_guard<std::mutex> guard(mLock);
  // (Characters shaped in runs count as an average character here, and
  // those that join the one before them as nothing.)
  const double shaped = mFixedPitch ? mAdvance : mMetrics.averageCharWidth();
  double total = 0;
  qint64 index = 0;
  const auto past = [&](char32_t c) {
    if (c == 1 && nulShown) c = 0x2400;
    const float cell = c == U'\t' ? static_cast<float>(kTabStop) : Cell(c);
    total += cell >= 0 ? cell : ShapingOf(c) == Shaping::Joining ? 0 : shaped;
    if (total > x) return true;
    ++index;
    return false;
  };
  spans.Visit([&](const auto& pieces) {
    for (const auto c : pieces.first)
      if (past(char32_t(c))) return;
    for (const auto c : pieces.second)
      if (past(char32_t(c))) return;
  });
  return index;
}

}  // namespace DerizeVizo
