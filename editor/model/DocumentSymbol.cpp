#include "editor/model/DocumentSymbol.h"

namespace DerizeVizo {

namespace {

// The key under which names equal without regard to case meet: each code
// point folded on its own, as a case-blind comparison of two names does.
QString Folded(const QString& name) {
  QString key;
  key.reserve(name.size());
  const qsizetype n = name.size();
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

void SymbolDictionary::Insert(const DocumentSymbolPtr& symbol) {
  QString key = Folded(symbol->Name);
  if (mSymbols.size() < kIndexFrom) {
    for (size_t i = 0; i < mKeys.size(); ++i) {
      if (mKeys[i] == key) {
        mSymbols[i] = symbol;
        return;
      }
    }
    mKeys.push_back(std::move(key));
    mSymbols.push_back(symbol);
    if (mSymbols.size() == kIndexFrom) {
      for (size_t i = 0; i < mKeys.size(); ++i) mIndex.insert(std::move(mKeys[i]), i);
      mKeys = {};
    }
    return;
  }
  const auto found = mIndex.constFind(key);
  if (found != mIndex.constEnd()) {
    mSymbols[*found] = symbol;
    return;
  }
  mIndex.insert(std::move(key), mSymbols.size());
  mSymbols.push_back(symbol);
}

DocumentSymbolPtr SymbolDictionary::Lookup(const QString& name) const {
  const QString key = Folded(name);
  if (mSymbols.size() < kIndexFrom) {
    for (size_t i = 0; i < mKeys.size(); ++i)
      if (mKeys[i] == key) return mSymbols[i];
    return nullptr;
  }
  const auto found = mIndex.constFind(key);
  return found == mIndex.constEnd() ? nullptr : mSymbols[*found];
}

}  // namespace DerizeVizo
