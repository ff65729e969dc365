#pragma once

// The records a definition builds from its `blocks` table. A block rule is a
// start pattern and an end pattern, each tried only in one state (a text; the
// empty text at the top of a document), each able to move the state on.
// An end rule carries the very start-pattern object of its block, so the
// editor pairs closing lines with opening lines by identity.

#include "editor/model/RegEx.h"

#include <QString>

namespace DerizeVizo {

struct BlockState {
  BlockState(bool changeState, const QString& newState) : ChangeState(changeState), NewState(newState) {}
  bool ChangeState;
  QString NewState;
};

struct BlockStartData {
  BlockStartData(qint64 indent, const BlockState& state) : Indent(indent), State(state) {}
  qint64 Indent;
  BlockState State;
};

struct BlockEndData {
  BlockEndData(const RegExPtr& blockStartRegex, const BlockState& state)
      : BlockStartRegex(blockStartRegex), State(state) {}
  RegExPtr BlockStartRegex;
  BlockState State;
};

struct BlockStartDefinition {
  BlockStartDefinition(const RegExPtr& scanner, const BlockStartData& data, const QString& name)
      : Scanner(scanner), Data(data), Name(name) {}
  RegExPtr Scanner;
  BlockStartData Data;
  QString Name;
};

struct BlockEndDefinition {
  BlockEndDefinition(const RegExPtr& scanner, const BlockEndData& data, const QString& name)
      : Scanner(scanner), Data(data), Name(name) {}
  RegExPtr Scanner;
  BlockEndData Data;
  QString Name;
};

// One document-symbol rule of a definition's `symbols` table.
class SymbolsDefinition {
 public:
  QString EntryRegex;
  QString LTrim;
  QString RTrim;
  QString Type;
};

}  // namespace DerizeVizo
