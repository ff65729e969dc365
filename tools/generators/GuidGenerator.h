#pragma once

#include "tools/generators/RandomSource.h"

#include <QString>

// Random version 4 GUIDs (RFC 4122 layout) from 16 fresh secure bytes each,
// written in one of four text forms.
class GuidGenerator {
 public:
  // Indexes of the format selector's segments.
  enum Format { kLowercase = 0, kUppercase = 1, kNoHyphens = 2, kBraces = 3 };

  static constexpr qint64 kMaxCount = 1000;

  struct Batch {
    qint64 count = 0;  // the count used, to be written back into the field
    QString text;      // the GUIDs, one per line, no line end after the last
    QString status;
  };

  explicit GuidGenerator(RandomSource::SecureBytes source = RandomSource::SystemBytes);

  QString NewGuid(int format) const;
  Batch Generate(const QString& countText, int format) const;

  // Sets the version and variant bits of 16 drawn bytes and writes them in
  // storage order in the given form.
  static QString Format(QByteArray bytes, int format);
  static qint64 ClampCount(const QString& countText);

 private:
  RandomSource::SecureBytes mSource;
};
