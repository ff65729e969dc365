#pragma once

// One value of a parsed JSON document. The parser makes every node; after
// JSONParser::Parse returns, a tree is only read.
//
// Raw texts and keys are slices of the parsed UTF-8 bytes, exactly as written
// in the source (escapes undecoded, numbers unconverted). Nodes and slices
// live in memory owned by the document, which the root's shared pointer
// keeps alive: hold the root (JSONNodePtr) as long as any node, key or raw
// slice of its tree is used.
//
// Children and keys are parallel and in source order; duplicate keys are all
// kept. Only objects and arrays have children; an array's keys are empty.

#include "base/Utf8Text.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <string_view>

class JSONNode;
using JSONNodePtr = std::shared_ptr<const JSONNode>;

class JSONNode {
 public:
  // The values are fixed: other tools test kinds by number.
  enum class Kinds : int { Object = 0, Array = 1, String = 2, Number = 3, Boolean = 4, Null = 5 };

  // A node made outside the parser: kind Null, empty Raw, no children.
  JSONNode() = default;

  Kinds Kind() const { return mKind; }
  // Scalars: the source text (a string's bytes between its quotes). Empty
  // for objects and arrays.
  std::string_view Raw() const;
  QString RawText() const { return ToText(Raw()); }

  qint64 Count() const { return mCount; }
  bool IsContainer() const { return mKind == Kinds::Object || mKind == Kinds::Array; }
  // Throws std::out_of_range outside 0 to Count() - 1.
  const JSONNode& ChildAt(qint64 index) const;
  // The raw key (between its quotes, escapes as written); empty for an
  // array element. Throws std::out_of_range outside 0 to Count() - 1.
  std::string_view ChildKeyAt(qint64 index) const;
  QString ChildKeyTextAt(qint64 index) const { return ToText(ChildKeyAt(index)); }
  // The first member whose raw key equals `key` byte for byte; nullptr for a
  // missing key and for every kind but Object.
  const JSONNode* ChildByKey(std::string_view key) const;

  // A string's text with its escapes decoded (unpaired surrogates become
  // U+FFFD); Raw for every other kind.
  QString DecodedString() const;
  // "object", "array", "string", "number", "boolean" or "null".
  QString KindName() const { return KindName(mKind); }
  static QString KindName(Kinds kind);
  // One line for a tree's value column: "{3 keys}", "[1,234 items]", a
  // string's raw text quoted (cut at 200 characters), or Raw.
  QString ValueSummary() const;

  // The node and everything below it as JSON, written back from the source
  // texts. An empty indent gives the minified form; any other indent is the
  // unit written once per level. With sortKeys every object's members are
  // written in ascending order of their raw keys (array order is kept).
  // Only raw LF, CR and TAB in strings and keys are escaped; with
  // escapeAllControls every other raw control character is escaped as well
  // (\u00XX), so that text read leniently is written as strict JSON.
  QByteArray ToJSON(std::string_view indent, bool sortKeys, bool escapeAllControls = false) const;

  // Keeps a U+FEFF that begins the text (QString::fromUtf8 would drop it).
  static QString ToText(std::string_view utf8) { return Utf8Text::Decode(utf8); }

 private:
  friend class JSONParser;
  struct Writer;

  Kinds mKind = Kinds::Null;
  quint32 mCount = 0;
  // Scalars use mRawData/mRawSize; containers point at their children (and,
  // for objects, their keys), each an array of mCount entries.
  union {
    struct {
      const char* mRawData;
      size_t mRawSize;
    } mScalar = {nullptr, 0};
    struct {
      const JSONNode* mChildren;
      const std::string_view* mKeys;  // nullptr for arrays
    } mContainer;
  };
};
