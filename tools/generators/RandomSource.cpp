/*
 * Draws raw bytes from the system generator and bounded integers from a seeded engine. NewRange
 * returns an EngineRange whose starting state also comes from the system generator.
 */
#include "tools/generators/RandomSource.h"

#include <QRandomGenerator>

#include <array>
#include <cstring>
#include <vector>

namespace RandomSource {

QByteArray SystemBytes(qsizetype count) {
  QByteArray bytes(count, Qt::Uninitialized);
  // fillRange works in 32-bit words; draw whole words and keep what is asked.
  std::vector<quint32> words(static_cast<size_t>((count + 3) / 4));
  QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
  // A count of 5 gives (5 + 3) / 4 = 2 words, and the copy keeps 5 of their 8 bytes.
  std::memcpy(bytes.data(), words.data(), static_cast<size_t>(count));
  return bytes;
}

QByteArray TakeBytes(const SecureBytes& source, qsizetype count) {
  QByteArray bytes = source(count);
  if (bytes.size() != count) {
    throw RandomSourceException("The secure random source did not give the bytes asked for.");
  }
  return bytes;
}

namespace {

std::mt19937_64 SeededEngine() {
  std::array<quint32, 8> words{};
  QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
  // The eight words are 256 bits of seed material, which seed_seq spreads over the engine's much
  // larger state.
  std::seed_seq seed(words.begin(), words.end());
  return std::mt19937_64(seed);
}

}  // namespace

EngineRange::EngineRange() : mEngine(SeededEngine()) {}

EngineRange::EngineRange(std::mt19937_64 engine) : mEngine(std::move(engine)) {}

qint64 EngineRange::Between(qint64 low, qint64 high) {
  // The standard distribution requires low <= high, so a reversed range is refused first; equal
  // bounds simply give that value.
  if (high < low) throw RandomSourceException("A random draw was asked for an empty range.");
  return std::uniform_int_distribution<qint64>(low, high)(mEngine);
}

std::unique_ptr<Range> NewRange() { return std::make_unique<EngineRange>(); }

}  // namespace RandomSource
