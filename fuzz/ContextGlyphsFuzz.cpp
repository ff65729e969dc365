// A font's layout tables (GSUB, GPOS, kern) made of arbitrary bytes: the
// reader ends within its step bound, reads nothing outside them, and a font
// it gives up on puts every glyph in context. (It reads bytes only: the
// installed fonts do not matter, but for the seeds scripts/fuzz-run takes
// from them.)

#include "editor/model/ContextGlyphs.h"
#include "fuzz/FuzzCheck.h"

#include <QtEndian>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  // Two lengths (four bytes each, little-endian) part GSUB, GPOS and kern.
  if (bytes.size() < 8) return 0;
  const qsizetype rest = bytes.size() - 8;
  const qsizetype first = std::min<qsizetype>(qFromLittleEndian<quint32>(bytes.constData()), rest);
  const qsizetype second = std::min<qsizetype>(qFromLittleEndian<quint32>(bytes.constData() + 4), rest - first);
  const QByteArray substitution = bytes.mid(8, first), positioning = bytes.mid(8 + first, second),
                   kern = bytes.mid(8 + first + second);
  const DerizeVizo::ContextGlyphs glyphs = DerizeVizo::ContextGlyphs::Read([&](const char* tag) {
    if (std::memcmp(tag, "GSUB", 4) == 0) return substitution;
    if (std::memcmp(tag, "GPOS", 4) == 0) return positioning;
    if (std::memcmp(tag, "kern", 4) == 0) return kern;
    return QByteArray();
  });
  FUZZ_CHECK(glyphs.Steps() >= 0 && glyphs.Steps() <= DerizeVizo::ContextGlyphs::kMostSteps + 1);
  for (quint32 glyph : {0u, 1u, 255u, 65535u, 65536u, 0xFFFFFFFFu})
    FUZZ_CHECK(!glyphs.All() || glyphs.InContext(glyph));
  return 0;
}
