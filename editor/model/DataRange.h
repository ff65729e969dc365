#pragma once

// A half-open range of character offsets, [Offset, Offset + Length).
// Nothing here checks that offsets or lengths are non-negative.
// Setting Length to a different value stores it and then calls LengthChanged,
// which a derived class may answer (a text line marks itself dirty).

#include <QString>

namespace DerizeVizo {

class DataRange {
 public:
  DataRange() = default;
  DataRange(qint64 offset, qint64 length) : mOffset(offset), mLength(length) {}
  virtual ~DataRange() = default;
  DataRange(const DataRange&) = default;
  DataRange& operator=(const DataRange&) = default;

  qint64 Offset() const { return mOffset; }
  void SetOffset(qint64 value) { mOffset = value; }
  qint64 Length() const { return mLength; }
  void SetLength(qint64 value) {
    if (value == mLength) return;
    mLength = value;
    LengthChanged();
  }
  qint64 EndOffset() const { return mOffset + mLength; }

  // "[" Offset "," EndOffset "[" ; [5,12[ for offset 5 and length 7.
  QString DebugDescription() const;

  // Offset <= offset < EndOffset.
  virtual bool InRange(qint64 offset) const;
  // Touching ranges count.
  virtual bool OverlapsOrTouchesRange(const DataRange& other) const;
  // Ranges must share a position; touching ranges do not overlap.
  virtual bool OverlapsRange(const DataRange& other) const;

 protected:
  virtual void LengthChanged() {}

 private:
  qint64 mOffset = 0;
  qint64 mLength = 0;
};

}  // namespace DerizeVizo
