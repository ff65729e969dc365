#pragma once

// Layout tables for the font-table reader's tests, fuzz seeds and
// benchmark: a font file's own tables, and crafted ones of the largest
// sizes a table's 16-bit counts allow.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

namespace FontTables {

inline quint32 Read16(const QByteArray& bytes, qsizetype at) {
  if (at < 0 || at + 2 > bytes.size()) return 0;
  return (quint32{static_cast<quint8>(bytes[at])} << 8) | static_cast<quint8>(bytes[at + 1]);
}
inline quint32 Read32(const QByteArray& bytes, qsizetype at) {
  return (Read16(bytes, at) << 16) | Read16(bytes, at + 2);
}

inline void Append16(QByteArray& out, quint32 value) {
  out += static_cast<char>((value >> 8) & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

// The tables of a TrueType or OpenType font file (of a collection, its
// first font), by tag; none when the file cannot be read.
inline QMap<QString, QByteArray> OfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray font = file.readAll();
  const qsizetype start = font.startsWith("ttcf") ? Read32(font, 12) : 0;
  QMap<QString, QByteArray> tables;
  const quint32 count = Read16(font, start + 4);
  for (quint32 i = 0; i < count; ++i) {
    const qsizetype record = start + 12 + 16 * qsizetype{i};
    if (record + 16 > font.size()) break;
    tables.insert(QString::fromLatin1(font.mid(record, 4)),
                  font.mid(Read32(font, record + 8), Read32(font, record + 12)));
  }
  return tables;
}

// A legacy kerning table of 65,535 subtables of 65,535 pairs each, every
// subtable's pairs over the headers of the ones after it.
inline QByteArray ManyKerningPairs() {
  constexpr quint32 kMost = 0xFFFF;
  QByteArray out;
  Append16(out, 0);
  Append16(out, kMost);
  for (quint32 i = 0; i < kMost; ++i) {
    for (const quint32 value : {0u, 14u, 0x0001u, kMost, 0u, 0u, 0u}) Append16(out, value);
  }
  return out + QByteArray(6 * qsizetype{kMost}, '\1');
}

// A GSUB table of 65,535 ligature features, each of tens of thousands of
// lookup indices (the features' own records, read as one feature table),
// and no lookups.
inline QByteArray ManyFeatures() {
  constexpr quint32 kMost = 0xFFFF;
  QByteArray features;
  Append16(features, kMost);
  for (quint32 i = 0; i < kMost; ++i) {
    features += "liga";
    Append16(features, 2);  // (the first record: its tag's bytes are the index count)
  }
  // (Version 1.0, no scripts, the features, and the lookup list at the
  // script list's offset: no lookups.)
  QByteArray out;
  for (const quint32 value : {1u, 0u, 0u, 10u, 4u}) Append16(out, value);
  return out + features;
}

}  // namespace FontTables
