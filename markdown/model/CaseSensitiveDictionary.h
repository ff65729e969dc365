#pragma once

// A dictionary from variant keys to variant values, in the order keys were
// first stored, that can be told to compare its string keys exactly.
//
// Made case-sensitive, two string keys are one key only when they are equal
// code unit for code unit ("amp" and "AMP" are two keys, "Amp" matches
// neither); otherwise string keys compare without regard to letter case, as
// an ordinary dictionary of the engine does. Keys of other types compare by
// value either way. Keys come back exactly as they were first stored.
// Reading a missing key (Value, Remove) or a key index out of range raises
// MKException; Lookup answers its default instead.
//
// Why it exists: it is the Markdown model's general dictionary for keys that
// must stay apart by letter case (entity names such as "amp" and "AMP"). The
// engine's own hot path does not use it: named character references are
// looked up by binary search in the compiled table
// (markdown/entities/MKNamedCharacterReferences.inc), which costs no
// allocation per lookup. It stays, tested, for code that builds such a table
// at run time.

#include <QList>
#include <QVariant>

#include <initializer_list>
#include <QHash>
#include <vector>

namespace DuvavozeZiz {

struct Pair {
  QVariant Left;
  QVariant Right;
};

struct DictionaryEntry {
  QVariant Key;
  QVariant Value;
};

class CaseSensitiveDictionary;

// Hands out the entries of a dictionary in the order of its keys, taken when
// the iterator is made; values are read as each entry is handed out. The
// dictionary must outlive the iterator.
class CaseSensitiveDictionaryIterator {
 public:
  explicit CaseSensitiveDictionaryIterator(const CaseSensitiveDictionary& owner);
  // Whether an entry remains; does not move.
  bool MoveNext() const { return mCurrent <= mKeysLastIndex; }
  // Moves to the next entry and returns it.
  DictionaryEntry Value();

 private:
  qsizetype mCurrent = 0;
  QList<QVariant> mKeys;
  qsizetype mKeysLastIndex = -1;
  const CaseSensitiveDictionary* mOwner = nullptr;
};

class CaseSensitiveDictionary {
 public:
  // Empty and not case-sensitive.
  CaseSensitiveDictionary() = default;
  // Not case-sensitive, holding `pairs` (Left as key, Right as value).
  explicit CaseSensitiveDictionary(std::initializer_list<Pair> pairs);
  CaseSensitiveDictionary(bool caseSensitive, std::initializer_list<Pair> pairs);
  CaseSensitiveDictionary(bool caseSensitive, const QList<Pair>& pairs);
  virtual ~CaseSensitiveDictionary() = default;

  bool CaseSensitive() const { return mCaseSensitive; }

  void Clear();
  void RemoveAll() { Clear(); }
  CaseSensitiveDictionary Clone() const;
  bool HasKey(const QVariant& key) const;
  CaseSensitiveDictionaryIterator Iterator() const { return CaseSensitiveDictionaryIterator(*this); }
  QVariant Key(qsizetype index) const;
  qsizetype KeyCount() const { return qsizetype(mEntries.size()); }
  QList<QVariant> Keys() const;
  QVariant Lookup(const QVariant& key, const QVariant& defaultValue) const;
  void Remove(const QVariant& key);
  QVariant Value(const QVariant& key) const;
  void SetValue(const QVariant& key, const QVariant& value);
  QList<QVariant> Values() const;
  // Same case sensitivity, same keys and equal values, in any order; false
  // for a missing other.
  bool EquivalentTo(const CaseSensitiveDictionary* other) const;

 protected:
  // The form under which a key is stored, and back. Keys are kept exactly as
  // given, so both return the key unchanged.
  virtual QVariant EncodeKey(const QVariant& key) const { return key; }
  virtual QVariant DecodeKey(const QVariant& key) const { return key; }

 private:
  void Store(const QVariant& key, const QVariant& value);
  qsizetype Find(const QVariant& key) const;
  QString StringIndexKey(const QString& key) const;
  void Reindex();

  bool mCaseSensitive = false;
  std::vector<DictionaryEntry> mEntries;
  // Entry index of every string key, under its comparison form.
  QHash<QString, qsizetype> mStringIndex;
};

}  // namespace DuvavozeZiz
