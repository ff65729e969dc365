#pragma once

#include "tools/generators/RandomSource.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

// The engine of the Random String Generator. It builds a character pool from
// the chosen sets and extra characters, draws strings from it with an
// unbiased index draw fed by blocks of secure random bytes, and estimates the
// entropy of each string. Characters are Unicode code points throughout.
//
// The byte pool is kept from draw to draw and from batch to batch: a new
// block of 4,096 bytes is taken only when the current one runs out.
class RandomStringGenerator {
 public:
  static constexpr qsizetype kBlockSize = 4096;
  static constexpr qint64 kMaxCount = 1000;

  static const QString kUpper;
  static const QString kLower;
  static const QString kDigits;
  static const QString kSymbols;
  static const QString kEmptyPoolMessage;

  struct Settings {
    qint64 length = 20;
    QString countText = QStringLiteral("5");
    bool upper = true;
    bool lower = true;
    bool digits = true;
    bool symbols = false;
    bool noLookalikes = false;
    bool oneOfEach = false;
    QString custom;
  };

  struct Output {
    QString text;  // the strings, one per line, no line end after the last
    QString status;
    bool isError = false;
    qint64 count = 0;
    qint64 poolSize = 0;
    qint64 bits = 0;
  };

  explicit RandomStringGenerator(RandomSource::SecureBytes source = RandomSource::SystemBytes);

  Output Generate(const Settings& settings);
  std::u32string MakeString(qint64 length, const std::vector<std::u32string>& sets, const std::u32string& pool,
                            bool oneOfEach);
  // A uniform index from 0 to n - 1; 0 without drawing when n <= 1.
  qint64 RandomBelow(qint64 n);

  static QString RemoveLookalikes(const QString& text);
  static QString Dedupe(const QString& text);
  // Length times log2 of the pool size, rounded to the nearest whole bit.
  static qint64 EntropyBits(qint64 length, qint64 poolSize);

  // Offset of the next unread byte in the current block.
  qint64 Position() const { return mPosition; }

 private:
  quint64 NextValue(int bytes);

  RandomSource::SecureBytes mSource;
  QByteArray mBuffer;
  bool mHasBuffer = false;
  qint64 mPosition = 0;
};
