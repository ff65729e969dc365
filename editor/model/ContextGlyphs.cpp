#include "editor/model/ContextGlyphs.h"

#include <QHash>
#include <QRawFont>
#include <QString>

#include <array>
#include <bit>
#include <cstring>
#include <mutex>
#include <utility>

namespace DerizeVizo {

namespace {

constexpr quint32 kGlyphs = 0x10000;
// Rounds of following context-free substitutions to a glyph in context;
// real fonts settle in two or three.
constexpr int kMostRounds = 16;

bool TagIn(const char* tag, std::initializer_list<const char*> tags) {
  for (const char* t : tags)
    if (std::memcmp(tag, t, 4) == 0) return true;
  return false;
}

// The default features whose lookups can make a glyph's advance depend on
// its neighbours, and those whose plain substitutions HarfBuzz applies only
// around a fraction slash (so even they depend on the neighbours).
bool SubstitutionFeature(const char* tag) {
  return TagIn(
      tag, {"ccmp", "locl", "rlig", "rvrn", "ltra", "ltrm", "calt", "clig", "liga", "rclt", "frac", "numr", "dnom"});
}
bool FractionFeature(const char* tag) { return TagIn(tag, {"frac", "numr", "dnom"}); }
bool PositioningFeature(const char* tag) { return TagIn(tag, {"kern", "dist", "curs"}); }

}  // namespace

class ContextGlyphs::Reader {
 public:
  explicit Reader(ContextGlyphs& out) : mOut(out) { mOut.mGlyphs.assign(kGlyphs, false); }

  // GSUB (positioning false) or GPOS; whether GPOS has a kerning feature.
  bool Layout(const QByteArray& bytes, bool positioning) {
    if (bytes.isEmpty()) return false;
    mBytes = &bytes;
    const qint64 features = U16(4 + 2), lookups = U16(4 + 4);
    const quint32 featureCount = U16(features);
    const quint32 lookupCount = U16(lookups);
    // Per lookup: wanted, and wanted with its plain substitutions in context.
    std::vector<quint8> wanted(lookupCount, 0);
    bool kerning = false;
    for (quint32 i = 0; i < featureCount && Step(); ++i) {
      const qint64 record = features + 2 + 6 * qint64{i};
      char tag[4];
      for (int k = 0; k < 4; ++k) tag[k] = static_cast<char>(U8(record + k));
      const bool want = positioning ? PositioningFeature(tag) : SubstitutionFeature(tag);
      if (!want) continue;
      kerning = kerning || (positioning && std::memcmp(tag, "kern", 4) == 0);
      const qint64 feature = features + U16(record + 4);
      const quint32 count = U16(feature + 2);
      for (quint32 j = 0; j < count && Step(); ++j) {
        const quint32 index = U16(feature + 4 + 2 * qint64{j});
        if (index < lookupCount) wanted[index] |= FractionFeature(tag) ? 3 : 1;
      }
    }
    for (quint32 i = 0; i < lookupCount && Step(); ++i) {
      if (!wanted[i]) continue;
      mPlainInContext = wanted[i] & 2;
      const qint64 lookup = lookups + U16(lookups + 2 + 2 * qint64{i});
      const quint32 type = U16(lookup), subtables = U16(lookup + 4);
      for (quint32 s = 0; s < subtables && Step(); ++s)
        Subtable(positioning, type, lookup + U16(lookup + 6 + 2 * qint64{s}), false);
    }
    return kerning;
  }

  // The legacy kerning table (version 0, pairs of format 0).
  void LegacyKern(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    mBytes = &bytes;
    if (U16(0) != 0) return Everything();  // (Apple's own versions)
    const quint32 count = U16(2);
    qint64 at = 4;
    for (quint32 i = 0; i < count && Step(); ++i) {
      const quint32 length = U16(at + 2), coverage = U16(at + 4);
      if ((coverage >> 8) != 0) return Everything();
      const quint32 pairs = U16(at + 6);
      for (quint32 p = 0; p < pairs && Step(); ++p) {
        Mark(U16(at + 14 + 6 * qint64{p}));
        Mark(U16(at + 16 + 6 * qint64{p}));
      }
      if (length < 6) return Everything();
      at += length;
    }
  }

