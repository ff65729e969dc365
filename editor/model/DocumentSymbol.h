#pragma once

// One named symbol found by a definition's symbol rules: a function, class,
// tag id... Offsets kept by a line count from the line's start; the editor's
// document-wide list counts from the start of the text.

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace DerizeVizo {

class DocumentSymbol {
 public:
  DocumentSymbol(const QString& name, qint64 offset, const QString& type) : Name(name), Offset(offset), Type(type) {}

  QString Name;
  qint64 Offset = 0;
  QString Type;
};

using DocumentSymbolPtr = std::shared_ptr<DocumentSymbol>;

}  // namespace DerizeVizo

namespace DerizeVizo {

// The symbols of one line by name; names compare without regard to letter
// case, and a later symbol of an equal name replaces the earlier one in its
// place. Inserting and looking up cost the same however many symbols the
// line has (a 10 MB one-line document can have tens of thousands); a line of
// a few symbols, as most are, keeps no index and compares its few names.
class SymbolDictionary {
 public:
  void Insert(const DocumentSymbolPtr& symbol);
  DocumentSymbolPtr Lookup(const QString& name) const;
  qsizetype Count() const { return static_cast<qsizetype>(mSymbols.size()); }
  bool IsEmpty() const { return mSymbols.empty(); }
  const std::vector<DocumentSymbolPtr>& Symbols() const { return mSymbols; }

 private:
  // Symbols from this count on are found through the index.
  static constexpr size_t kIndexFrom = 16;
  std::vector<DocumentSymbolPtr> mSymbols;
  // Each name with its letter case folded, by index, from the second symbol
  // on while there are fewer than kIndexFrom symbols (a lone symbol's key is
  // folded when asked for).
  std::vector<QString> mKeys;
  // From then on, each folded name to its symbol's index.
  QHash<QString, size_t> mIndex;
};

using SymbolDictionaryPtr = std::shared_ptr<SymbolDictionary>;

}  // namespace DerizeVizo
