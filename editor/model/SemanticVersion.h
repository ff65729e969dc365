#pragma once

// A MAJOR.MINOR.PATCH version: three whole numbers, never negative, no
// pre-release or build suffix. Versions compare by their numbers.
// Reading text fails with InvalidArgumentException:
//   "The string should be in the form: \"MAJOR.MINOR.PATCH\"" (not three parts, or a part not a number)
//   "Components must be >= 0"                                  (a negative part)
// and Convert reports any failure as
//   "The passed string is not in the format: \"MAJOR.MINOR.PATCH\"".

#include <QString>

#include <memory>

namespace DerizeVizo {

class SemanticVersion {
 public:
  SemanticVersion(qint64 major, qint64 minor, qint64 patch);
  explicit SemanticVersion(const QString& text);

  qint64 Major() const { return mMajor; }
  qint64 Minor() const { return mMinor; }
  qint64 Patch() const { return mPatch; }
  // Negative values are stored as 0.
  void SetMajor(qint64 v) { mMajor = v < 0 ? 0 : v; }
  void SetMinor(qint64 v) { mMinor = v < 0 ? 0 : v; }
  void SetPatch(qint64 v) { mPatch = v < 0 ? 0 : v; }

  // -1, 0 or 1; a null version is smaller than every version.
  int Compare(const SemanticVersion* other) const;
  int Compare(const QString& text) const { return Compare(SemanticVersion(text)); }
  int Compare(const SemanticVersion& other) const { return Compare(&other); }
  // Fills this version from text.
  void Convert(const QString& text);
  QString ToString() const;
  QString ToJSON() const;

  bool operator==(const SemanticVersion& o) const { return Compare(o) == 0; }
  bool operator<(const SemanticVersion& o) const { return Compare(o) < 0; }
  bool operator>(const SemanticVersion& o) const { return Compare(o) > 0; }

 private:
  qint64 mMajor = 0;
  qint64 mMinor = 0;
  qint64 mPatch = 0;
};

using SemanticVersionPtr = std::shared_ptr<SemanticVersion>;

}  // namespace DerizeVizo
