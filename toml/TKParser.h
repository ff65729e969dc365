#pragma once

// The TOML reader's working parts, private to the toml library.
// One TKParser reads one text, scanning its UTF-8 bytes (line ends made LF,
// one LF appended as a sentinel) with a moving byte position.

#include "toml/TKValue.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <vector>

namespace TOMLDeck {

const QRegularExpression& RxDateTimeString();
const QRegularExpression& RxLocalDateString();
const QRegularExpression& RxTimeString();
TKDateTime RegExMatchToDateTime(const QRegularExpressionMatch& match);
TKLocalTime RegExMatchToLocalTime(const QRegularExpressionMatch& match);

class TKParser {
 public:
  TKDictionaryPtr Parse(const QByteArray& utf8);

 private:
  using Pos = qint64;

  // Document level.
  void ParseNextRow(Pos& pos);
  QStringList ParseKeys(Pos& pos);
  void ParseKeyAndValueIntoDictionary(Pos& pos, const TKDictionaryPtr& target, bool isInline);
  static bool IsDictionaryArray(const TKArray& array);
  QString GetChunk(Pos first, Pos last) const;
  void SkipWhitespace(Pos& pos) const;
  void SkipToNextRow(Pos& pos);

  // Values.
  TKValue ParseValue(Pos& pos);
  bool MaybeParseArray(Pos& pos, TKValue& value);
  bool MaybeParseTable(Pos& pos, TKValue& value);
  bool MaybeParseNumber(Pos& pos, TKValue& value);
  bool MaybeParseBoolean(Pos& pos, TKValue& value);
  bool MaybeParseString(Pos& pos, TKValue& value);
  bool MaybeParseDateTime(Pos& pos, TKValue& value);
  // Moves past a string's opening quote, or its three quotes and a line end
  // right after them; whether the string is multi-line.
  bool OpenString(Pos& pos);
  // Whether the quote at `pos`, the `quotes`-th in a row, closes the string
  // (its content then ends one quote, or three, before `pos`). A multi-line
  // string closes at the last of three to five quotes: one or two quotes
  // right before the closing three are content.
  bool ClosesString(Pos pos, int quotes, bool multi) const;
  // The byte at `pos` in a string's content: a line end goes on to the next
  // row of a multi-line string (true) and is an early end of data in a
  // one-line string; any other control character is illegal.
  bool SkipLineEndInString(Pos& pos, bool multi);
  QString ParseBasicString(Pos& pos);
  QString ParseLiteralString(Pos& pos);
  QString InterpretEscaped(Pos& pos);
  qint64 ParseDigits(Pos& pos, int base);
  bool MaybeParseComment(Pos& pos);
  void MaybeRaiseIllegalCharacterException(Pos& pos);
  void MaybeRaiseUnexpectedEOLException(Pos& pos);
  void MaybeRaiseUnexpectedCharException(Pos& pos, char expected);
  void MaybeRaiseInvalidUnderscoreException(Pos index);

  // Messages.
  [[noreturn]] void RaiseException(const QString& message) const;
  [[noreturn]] void RaiseDuplicateKeyException(const QString& key, qint64 row) const;
  [[noreturn]] void RaiseIllegalCharacterException(Pos index) const;
  [[noreturn]] void RaiseIllegalKeyException(qint64 row) const;
  [[noreturn]] void RaiseUnexpectedCharException(Pos pos, char expected) const;
  [[noreturn]] void RaiseUnexpectedEndOfDataException() const;
  [[noreturn]] void RaiseInvalidUnderscoreException() const;

  char At(Pos i) const { return mData[i]; }

  TKDictionaryPtr BaseDictionary;
  TKDictionaryPtr CurrentDictionary;
  std::vector<const TKDictionary*> DotDefinedDictionaries;
  std::vector<const TKArray*> InlineArrays;
  std::vector<const TKDictionary*> SectionDefinedDictionaries;
  qint64 RowNumber = 1;
  Pos RowStartByteIndex = 0;
  QByteArray TOMLMemoryBlock;
  const char* mData = nullptr;
  Pos mLast = -1;
};

}  // namespace TOMLDeck