  // Marks every glyph a context-free substitution turns into a glyph in context.
  void Close() {
    for (int round = 0; round < kMostRounds && !Stop(); ++round) {
      bool changed = false;
      for (const auto& [from, to] : mTurnsInto) {
        if (!Step()) return;
        if (mOut.mGlyphs[to] && !mOut.mGlyphs[from]) {
          mOut.mGlyphs[from] = true;
          changed = true;
        }
      }
      if (!changed) return;
    }
    Everything();
  }

  void Everything() { mOut.mAll = true; }

 private:
  bool Stop() const { return mOut.mAll; }

  // Every value read is a step; once reading has stopped, every value reads
  // as 0, so that no count read after the fault starts a loop.
  quint32 U8(qint64 at) {
    if (!Step()) return 0;
    if (at < 0 || at + 1 > mBytes->size()) return Broken();
    return static_cast<quint8>(mBytes->at(at));
  }
  quint32 U16(qint64 at) {
    if (!Step()) return 0;
    if (at < 0 || at + 2 > mBytes->size()) return Broken();
    const auto* p = reinterpret_cast<const uchar*>(mBytes->constData() + at);
    return (quint32{p[0]} << 8) | p[1];
  }
  quint32 U32(qint64 at) { return (U16(at) << 16) | U16(at + 2); }
  quint32 Broken() {
    Everything();
    return 0;
  }
  // Counts a step; false once reading has stopped (a fault, or too many steps).
  bool Step() {
    if (mOut.mAll) return false;
    if (++mOut.mSteps > kMostSteps) Everything();
    return !mOut.mAll;
  }

  void Mark(quint32 glyph) {
    if (glyph < kGlyphs) mOut.mGlyphs[glyph] = true;
  }

  // Calls take(glyph, coverage index) for each glyph of a coverage table.
  template <class Take>
  void EachCovered(qint64 at, Take&& take) {
    const quint32 format = U16(at), count = U16(at + 2);
    if (format == 1) {
      for (quint32 i = 0; i < count && Step(); ++i) take(U16(at + 4 + 2 * qint64{i}), i);
    } else if (format == 2) {
      for (quint32 r = 0; r < count && Step(); ++r) {
        const qint64 range = at + 4 + 6 * qint64{r};
        const quint32 first = U16(range), last = U16(range + 2), index = U16(range + 4);
        for (quint32 g = first; g <= last && Step(); ++g) take(g, index + (g - first));
      }
    } else {
      Everything();
    }
  }
  void Coverage(qint64 at) {
    EachCovered(at, [&](quint32 glyph, quint32) { Mark(glyph); });
  }
  // The glyphs of a class definition given a class other than 0.
  void Classes(qint64 at) {
    const quint32 format = U16(at);
    if (format == 1) {
      const quint32 first = U16(at + 2), count = U16(at + 4);
      for (quint32 i = 0; i < count && Step(); ++i)
        if (U16(at + 6 + 2 * qint64{i}) != 0) Mark(first + i);
    } else if (format == 2) {
      const quint32 count = U16(at + 2);
      for (quint32 r = 0; r < count && Step(); ++r) {
        const qint64 range = at + 4 + 6 * qint64{r};
        const quint32 first = U16(range), last = U16(range + 2);
        if (U16(range + 4) == 0) continue;
        for (quint32 g = first; g <= last && Step(); ++g) Mark(g);
      }
    } else {
      Everything();
    }
  }
  // A rule's glyphs or classes: classes given as 0 match any glyph not in
  // the class definition, which no set of glyphs bounds.
  void Sequence(qint64 at, quint32 count, bool classes) {
    for (quint32 i = 0; i < count && Step(); ++i) {
      const quint32 value = U16(at + 2 * qint64{i});
      if (!classes)
        Mark(value);
      else if (value == 0)
        Everything();
    }
  }
  void TurnsInto(quint32 from, quint32 to) {
    if (from < kGlyphs && to < kGlyphs) mTurnsInto.emplace_back(static_cast<quint16>(from), static_cast<quint16>(to));
  }

