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

  // What Format gives: the written text, and the root's kind and number of
  // children for a summary.
  struct Formatted {
    QByteArray text;
    JSONNode::Kinds rootKind = JSONNode::Kinds::Null;
    qint64 rootCount = 0;
  };
  // Reads the text exactly as Parse does (same faults, same positions) and
  // writes it as ToJSON(indent, false, escapeAllControls) on the parsed root
  // would, in the same pass, without building the tree: for a caller that
  // only wants the text written back in source order.
  Formatted Format(const QByteArray& utf8, std::string_view indent, bool escapeAllControls = false);

  // Reads the text exactly as Parse does (same faults, same positions) and
  // keeps nothing: for a caller that only asks whether it is JSON.
  void Check(const QByteArray& utf8);

  static constexpr int MaxDepth = 500;

 private:
  struct Document;
  struct TreeSink;
  struct WriteSink;
  struct CheckSink;

  int Peek() const { return mPos < mLen ? static_cast<unsigned char>(mData[mPos]) : -1; }
  void Expect(char byte, const char* message);
  bool MatchLiteral(std::string_view word);
  static bool IsDigit(int c) { return c >= '0' && c <= '9'; }
  static bool IsHexDigit(int c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
  void CheckUTF8();
  void SkipWhitespace();
  void SkipBlanksAndComments();
  // Starts a parse of these bytes: position past a byte-order mark, UTF-8
  // checked, and something other than blank space ahead.
  void Begin(const QByteArray& utf8);
  // The grammar, reporting what it reads to a sink: the tree builder or
  // the writer. Each Parse* hands its value to the sink with `into`.
  template <typename Sink>
  void ParseRoot(Sink& sink, typename Sink::Value& root);
  template <typename Sink>
  void ParseValue(int depth, Sink& sink, typename Sink::Value& into);
  template <typename Sink>
  void ParseObject(int depth, Sink& sink, typename Sink::Value& into);
  template <typename Sink>
  void ParseArray(int depth, Sink& sink, typename Sink::Value& into);
  std::string_view ParseStringRaw();
  std::string_view ParseNumber();
  [[noreturn]] void Fail(const QString& message);
  [[noreturn]] void Fail(const char* message) { Fail(QString::fromUtf8(message)); }

  std::string_view Slice(qint64 start) const { return {mData + start, static_cast<size_t>(mPos - start)}; }
  static void SetScalar(JSONNode& node, JSONNode::Kinds kind, std::string_view raw);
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
