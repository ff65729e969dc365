#pragma once

// What every fuzz target shares: a check that stops the run with a message
// (libFuzzer then keeps the input that broke it), and the input as bytes.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

// Like FUZZ_CHECK((a) == (b)), showing both sides (as UTF-8) when they differ;
// each side is evaluated once and kept by value (Qt's types share their
// data), so a side may be a part of a temporary.
#define FUZZ_CHECK_EQUAL(a, b)                                                                                         \
  do {                                                                                                                 \
    const auto fuzzLeft = (a);                                                                                         \
    const auto fuzzRight = (b);                                                                                        \
    if (!(fuzzLeft == fuzzRight)) {                                                                                    \
      std::fprintf(stderr, "left:  %s\nright: %s\n", FuzzShow(fuzzLeft).constData(), FuzzShow(fuzzRight).constData()); \
      std::fprintf(stderr, "%s:%d: check failed: (%s) == (%s)\n", __FILE__, __LINE__, #a, #b);                         \
      std::abort();                                                                                                    \
    }                                                                                                                  \
  } while (false)

inline QByteArray FuzzShow(const QByteArray& bytes) { return bytes.toPercentEncoding(" {}[]\":,/'"); }
inline QByteArray FuzzShow(const QString& text) { return FuzzShow(text.toUtf8()); }
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
QByteArray FuzzShow(Number number) {
  return QByteArray::number(number);
}
inline QByteArray FuzzShow(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
inline QByteArray FuzzShow(const QStringList& list) {
  QByteArray out("[");
  for (const QString& item : list) out += FuzzShow(item) + "] [";
  return out + "]";
}

// True for about one input in `oneIn`, picked by a hash (FNV-1a) of the
// whole input, for a check too slow to make on every input. Unlike a test
// of an input byte, a hash is no branch the fuzzer learns to take, so kept
// inputs do not pile up on the slow path; and a saved input replays as it ran.
inline bool FuzzRarely(const uint8_t* data, size_t size, uint32_t oneIn) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash % oneIn == 0;
}

// The input without a copy; valid only during the call.
inline QByteArray FuzzBytes(const uint8_t* data, size_t size) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
