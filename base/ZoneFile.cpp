#include "base/ZoneFile.h"

namespace ZoneFile {
namespace {

constexpr qint64 kHeader = 44;

quint64 BigEndian(const QByteArray& bytes, qint64 at, int size) {
  quint64 value = 0;
  for (int i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct Counts {
  qint64 utIndicators = 0, standardIndicators = 0, leaps = 0, changes = 0, types = 0, characters = 0;

  // The data block after a header, with transition times (and leap
  // second times) of `timeSize` bytes.
  qint64 DataSize(int timeSize) const {
    return changes * timeSize + changes + types * 6 + characters + leaps * (timeSize + 4) + standardIndicators +
           utIndicators;
  }
};

// The header at `at`: "TZif", a version byte, fifteen reserved bytes and
// six 32-bit counts.
std::optional<Counts> HeaderAt(const QByteArray& bytes, qint64 at) {
  if (at + kHeader > bytes.size() || !QByteArrayView(bytes).sliced(at).startsWith("TZif")) return std::nullopt;
  Counts counts;
  qint64* const fields[] = {&counts.utIndicators, &counts.standardIndicators, &counts.leaps, &counts.changes,
                            &counts.types,        &counts.characters};
  for (int i = 0; i < 6; ++i) *fields[i] = static_cast<qint64>(BigEndian(bytes, at + 20 + 4 * i, 4));
  return counts;
}

}  // namespace

std::optional<Facts> Read(const QByteArray& bytes) {
  const std::optional<Counts> first = HeaderAt(bytes, 0);
  if (!first) return std::nullopt;
  const qint64 firstEnd = kHeader + first->DataSize(4);
  if (firstEnd > bytes.size()) return std::nullopt;
  Facts facts;
  if (bytes[4] == '\0') {
    // Version 1: 32-bit times only, and no footer.
    if (first->changes > 0)
      facts.lastChange = static_cast<qint32>(BigEndian(bytes, kHeader + (first->changes - 1) * 4, 4));
    return facts;
  }
  const std::optional<Counts> second = HeaderAt(bytes, firstEnd);
  if (!second) return std::nullopt;
  const qint64 data = firstEnd + kHeader;
  const qint64 footer = data + second->DataSize(8);
  if (footer > bytes.size()) return std::nullopt;
  if (second->changes > 0)
    facts.lastChange = static_cast<qint64>(BigEndian(bytes, data + (second->changes - 1) * 8, 8));
  // "\n<rule>\n"; a file cut inside it gives no rule.
  if (footer < bytes.size() && bytes[footer] == '\n') {
    const qsizetype close = bytes.indexOf('\n', footer + 1);
    if (close > footer) facts.rule = bytes.mid(footer + 1, close - footer - 1);
  }
  return facts;
}

}  // namespace ZoneFile
