#pragma once

// The program's JSON reader: strict RFC 8259 by default; Lenient adds
// comments, trailing commas and raw control characters in strings, nothing
// else. It validates without decoding: strings, keys and numbers stay slices
// of the input bytes (see JSONNode). The whole input is checked for UTF-8
// before the grammar, so a UTF-8 fault is reported wherever it lies. The
// first fault raises JSONParseException with its byte position; no partial
// tree is ever returned. Containers nest at most 500 levels below the root.
//
// One parser reads one text at a time; the tree it returns owns its bytes
// and outlives the parser.

#include "json/JSONNode.h"
#include "json/JSONParseException.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

class JSONParser {
 public:
  bool Lenient = false;

  JSONNodePtr Parse(const QString& text);
  // The bytes are taken as they are (no copy); they may be malformed UTF-8.
  JSONNodePtr Parse(const QByteArray& utf8);

  static constexpr int MaxDepth = 500;

 private:
  struct Document;

  int Peek() const { return mPos < mLen ? static_cast<unsigned char>(mData[mPos]) : -1; }
  void Expect(char byte, const char* message);
  bool MatchLiteral(std::string_view word);
  static bool IsDigit(int c) { return c >= '0' && c <= '9'; }
  static bool IsHexDigit(int c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
  void CheckUTF8();
  void SkipWhitespace();
  void SkipBlanksAndComments();
  // Each Parse* leaves its node in `into`.
  void ParseValue(int depth, JSONNode& into);
  void ParseObject(int depth, JSONNode& into);
  void ParseArray(int depth, JSONNode& into);
  std::string_view ParseStringRaw();
  void ParseNumber(JSONNode& into);
  [[noreturn]] void Fail(const QString& message);
  [[noreturn]] void Fail(const char* message) { Fail(QString::fromUtf8(message)); }

  void SetScalar(JSONNode& node, JSONNode::Kinds kind, qint64 start);
  // Moves the children gathered since `mark` into the document's memory.
  void TakeChildren(JSONNode& node, size_t mark, bool withKeys);

  std::shared_ptr<Document> mDocument;
  QByteArray mBuffer;
  const char* mData = nullptr;
  qint64 mLen = 0;
  qint64 mPos = 0;
  // Children of the containers still open, innermost last.
  std::vector<JSONNode> mPending;
  std::vector<std::string_view> mPendingKeys;
};
