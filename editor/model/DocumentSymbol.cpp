#include "editor/model/DocumentSymbol.h"

#include "editor/model/Exceptions.h"

#include <QHashFunctions>

namespace DerizeVizo {

namespace {

// The key under which names equal without regard to case meet: each code
// point folded on its own, as a case-blind comparison of two names does.
QString Folded(const QString& name) {
  const qsizetype n = name.size();
  // Names are nearly always ASCII, whose folding is a lower-case letter: a
  // 10 MB one-line document can hold tens of thousands of them.
  const char16_t* p = reinterpret_cast<const char16_t*>(name.utf16());
  char16_t wide = 0;
  bool upper = false;
  for (qsizetype i = 0; i < n; ++i) {
    wide |= p[i];
    upper |= p[i] >= u'A' && p[i] <= u'Z';
  }
  // A name already in lower case is its own key: sharing it saves a string
  // for each symbol line of a big document.
  if (wide < 0x80 && !upper) return name;
  if (wide < 0x80) {
    QString key(n, Qt::Uninitialized);
    char16_t* k = reinterpret_cast<char16_t*>(key.data());
    for (qsizetype i = 0; i < n; ++i) k[i] = p[i] >= u'A' && p[i] <= u'Z' ? char16_t(p[i] + 32) : p[i];
    return key;
  }
  QString key;
  key.reserve(name.size());
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = name[i];
    if (c.isHighSurrogate() && i + 1 < n && name[i + 1].isLowSurrogate()) {
      const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, name[i + 1]));
      if (QChar::requiresSurrogates(folded)) {
        key += QChar(QChar::highSurrogate(folded));
        key += QChar(QChar::lowSurrogate(folded));
      } else {
        key += QChar(char16_t(folded));
      }
      ++i;
    } else {
      key += c.toCaseFolded();
    }
  }
  return key;
}

}  // namespace

size_t SymbolDictionary::Slot(const QString& key, quint32 hash) const {
  const size_t mask = mSlots.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const quint32 entry = mSlots[at];
    if (entry == 0) return at;
    const size_t index = entry - 1;
    if (mHashes[index] == hash && mKeys[index] == key) return at;
  }
}

void SymbolDictionary::Reindex() {
  size_t size = 64;
  while (size < mKeys.size() * 4) size *= 2;
  mSlots.assign(size, 0);
  if (mHashes.size() < mKeys.size()) {
    mHashes.reserve(mKeys.capacity());
    for (size_t i = mHashes.size(); i < mKeys.size(); ++i) mHashes.push_back(static_cast<quint32>(qHash(mKeys[i])));
  }
  const size_t mask = size - 1;
  for (size_t i = 0; i < mKeys.size(); ++i) {
    size_t at = mHashes[i] & mask;
    while (mSlots[at] != 0) at = (at + 1) & mask;
    mSlots[at] = static_cast<quint32>(i + 1);
  }
}

void SymbolDictionary::Insert(const DocumentSymbolPtr& symbol) {
  if (!mFirst && mSymbols.empty()) {
    // Most symbol lines have one symbol: its key is made only when a second
    // one comes, which saves the key and symbol lists for each of them.
    mFirst = symbol;
    return;
  }
  QString key = Folded(symbol->Name);
  if (mSymbols.empty()) {
    mKeys.push_back(Folded(mFirst->Name));
    mSymbols.push_back(std::move(mFirst));
    mFirst = nullptr;
  }
  if (mSymbols.size() < kIndexFrom) {
    for (size_t i = 0; i < mKeys.size(); ++i) {
      if (mKeys[i] == key) {
        mSymbols[i] = symbol;
        return;
      }
    }
    mKeys.push_back(std::move(key));
    mSymbols.push_back(symbol);
    if (mSymbols.size() == kIndexFrom) Reindex();
    return;
  }
  const quint32 hash = static_cast<quint32>(qHash(key));
  size_t at = Slot(key, hash);
  if (mSlots[at] != 0) {
    mSymbols[mSlots[at] - 1] = symbol;
    return;
  }
  if (mSymbols.size() >= UINT32_MAX - 1)
    throw RuntimeException(QStringLiteral("A line holds more symbols than it can index."));
  mSlots[at] = static_cast<quint32>(mSymbols.size() + 1);
  mSymbols.push_back(symbol);
  mKeys.push_back(std::move(key));
  mHashes.push_back(hash);
  if (mKeys.size() * 2 > mSlots.size()) Reindex();
}

DocumentSymbolPtr SymbolDictionary::Lookup(const QString& name) const {
  const QString key = Folded(name);
  if (mSymbols.empty()) return mFirst && Folded(mFirst->Name) == key ? mFirst : nullptr;
  if (mSymbols.size() < kIndexFrom) {
    for (size_t i = 0; i < mKeys.size(); ++i)
      if (mKeys[i] == key) return mSymbols[i];
    return nullptr;
  }
  const quint32 entry = mSlots[Slot(key, static_cast<quint32>(qHash(key)))];
  return entry == 0 ? nullptr : mSymbols[entry - 1];
}

}  // namespace DerizeVizo
