#pragma once

// Lists and list items. Both hold the marker data that opened them; a list
// shares its object with its first item.
//
// Closing a list decides whether it is tight: it is loose when an item other
// than the last ends with a blank line, or when inside an item a child that
// ends with a blank line is followed by another child or by another item. The
// answer goes into ListData->IsTight and into IsChildOfTightList of every
// item (not deeper: the renderer passes it one level down).

#include "markdown/model/MKBlock.h"
#include "markdown/model/MKListData.h"

namespace DuvavozeZiz {

class MKAbstractList : public MKBlock {
 public:
  std::shared_ptr<MKListData> ListData;

 protected:
  MKAbstractList(MKBlockTypes kind, MKBlock* parent, qint64 start);
};

class MKListBlock : public MKAbstractList {
 public:
  MKListBlock(MKBlock* parent, qint64 start);
  // Raises MKException when ListData is missing.
  void Finalise(const TextLine* line) override;
};

class MKListItemBlock : public MKAbstractList {
 public:
  MKListItemBlock(MKBlock* parent, qint64 start);
};

}  // namespace DuvavozeZiz
