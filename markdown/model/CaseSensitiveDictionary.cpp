/*
 * Keeps entries in a vector in first-stored order and, beside it, a hash from each string key's
 * comparison form to its entry position. Find is the one place where keys are matched, and reads,
 * writes and removals by key go through it; Store and Reindex keep the hash in step with the
 * vector. The iterator copies the keys when made and asks its dictionary for each value.
 */
#include "markdown/model/CaseSensitiveDictionary.h"

#include "markdown/model/MKException.h"

namespace DuvavozeZiz {

namespace {

// Only an exact QString counts; a QByteArray key, for one, takes the linear search in Find.
bool IsString(const QVariant& key) { return key.metaType().id() == QMetaType::QString; }

MKException KeyNotFound(const QVariant& key) {
  return MKException(QStringLiteral("The key \"%1\" is not in the dictionary.").arg(key.toString()));
}

}  // namespace

CaseSensitiveDictionaryIterator::CaseSensitiveDictionaryIterator(const CaseSensitiveDictionary& owner)
    : mKeys(owner.Keys()), mOwner(&owner) {
  mKeysLastIndex = mKeys.size() - 1;
}

DictionaryEntry CaseSensitiveDictionaryIterator::Value() {
  ++mCurrent;
  // mCurrent is already one past the entry being read: with two keys the calls read indexes 0 and
  // 1, and a third finds 2 > 1 and throws.
  if (mCurrent - 1 > mKeysLastIndex) {
    throw MKException(QStringLiteral("The dictionary iterator has no entry left."));
  }
  const QVariant& key = mKeys[mCurrent - 1];
  // A key removed since the iterator was made raises MKException here.
  return DictionaryEntry{key, mOwner->Value(key)};
}

CaseSensitiveDictionary::CaseSensitiveDictionary(std::initializer_list<Pair> pairs) {
  // Among repeated keys the first keeps its place and spelling and the last gives the value.
  for (const Pair& pair : pairs) Store(pair.Left, pair.Right);
}

CaseSensitiveDictionary::CaseSensitiveDictionary(bool caseSensitive, std::initializer_list<Pair> pairs)
    : mCaseSensitive(caseSensitive) {
  for (const Pair& pair : pairs) Store(pair.Left, pair.Right);
}

CaseSensitiveDictionary::CaseSensitiveDictionary(bool caseSensitive, const QList<Pair>& pairs)
    : mCaseSensitive(caseSensitive) {
  for (const Pair& pair : pairs) Store(pair.Left, pair.Right);
}

QString CaseSensitiveDictionary::StringIndexKey(const QString& key) const {
  return mCaseSensitive ? key : key.toCaseFolded();
}

qsizetype CaseSensitiveDictionary::Find(const QVariant& key) const {
  const QVariant stored = EncodeKey(key);
  if (IsString(stored)) {
    return mStringIndex.value(StringIndexKey(stored.toString()), -1);
  }
  // String entries are skipped, so the number 1 and the string "1" stay separate keys.
  for (size_t i = 0; i < mEntries.size(); ++i) {
    if (!IsString(mEntries[i].Key) && mEntries[i].Key == stored) return qsizetype(i);
  }
  return -1;
}

void CaseSensitiveDictionary::Store(const QVariant& key, const QVariant& value) {
  const qsizetype index = Find(key);
  if (index >= 0) {
    // Only the value changes: without case sensitivity, storing "Amp" and then "AMP" leaves one
    // entry, still spelled "Amp".
    mEntries[size_t(index)].Value = value;
    return;
  }
  const QVariant stored = EncodeKey(key);
  // The size before push_back is the new entry's position, so the index is filled first.
  if (IsString(stored)) mStringIndex.insert(StringIndexKey(stored.toString()), qsizetype(mEntries.size()));
  mEntries.push_back(DictionaryEntry{stored, value});
}

void CaseSensitiveDictionary::Reindex() {
  mStringIndex.clear();
  for (size_t i = 0; i < mEntries.size(); ++i) {
    if (IsString(mEntries[i].Key)) mStringIndex.insert(StringIndexKey(mEntries[i].Key.toString()), qsizetype(i));
  }
}

void CaseSensitiveDictionary::Clear() {
  mEntries.clear();
  mStringIndex.clear();
}

CaseSensitiveDictionary CaseSensitiveDictionary::Clone() const {
  CaseSensitiveDictionary copy(mCaseSensitive, {});
  CaseSensitiveDictionaryIterator entries = Iterator();
  while (entries.MoveNext()) {
    const DictionaryEntry entry = entries.Value();
    copy.SetValue(entry.Key, entry.Value);
  }
  return copy;
}

bool CaseSensitiveDictionary::HasKey(const QVariant& key) const { return Find(key) >= 0; }

QVariant CaseSensitiveDictionary::Key(qsizetype index) const {
  if (index < 0 || index >= KeyCount()) {
    throw MKException(
        QStringLiteral("Key index %1 is out of bounds for a dictionary of %2 keys.").arg(index).arg(KeyCount()));
  }
  return DecodeKey(mEntries[size_t(index)].Key);
}

QList<QVariant> CaseSensitiveDictionary::Keys() const {
  QList<QVariant> keys;
  keys.reserve(KeyCount());
  for (const DictionaryEntry& entry : mEntries) keys.append(DecodeKey(entry.Key));
  return keys;
}

QVariant CaseSensitiveDictionary::Lookup(const QVariant& key, const QVariant& defaultValue) const {
  const qsizetype index = Find(key);
  return index < 0 ? defaultValue : mEntries[size_t(index)].Value;
}

void CaseSensitiveDictionary::Remove(const QVariant& key) {
  const qsizetype index = Find(key);
  if (index < 0) throw KeyNotFound(key);
  mEntries.erase(mEntries.begin() + index);
  // Erasing moves the later entries down by one, so their indexed positions are stale: after
  // removing entry 1, the old entry 2 is at 1.
  Reindex();
}

QVariant CaseSensitiveDictionary::Value(const QVariant& key) const {
  const qsizetype index = Find(key);
  if (index < 0) throw KeyNotFound(key);
  return mEntries[size_t(index)].Value;
}

void CaseSensitiveDictionary::SetValue(const QVariant& key, const QVariant& value) { Store(key, value); }

QList<QVariant> CaseSensitiveDictionary::Values() const {
  QList<QVariant> values;
  values.reserve(KeyCount());
  for (const DictionaryEntry& entry : mEntries) values.append(entry.Value);
  return values;
}

bool CaseSensitiveDictionary::EquivalentTo(const CaseSensitiveDictionary* other) const {
  if (!other || other->KeyCount() != KeyCount() || other->CaseSensitive() != CaseSensitive()) return false;
  // Keys are unique within a dictionary and the counts match, so finding each of ours in the other
  // is enough. HasKey comes first because Value throws on a missing key.
  for (const DictionaryEntry& entry : mEntries) {
    const QVariant key = DecodeKey(entry.Key);
    if (!other->HasKey(key) || other->Value(key) != entry.Value) return false;
  }
  return true;
}

}  // namespace DuvavozeZiz
