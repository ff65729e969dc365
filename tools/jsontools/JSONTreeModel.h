#pragma once

// The JSON Viewer's rows: a flat list in display order with a depth per row,
// three columns (Key, Value, Type). Rows are made lazily: expanding a row
// inserts its children directly below it (at most 5,000, then one row
// saying how many more are not shown); collapsing removes every deeper row
// below it. Rows point into the document, which the model keeps alive.
//
// Expand All and Collapse All rebuild the list in one pass, so they stay
// linear in the number of rows; selections on rows that remain stay put.

#include "json/JSONNode.h"
#include "tools/jsontools/JSONRowInfo.h"

#include <QAbstractTableModel>

#include <vector>

class JSONTreeModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr qint64 kMaxChildRows = 5000;
  static constexpr qint64 kMaxExpandAllRows = 20000;
  // data() with this role gives the kind of the row's node as an int
  // (JSONNode::Kinds), or an invalid value for the row of children not shown.
  static constexpr int KindRole = Qt::UserRole + 1;

  explicit JSONTreeModel(QObject* parent = nullptr);

  // Removes every row; with a document, adds the root row "(root)", "$"
  // (not expanded).
  void Load(JSONNodePtr root);
  const JSONNodePtr& Root() const { return mRoot; }

  qint64 Count() const { return static_cast<qint64>(mRows.size()); }
  int Depth(qint64 row) const { return mRows[static_cast<size_t>(row)].depth; }
  bool IsExpandable(qint64 row) const { return mRows[static_cast<size_t>(row)].expandable; }
  bool IsExpanded(qint64 row) const { return mRows[static_cast<size_t>(row)].expanded; }
  // The row's tag; nullptr for the row of children not shown.
  const JSONRowInfo* Info(qint64 row) const;
  QString KeyText(qint64 row) const { return mRows[static_cast<size_t>(row)].key; }

  // Expanding adds the children unless they are there already; collapsing
  // removes the descendants. Only expandable rows change.
  void SetExpanded(qint64 row, bool expanded);
  // Expands every row in display order until the list holds 20,000 rows or
  // more; whether it stopped at that limit.
  bool ExpandAll();
  // Collapses every row but the root, which keeps its state.
  void CollapseAll();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  struct Row {
    JSONRowInfo info;  // info.Node is null for the row of children not shown
    QString key;
    int depth = 0;
    bool expandable = false;
    bool expanded = false;
  };

  static Row NodeRow(const JSONNode& node, const QString& key, const QString& path, int depth);
  // The rows of a node's children (with the "more not shown" row).
  static std::vector<Row> ChildRows(const Row& parent);
  // Replaces the rows; `oldToNew` maps each old row to its new index or -1.
  void ReplaceRows(std::vector<Row> rows, const std::vector<qint64>& oldToNew);

  JSONNodePtr mRoot;
  std::vector<Row> mRows;
};
