#include "editor/model/DocumentSymbol.h"

namespace DerizeVizo {

void SymbolDictionary::Insert(const DocumentSymbolPtr& symbol) {
  for (auto& existing : mSymbols) {
    if (existing->Name.compare(symbol->Name, Qt::CaseInsensitive) == 0) {
      existing = symbol;
      return;
    }
  }
  mSymbols.push_back(symbol);
}

DocumentSymbolPtr SymbolDictionary::Lookup(const QString& name) const {
  for (const auto& s : mSymbols)
    if (s->Name.compare(name, Qt::CaseInsensitive) == 0) return s;
  return nullptr;
}

}  // namespace DerizeVizo
