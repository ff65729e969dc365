/*
 * Turns a set of options into a batch of random strings and a status line. Generate cleans the
 * chosen sets, merges them into one pool without duplicates and calls MakeString for each string.
 * Character picks and shuffle steps go through RandomBelow, which gets its numbers from NextValue,
 * which in turn reads a byte block fetched with TakeBytes. The block and its read position are
 * shared state that moves with nearly every draw, so one instance must not be used from two
 * threads at once.
 */
#include "tools/generators/RandomStringGenerator.h"

#include "base/CodePoints.h"
#include "tools/generators/LeadingInteger.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

const QString RandomStringGenerator::kUpper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString RandomStringGenerator::kLower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString RandomStringGenerator::kDigits = QStringLiteral("0123456789");
const QString RandomStringGenerator::kSymbols = QStringLiteral("!@#$%^&*()-_=+[]{}:;,.?~");
const QString RandomStringGenerator::kEmptyPoolMessage = QStringLiteral("Choose at least one set of characters.");

namespace {

// 0, O, 1, l and I: easy to misread for one another.
bool IsLookalike(char32_t c) { return c == U'0' || c == U'O' || c == U'1' || c == U'l' || c == U'I'; }

// Keeps the first occurrence of each character and the original order: "abca" becomes "abc".
std::u32string DedupeCodePoints(const std::u32string& text) {
  std::u32string result;
  std::unordered_set<char32_t> seen;
  for (char32_t c : text) {
    if (seen.insert(c).second) result.push_back(c);
  }
  return result;
}

}  // namespace

RandomStringGenerator::RandomStringGenerator(RandomSource::SecureBytes source) : mSource(std::move(source)) {}

QString RandomStringGenerator::RemoveLookalikes(const QString& text) {
  std::u32string kept;
  for (char32_t c : CodePoints::ToUtf32(text)) {
    if (!IsLookalike(c)) kept.push_back(c);
  }
  return CodePoints::FromUtf32(kept);
}

QString RandomStringGenerator::Dedupe(const QString& text) {
  return CodePoints::FromUtf32(DedupeCodePoints(CodePoints::ToUtf32(text)));
}

qint64 RandomStringGenerator::EntropyBits(qint64 length, qint64 poolSize) {
  if (poolSize <= 0) return 0;
  // Twenty characters from a pool of 62 give 20 * 5.954 = 119.08, reported as 119 bits.
  return static_cast<qint64>(
      std::round(static_cast<double>(length) * std::log(static_cast<double>(poolSize)) / std::log(2.0)));
}

quint64 RandomStringGenerator::NextValue(int bytes) {
  // A block with too few bytes left is dropped, never joined to the next one: a four-byte value
  // wanted at position 4,094 discards the last two bytes.
  if (!mHasBuffer || mBuffer.size() < mPosition + bytes) {
    mBuffer = RandomSource::TakeBytes(mSource, kBlockSize);
    mHasBuffer = true;
    mPosition = 0;
  }
  quint64 value = 0;
  for (int i = 0; i < bytes; ++i) {
    // The first byte is the most significant, so bytes 1 and 2 give 258. The cast stops a byte of
    // 128 or more from counting as negative where char is signed.
    value = value * 256 + static_cast<quint8>(mBuffer[mPosition + i]);
  }
  mPosition += bytes;
  return value;
}

qint64 RandomStringGenerator::RandomBelow(qint64 n) {
  if (n <= 1) return 0;
  // Values at or above the acceptance limit would favour the low indexes,
  // so they are drawn again. Up to 65,536 two bytes make a value; a larger
  // pool (only a custom text of that many distinct characters gives one)
  // would have no acceptable 16-bit value at all, so it takes four bytes.
  const int bytes = n <= 65536 ? 2 : 4;
  const quint64 range = quint64(1) << (8 * bytes);
  // The limit is the largest multiple of n within the range. For n = 62, 65,536 % 62 is 2, so the
  // limit is 65,534 and only the values 65,534 and 65,535 are drawn again.
  const quint64 limit = range - range % static_cast<quint64>(n);
  for (;;) {
    const quint64 v = NextValue(bytes);
    if (v < limit) return static_cast<qint64>(v % static_cast<quint64>(n));
  }
}

