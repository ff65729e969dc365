#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <random>
#include <stdexcept>

// The two kinds of randomness the generators use. Secure bytes (GUIDs,
// random strings) come from the operating system's cryptographic source.
// Ordinary draws (random numbers, dice, lorem ipsum) come from a
// pseudo-random engine that is itself seeded from the secure source, so no
// two engines start alike. Both are handed to the generators as values, so
// tests can script exactly what is drawn.
namespace RandomSource {

class RandomSourceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Gives `count` fresh secure random bytes.
using SecureBytes = std::function<QByteArray(qsizetype count)>;

// The operating system's cryptographically secure source.
QByteArray SystemBytes(qsizetype count);

// Checks that a source gave what was asked; a short block would otherwise
// be read past its end.
QByteArray TakeBytes(const SecureBytes& source, qsizetype count);

// Uniform whole numbers from a closed range.
class Range {
 public:
  virtual ~Range() = default;
  // A number from low to high, both included; low <= high.
  virtual qint64 Between(qint64 low, qint64 high) = 0;
};

// A 64-bit Mersenne Twister seeded from the secure source.
class EngineRange : public Range {
 public:
  EngineRange();
  explicit EngineRange(std::mt19937_64 engine);
  qint64 Between(qint64 low, qint64 high) override;

 private:
  std::mt19937_64 mEngine;
};

// Makes a new generator; each tool calls it as often as its lifetime rule
// asks (per run, per roll, per view).
using RangeFactory = std::function<std::unique_ptr<Range>()>;

std::unique_ptr<Range> NewRange();

}  // namespace RandomSource