  void Subtable(bool positioning, quint32 type, qint64 at, bool extended) {
    const quint32 format = U16(at);
    if ((positioning && type == 9) || (!positioning && type == 7)) {
      const quint32 inner = U16(at + 2);
      if (extended || format != 1 || inner == type) return Everything();
      return Subtable(positioning, inner, at + U32(at + 4), true);
    }
    const qint64 coverage = at + U16(at + 2);
    if (positioning) {
      switch (type) {
        case 2:
          return Pairs(format, at);
        case 3:
          return Coverage(coverage);
        case 7:
        case 8:
          return Context(format, at, type == 8);
        default:
          return;  // single adjustments apply alone; marks are placed, not advanced
      }
    }
    switch (type) {
      case 1:
      case 2:
      case 3:
        if (mPlainInContext) Coverage(coverage);
        return Plain(type, format, at);
      case 4:
        return Ligatures(at);
      case 5:
      case 6:
        return Context(format, at, type == 6);
      case 8:
        return ReverseChain(at);
      default:
        return Everything();
    }
  }

  // Single, multiple and alternate substitutions: which glyph becomes which.
  void Plain(quint32 type, quint32 format, qint64 at) {
    const qint64 coverage = at + U16(at + 2);
    if (type == 1 && format == 1) {
      const quint32 delta = U16(at + 4);
      EachCovered(coverage, [&](quint32 glyph, quint32) { TurnsInto(glyph, (glyph + delta) & 0xFFFF); });
    } else if (type == 1 && format == 2) {
      const quint32 count = U16(at + 4);
      EachCovered(coverage, [&](quint32 glyph, quint32 index) {
        if (index < count) TurnsInto(glyph, U16(at + 6 + 2 * qint64{index}));
      });
    } else if ((type == 2 || type == 3) && format == 1) {
      const quint32 count = U16(at + 4);
      EachCovered(coverage, [&](quint32 glyph, quint32 index) {
        if (index >= count) return;
        const qint64 list = at + U16(at + 6 + 2 * qint64{index});
        const quint32 glyphs = U16(list);
        for (quint32 g = 0; g < glyphs && Step(); ++g) TurnsInto(glyph, U16(list + 2 + 2 * qint64{g}));
      });
    } else {
      Everything();
    }
  }

  void Pairs(quint32 format, qint64 at) {
    Coverage(at + U16(at + 2));
    const int first = std::popcount(U16(at + 4) & 0xFF), second = std::popcount(U16(at + 6) & 0xFF);
    if (format == 1) {
      const quint32 sets = U16(at + 8);
      for (quint32 s = 0; s < sets && Step(); ++s) {
        const qint64 set = at + U16(at + 10 + 2 * qint64{s});
        const quint32 pairs = U16(set);
        for (quint32 p = 0; p < pairs && Step(); ++p) Mark(U16(set + 2 + qint64{p} * (2 + 2 * (first + second))));
      }
    } else if (format == 2) {
      Classes(at + U16(at + 8));
      Classes(at + U16(at + 10));
      // The second glyph's class 0 is every glyph the definition leaves out:
      // a value given for it adjusts pairs with any glyph at all.
      const quint32 rows = U16(at + 12), columns = U16(at + 14);
      const qint64 record = 2 * qint64{first + second};
      for (quint32 r = 0; r < rows && Step(); ++r) {
        const qint64 zero = at + 16 + qint64{r} * columns * record;
        for (qint64 k = 0; k < record && Step(); k += 2)
          if (U16(zero + k) != 0) return Everything();
      }
    } else {
      Everything();
    }
  }

  void Ligatures(qint64 at) {
    if (U16(at) != 1) return Everything();
    Coverage(at + U16(at + 2));
    const quint32 sets = U16(at + 4);
    for (quint32 s = 0; s < sets && Step(); ++s) {
      const qint64 set = at + U16(at + 6 + 2 * qint64{s});
      const quint32 count = U16(set);
      for (quint32 l = 0; l < count && Step(); ++l) {
        const qint64 ligature = set + U16(set + 2 + 2 * qint64{l});
        const quint32 components = U16(ligature + 2);
        if (components > 0) Sequence(ligature + 4, components - 1, false);
      }
    }
  }

