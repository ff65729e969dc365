#pragma once

// One named symbol found by a definition's symbol rules: a function, class,
// tag id... Offsets kept by a line count from the line's start; the editor's
// document-wide list counts from the start of the text.

#include <QString>

#include <memory>
#include <span>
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
  qsizetype Count() const { return mSymbols.empty() ? (mFirst ? 1 : 0) : static_cast<qsizetype>(mSymbols.size()); }
  bool IsEmpty() const { return Count() == 0; }
  // In the order of first appearance.
  std::span<const DocumentSymbolPtr> Symbols() const {
    if (mSymbols.empty())
      return mFirst ? std::span<const DocumentSymbolPtr>(&mFirst, 1) : std::span<const DocumentSymbolPtr>();
    return mSymbols;
  }

 private:
  // Symbols from this count on are found through the index.
  static constexpr size_t kIndexFrom = 16;
  // Where key (whose hash is `hash`) is in the index, or the empty slot it
  // would take.
  size_t Slot(const QString& key, quint32 hash) const;
  // Makes the index anew, with room for twice as many symbols.
  void Reindex();

  // A lone symbol, as most symbol lines have, is kept here with no list;
  // from the second on, all are in the list.
  DocumentSymbolPtr mFirst;
  std::vector<DocumentSymbolPtr> mSymbols;
  // Each name with its letter case folded, by index, from the second symbol
  // on (a lone symbol's key is folded when asked for); a name already folded
  // is its own key, which shares its text.
  std::vector<QString> mKeys;
  // From kIndexFrom symbols on: the keys' hashes, and an open-addressed
  // table of their indexes plus one (0: empty), never more than half full.
  // (Flat lists grown by doubling: a 10 MB one-line document can hold tens
  // of thousands of symbols, and a node apiece costs an allocation each.)
  std::vector<quint32> mHashes;
  std::vector<quint32> mSlots;
};

using SymbolDictionaryPtr = std::shared_ptr<SymbolDictionary>;

}  // namespace DerizeVizo
