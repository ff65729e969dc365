#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// One token of SQL text. The tokenizer fills Kind, Text and SpaceBefore; the
// phrase merger fills Upper and the two flags of word tokens. Tokens are
// shared between the tokenizer's list, the merged list and the printer's
// memory of the last token, so a change made through one holder shows in all.
struct SqlToken {
  enum Kinds : qint64 {
    Word = 0,
    String = 1,
    QuotedName = 2,
    Number = 3,
    Operator = 4,
    OpenParen = 5,
    CloseParen = 6,
    Comma = 7,
    Semicolon = 8,
    Period = 9,
    LineComment = 10,
    BlockComment = 11,
    Parameter = 12,
  };

  bool IsFunction = false;
  bool IsKeyword = false;
  qint64 Kind = Word;
  bool SpaceBefore = false;
  QString Text;
  QString Upper;
};

using SqlTokenPtr = std::shared_ptr<SqlToken>;