  // Contextual and chained contextual rules, of glyphs (format 1), classes
  // (2) or coverage tables (3): every glyph they can match takes part.
  void Context(quint32 format, qint64 at, bool chained) {
    if (format == 1 || format == 2) {
      const bool classes = format == 2;
      Coverage(at + U16(at + 2));
      qint64 setsAt = at + 4;
      if (classes) {
        const int definitions = chained ? 3 : 1;
        for (int d = 0; d < definitions; ++d) Classes(at + U16(at + 4 + 2 * d));
        setsAt = at + 4 + 2 * definitions;
      }
      const quint32 sets = U16(setsAt);
      for (quint32 s = 0; s < sets && Step(); ++s) {
        const quint32 offset = U16(setsAt + 2 + 2 * qint64{s});
        if (offset == 0) continue;
        const qint64 set = at + offset;
        const quint32 rules = U16(set);
        for (quint32 r = 0; r < rules && Step(); ++r) Rule(set + U16(set + 2 + 2 * qint64{r}), chained, classes);
      }
    } else if (format == 3) {
      if (!chained) {
        const quint32 count = U16(at + 2);
        for (quint32 i = 0; i < count && Step(); ++i) Coverage(at + U16(at + 6 + 2 * qint64{i}));
        return;
      }
      qint64 list = at + 2;
      for (int part = 0; part < 3 && Step(); ++part) {
        const quint32 count = U16(list);
        for (quint32 i = 0; i < count && Step(); ++i) Coverage(at + U16(list + 2 + 2 * qint64{i}));
        list += 2 + 2 * qint64{count};
      }
    } else {
      Everything();
    }
  }

  void Rule(qint64 at, bool chained, bool classes) {
    if (!chained) {
      const quint32 count = U16(at);
      if (count > 0) Sequence(at + 4, count - 1, classes);
      return;
    }
    const quint32 backtrack = U16(at);
    Sequence(at + 2, backtrack, classes);
    const qint64 input = at + 2 + 2 * qint64{backtrack};
    const quint32 inputs = U16(input);
    const quint32 rest = inputs > 0 ? inputs - 1 : 0;
    Sequence(input + 2, rest, classes);
    const qint64 lookahead = input + 2 + 2 * qint64{rest};
    Sequence(lookahead + 2, U16(lookahead), classes);
  }

  void ReverseChain(qint64 at) {
    if (U16(at) != 1) return Everything();
    Coverage(at + U16(at + 2));
    qint64 list = at + 4;
    for (int part = 0; part < 2 && Step(); ++part) {
      const quint32 count = U16(list);
      for (quint32 i = 0; i < count && Step(); ++i) Coverage(at + U16(list + 2 + 2 * qint64{i}));
      list += 2 + 2 * qint64{count};
    }
  }

  ContextGlyphs& mOut;
  const QByteArray* mBytes = nullptr;
  bool mPlainInContext = false;
  std::vector<std::pair<quint16, quint16>> mTurnsInto;
};

ContextGlyphs ContextGlyphs::Read(const Tables& tables) {
  ContextGlyphs out;
  Reader reader(out);
  // Fonts shaped by Apple's tables instead are not read.
  if (!tables("morx").isEmpty() || !tables("mort").isEmpty() || !tables("kerx").isEmpty()) {
    reader.Everything();
    return out;
  }
  const QByteArray substitution = tables("GSUB");
  const QByteArray positioning = tables("GPOS");
  reader.Layout(substitution, false);
  // The legacy kerning table counts only where GPOS has no kerning of its own.
  if (!reader.Layout(positioning, true) && !out.mAll) reader.LegacyKern(tables("kern"));
  reader.Close();
  if (out.mAll) out.mGlyphs = {};
  return out;
}

bool ContextGlyphs::IsFace(const QRawFont& font) {
  // (Every face of the font formats read here has a maxp table, a few bytes
  // long, read for each character measured; the box stand-in answers every
  // table as missing.)
  return font.isValid() && !font.fontTable("maxp").isEmpty();
}

std::shared_ptr<const ContextGlyphs> ContextGlyphs::Of(const QRawFont& font) {
  if (!IsFace(font)) {
    static const auto none = std::make_shared<const ContextGlyphs>();
    return none;
  }
  static std::mutex lock;
  static QHash<QString, std::shared_ptr<const ContextGlyphs>> faces;
  const QString key = font.familyName() + QLatin1Char('\n') + font.styleName() + QLatin1Char('\n') +
                      QString::number(font.weight()) + QLatin1Char('\n') + QString::number(int(font.style()));
  {
    const std::lock_guard<std::mutex> guard(lock);
    if (auto found = faces.constFind(key); found != faces.constEnd()) return *found;
  }
  auto read = std::make_shared<const ContextGlyphs>(Read([&](const char* tag) { return font.fontTable(tag); }));
  const std::lock_guard<std::mutex> guard(lock);
  return *faces.insert(key, read);
}

}  // namespace DerizeVizo
