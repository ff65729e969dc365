/*
 * Makes batches of version 4 GUIDs as text. Generate turns the count text into a number and calls
 * NewGuid that many times; each call takes 16 bytes from the source, and Format sets the fixed
 * bits and lays out the digits.
 */
#include "tools/generators/GuidGenerator.h"

#include "tools/generators/LeadingInteger.h"

#include <QStringList>

#include <algorithm>

GuidGenerator::GuidGenerator(RandomSource::SecureBytes source) : mSource(std::move(source)) {}

// The array is a copy, so the caller's bytes stay unchanged; it must hold 16 bytes.
QString GuidGenerator::Format(QByteArray bytes, int format) {
  // Version 4 in the high nibble of byte 6; variant 10 in the top bits of byte 8.
  bytes[6] = static_cast<char>((static_cast<quint8>(bytes[6]) & 0x0F) | 0x40);
  // 0xFF becomes 0xBF and 0x00 becomes 0x80, so the fourth group starts with 8, 9, a or b.
  bytes[8] = static_cast<char>((static_cast<quint8>(bytes[8]) & 0x3F) | 0x80);
  const QString hex = QString::fromLatin1(bytes.toHex());
  const QString base = hex.mid(0, 8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') + hex.mid(12, 4) +
                       QLatin1Char('-') + hex.mid(16, 4) + QLatin1Char('-') + hex.mid(20, 12);
  switch (format) {
    case kUppercase:
      return base.toUpper();
    case kNoHyphens:
      return hex;
    case kBraces:
      return QLatin1Char('{') + base.toUpper() + QLatin1Char('}');
    default:
      return base;
  }
}

QString GuidGenerator::NewGuid(int format) const { return Format(RandomSource::TakeBytes(mSource, 16), format); }

qint64 GuidGenerator::ClampCount(const QString& countText) {
  // A reading of 0 or less becomes 1, so a batch is never empty.
  return std::clamp<qint64>(LeadingInteger::Read(countText), 1, kMaxCount);
}

GuidGenerator::Batch GuidGenerator::Generate(const QString& countText, int format) const {
  Batch batch;
  batch.count = ClampCount(countText);
  QStringList guids;
  guids.reserve(batch.count);
  for (qint64 i = 0; i < batch.count; ++i) guids.append(NewGuid(format));
  batch.text = guids.join(QLatin1Char('\n'));
  batch.status = QStringLiteral("Generated ") + QString::number(batch.count) +
                 (batch.count == 1 ? QStringLiteral(" GUID.") : QStringLiteral(" GUIDs."));
  return batch;
}
