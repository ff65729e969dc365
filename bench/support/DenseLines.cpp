/*
 * Builds long one-line strings of random characters that are hard to shape, in four kinds chosen
 * through Make. Each generator seeds its own random engine and adds pieces while its count of
 * UTF-8 bytes is below the target, so the last piece may run past it. Append writes the UTF-16
 * that QString holds, while Utf8Bytes supplies the size that is counted, and Word serves both
 * generators that write words.
 */
#include "bench/support/DenseLines.h"

#include <iterator>
#include <random>
#include <string>

namespace DenseLines {
namespace {

// Code points above 0xFFFF need two UTF-16 units: 0x1F1E6 becomes 0xD83C 0xDDE6.
void Append(QString& out, char32_t c) {
  if (c > 0xFFFF) {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  } else {
    out += QChar(char16_t(c));
  }
}

qsizetype Utf8Bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The flags of Unicode's recommended set, by their two letters.
constexpr const char* kCountries =
    "ACADAEAFAGAIALAMAOAQARASATAUAWAXAZBABBBDBEBFBGBHBIBJBLBMBNBOBQBRBSBTBVBWBYBZCACCCDCFCGCHCICKCLCMCNCOCPCRCUCV"
    "CWCXCYCZDEDGDJDKDMDODZEAECEEEGEHERESETEUFIFJFKFMFOFRGAGBGDGEGFGGGHGIGLGMGNGPGQGRGSGTGUGWGYHKHMHNHRHTHUICIDIE"
    "ILIMINIOIQIRISITJEJMJOJPKEKGKHKIKMKNKPKRKWKYKZLALBLCLILKLRLSLTLULVLYMAMCMDMEMFMGMHMKMLMMMNMOMPMQMRMSMTMUMVMW"
    "MXMYMZNANCNENFNGNINLNONPNRNUNZOMPAPEPFPGPHPKPLPMPNPRPSPTPWPYQARERORSRURWSASBSCSDSESGSHSISJSKSLSMSNSOSRSSSTSV"
    "SXSYSZTATCTDTFTGTHTJTKTLTMTNTOTRTTTVTWTZUAUGUMUNUSUYUZVAVCVEVGVIVNVUWFWSXKYEYTZAZMZW";

QString Flags(qsizetype bytes) {
  // The standard fixes this engine's output for a given seed, and plain remainders keep the picks
  // the same across libraries, which the standard distributions would not promise.
  std::mt19937 random(17);
  const qsizetype countries = qsizetype(std::char_traits<char>::length(kCountries)) / 2;
  QString out;
  // A flag is two regional indicators of four bytes each, hence the step of 8. Asking for 20 bytes
  // gives three flags, 24 bytes.
  for (qsizetype used = 0; used < bytes; used += 8) {
    const char* code = kCountries + 2 * (random() % countries);
    // Letters map to regional indicators by their distance from 'A': "AD" gives 0x1F1E6 and
    // 0x1F1E9.
    Append(out, 0x1F1E6 + char32_t(code[0] - 'A'));
    Append(out, 0x1F1E6 + char32_t(code[1] - 'A'));
  }
  return out;
}

// Pictographs, joiners, skin tones and emoji variation selectors in random
// order: most clusters are sequences no font has one glyph for.
QString Emoji(qsizetype bytes) {
  std::mt19937 random(19);
  constexpr char32_t kBlocks[][2] = {
      {0x1F300, 0x1F5FF}, {0x1F600, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x2600, 0x27BF}};
  QString out;
  for (qsizetype used = 0; used < bytes;) {
    const unsigned pick = random() % 100;
    char32_t c;
    // The thresholds are cumulative: 60% pictographs, 15% joiners, 15% skin tones and 10%
    // variation selectors.
    if (pick < 60) {
      const auto& block = kBlocks[random() % std::size(kBlocks)];
      c = block[0] + random() % (block[1] - block[0] + 1);
    } else if (pick < 75) {
      c = 0x200D;
    } else if (pick < 90) {
      c = 0x1F3FB + random() % 5;
    } else {
      c = 0xFE0F;
    }
    Append(out, c);
    used += Utf8Bytes(c);
  }
  return out;
}

struct Script {
  char32_t first, last;          // its letters
  char32_t signFirst, signLast;  // vowel signs that follow a letter (0: none)
};

// Latin, Cyrillic, Greek, Arabic, Hebrew, Devanagari, Thai, Han, Hangul
// syllables and Hiragana.
constexpr Script kScripts[] = {
    {U'a', U'z', 0, 0},     {0x0430, 0x044F, 0, 0},           {0x03B1, 0x03C9, 0, 0},           {0x0627, 0x064A, 0, 0},
    {0x05D0, 0x05EA, 0, 0}, {0x0915, 0x0939, 0x093E, 0x094C}, {0x0E01, 0x0E2E, 0x0E31, 0x0E39}, {0x4E00, 0x9FA5, 0, 0},
    {0xAC00, 0xD7A3, 0, 0}, {0x3041, 0x3093, 0, 0},
};

// Makes a word of 2 to 8 letters and adds its UTF-8 size to `used`, the caller's loop counter.
// Signs come on top of the letter count.
QString Word(std::mt19937& random, const Script& script, qsizetype& used) {
  QString word;
  const unsigned letters = 2 + random() % 7;
  for (unsigned i = 0; i < letters; ++i) {
    const char32_t c = script.first + random() % (script.last - script.first + 1);
    Append(word, c);
    used += Utf8Bytes(c);
    if (script.signFirst != 0 && random() % 2 == 0) {
      const char32_t sign = script.signFirst + random() % (script.signLast - script.signFirst + 1);
      Append(word, sign);
      used += Utf8Bytes(sign);
    }
  }
  return word;
}

QString TenScripts(qsizetype bytes) {
  std::mt19937 random(23);
  QString out;
  // The increment counts the space after each word; Word has already counted the letters.
  for (qsizetype used = 0; used < bytes; ++used) {
    out += Word(random, kScripts[random() % std::size(kScripts)], used);
    out += QLatin1Char(' ');
  }
  return out;
}

// Hebrew, Arabic and Latin words, digits, and the marks, embeddings,
// overrides and isolates of the bidirectional algorithm between them.
QString Bidi(qsizetype bytes) {
  std::mt19937 random(29);
  constexpr char32_t kControls[] = {0x200E, 0x200F, 0x061C, 0x202A, 0x202B, 0x202C,
                                    0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069};
  // Picked by position (Latin, Arabic, Hebrew), so reordering kScripts changes what Bidi writes.
  const Script words[] = {kScripts[0], kScripts[3], kScripts[4]};
  QString out;
  for (qsizetype used = 0; used < bytes; ++used) {
    const unsigned pick = random() % 10;
    if (pick < 3) {
      const char32_t c = kControls[random() % std::size(kControls)];
      Append(out, c);
      used += Utf8Bytes(c);
    } else if (pick == 3) {
      out += QString::number(random() % 10000);
      // Counted as four bytes whatever its length: 42 takes two, so the text can end slightly
      // short of `bytes`.
      used += 4;
    }
    out += Word(random, words[random() % std::size(words)], used);
    out += QLatin1Char(' ');
  }
  return out;
}

}  // namespace

QString Make(Kind kind, qsizetype bytes) {
  switch (kind) {
    case Kind::Flags:
      return Flags(bytes);
    case Kind::Emoji:
      return Emoji(bytes);
    case Kind::TenScripts:
      return TenScripts(bytes);
    case Kind::Bidi:
      return Bidi(bytes);
  }
  return {};
}

}  // namespace DenseLines