// Needs a non-empty pool whenever the pool has places to fill, because RandomBelow(0) returns 0,
// which is no valid character of an empty pool. Generate makes sure of this before it calls.
std::u32string RandomStringGenerator::MakeString(qint64 length, const std::vector<std::u32string>& sets,
                                                 const std::u32string& pool, bool oneOfEach) {
  std::u32string result;
  result.reserve(static_cast<size_t>(length));
  // An entry that cleaning left empty still counts towards the number of sets.
  if (oneOfEach && static_cast<qint64>(sets.size()) <= length) {
    // Drawing once from each set up front guarantees its presence; the remaining places are filled
    // from the whole pool.
    for (const std::u32string& set : sets) {
      if (set.empty()) continue;
      result.push_back(set[static_cast<size_t>(RandomBelow(static_cast<qint64>(set.size())))]);
    }
  }
  while (static_cast<qint64>(result.size()) < length) {
    result.push_back(pool[static_cast<size_t>(RandomBelow(static_cast<qint64>(pool.size())))]);
  }
  // A Fisher-Yates shuffle. Without it the guaranteed characters would stand at the front in the
  // order of the sets. Since j may equal n, a character can also stay where it is.
  for (qint64 n = length - 1; n >= 1; --n) {
    const qint64 j = RandomBelow(n + 1);
    std::swap(result[static_cast<size_t>(n)], result[static_cast<size_t>(j)]);
  }
  return result;
}

RandomStringGenerator::Output RandomStringGenerator::Generate(const Settings& settings) {
  Output output;
  QStringList chosen;
  if (settings.upper) chosen.append(kUpper);
  if (settings.lower) chosen.append(kLower);
  if (settings.digits) chosen.append(kDigits);
  if (settings.symbols) chosen.append(kSymbols);
  // An empty custom text is not added, as it would raise the number of sets that MakeString
  // compares with the length.
  if (!settings.custom.isEmpty()) chosen.append(settings.custom);

  std::vector<std::u32string> sets;
  std::u32string joined;
  for (const QString& entry : chosen) {
    std::u32string cleaned = CodePoints::ToUtf32(settings.noLookalikes ? RemoveLookalikes(entry) : entry);
    // Repeats within a set would weight its guaranteed draw: in "aab", a would come up twice as
    // often as b.
    cleaned = DedupeCodePoints(cleaned);
    joined += cleaned;
    sets.push_back(std::move(cleaned));
  }
  // Sets can overlap, for example lowercase with the extra characters "abc", so the joined text is
  // deduplicated again to keep every character equally likely.
  const std::u32string pool = DedupeCodePoints(joined);
  // Reached with no set chosen, and also when look-alike removal leaves nothing, as with only
  // "0O1" as extra characters.
  if (pool.empty()) {
    output.status = kEmptyPoolMessage;
    output.isError = true;
    return output;
  }

  const qint64 length = settings.length;
  // Zero or a negative count makes one string, and 5,000 makes 1,000.
  output.count = std::clamp<qint64>(LeadingInteger::Read(settings.countText), 1, kMaxCount);
  output.poolSize = static_cast<qint64>(pool.size());
  output.bits = EntropyBits(length, output.poolSize);

  QStringList strings;
  strings.reserve(output.count);
  for (qint64 i = 0; i < output.count; ++i) {
    strings.append(CodePoints::FromUtf32(MakeString(length, sets, pool, settings.oneOfEach)));
  }
  output.text = strings.join(QLatin1Char('\n'));
  output.status = QString::number(output.count) +
                  (output.count == 1 ? QStringLiteral(" string") : QStringLiteral(" strings")) +
                  QStringLiteral(" from ") + QString::number(output.poolSize) + QStringLiteral(" characters, about ") +
                  QString::number(output.bits) + QStringLiteral(" bits each.");
  return output;
}
