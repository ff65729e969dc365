/*
 * Keeps the visible part of a JSON document as one flat vector, in which a row's descendants are
 * the run of deeper rows right behind it. Expanding or collapsing one row inserts or erases that
 * run, while the bulk operations build a new vector and hand it to ReplaceRows. Attached views
 * learn of each change through Qt's reset, insert, remove or layout signals, which must enclose
 * the change to the vector. Rows hold raw node pointers that stay valid only while mRoot holds the
 * document.
 */
#include "tools/jsontools/JSONTreeModel.h"

#include "base/NumberFormat.h"
#include "tools/jsontools/JSONPaths.h"

JSONTreeModel::JSONTreeModel(QObject* parent) : QAbstractTableModel(parent) {}

void JSONTreeModel::Load(JSONNodePtr root) {
  beginResetModel();
  // The rows go first, since replacing mRoot may free the nodes they point to.
  mRows.clear();
  mRoot = std::move(root);
  if (mRoot) mRows.push_back(NodeRow(*mRoot, QStringLiteral("(root)"), QStringLiteral("$"), 0));
  endResetModel();
}

const JSONRowInfo* JSONTreeModel::Info(qint64 row) const {
  const Row& r = mRows[static_cast<size_t>(row)];
  return r.info.Node ? &r.info : nullptr;
}

JSONTreeModel::Row JSONTreeModel::NodeRow(const JSONNode& node, const QString& key, const QString& path, int depth) {
  Row row;
  row.info = {&node, path};
  row.key = key;
  row.depth = depth;
  // An empty object or array has nothing to show below it, so it is not expandable and SetExpanded
  // ignores it.
  row.expandable = node.IsContainer() && node.Count() > 0;
  return row;
}

std::vector<JSONTreeModel::Row> JSONTreeModel::ChildRows(const Row& parent) {
  const JSONNode& node = *parent.info.Node;
  const bool object = node.Kind() == JSONNode::Kinds::Object;
  const qint64 n = qMin(node.Count(), kMaxChildRows);
  std::vector<Row> rows;
  rows.reserve(static_cast<size_t>(n) + 1);
  for (qint64 i = 0; i < n; ++i) {
    const QString key = node.ChildKeyTextAt(i);
    const QString keyText = object ? key : u'[' + QString::number(i) + u']';
    rows.push_back(
        NodeRow(node.ChildAt(i), keyText, JSONPaths::ChildPath(parent.info.Path, key, !object, i), parent.depth + 1));
  }
  // An array of 12,345 elements gives 5,000 rows and then "… 7,345 more not shown". That last row
  // keeps a null node and stays unexpandable, so it never comes back here as a parent.
  if (n < node.Count()) {
    Row more;
    more.key = QStringLiteral("\u2026 ") + NumberFormat::Format(node.Count() - n, QStringLiteral("#,0")) +
               QStringLiteral(" more not shown");
    more.depth = parent.depth + 1;
    rows.push_back(std::move(more));
  }
  return rows;
}

void JSONTreeModel::SetExpanded(qint64 row, bool expanded) {
  if (row < 0 || row >= Count()) return;
  Row& r = mRows[static_cast<size_t>(row)];
  if (!r.expandable || r.expanded == expanded) return;
  r.expanded = expanded;
  const int depth = r.depth;
  if (expanded) {
    if (row + 1 < Count() && mRows[static_cast<size_t>(row + 1)].depth > depth) return;
    // Built before the insert, which may reallocate mRows and leave r dangling.
    std::vector<Row> children = ChildRows(r);
    // Qt takes the first and last new row, both inclusive: three children of row 2 are announced
    // as rows 3 to 5.
    beginInsertRows({}, static_cast<int>(row + 1), static_cast<int>(row + qint64(children.size())));
    mRows.insert(mRows.begin() + row + 1, std::make_move_iterator(children.begin()),
                 std::make_move_iterator(children.end()));
    endInsertRows();
  } else {
    // The run ends at the first row that is not deeper. With depths 1, 2, 3, 2, 1, collapsing row
    // 0 removes rows 1 to 3, grandchildren included.
    qint64 end = row + 1;
    while (end < Count() && mRows[static_cast<size_t>(end)].depth > depth) ++end;
    if (end == row + 1) return;
    beginRemoveRows({}, static_cast<int>(row + 1), static_cast<int>(end - 1));
    mRows.erase(mRows.begin() + row + 1, mRows.begin() + end);
    endRemoveRows();
  }
  const QModelIndex cell = index(static_cast<int>(row), 0);
  emit dataChanged(cell, cell);
}

bool JSONTreeModel::ExpandAll() {
  // One pass in display order: each row that is expandable and collapsed
  // gets its children right behind it, and the walk goes on into them, until
  // the list would hold the limit. The rest is copied as it stands.
  std::vector<Row> out;
  std::vector<qint64> oldToNew(mRows.size(), -1);
  // Pending rows, last to be visited first: old rows by index, new child
  // rows by value.
  struct Pending {
    qint64 old = -1;
    Row row;
  };
  std::vector<Pending> stack;
  for (qint64 i = Count() - 1; i >= 0; --i) stack.push_back({i, {}});
  // Counts the rows written and those still pending, so it is the length the finished list will
  // have. It is tested before a row is expanded, so the last expansion can overshoot: from 19,999
  // rows, one with 5,001 child rows leads to 25,000.
  qint64 total = Count();
  while (!stack.empty()) {
    Pending p = std::move(stack.back());
    stack.pop_back();
    // Old rows are copied, not moved, because mRows must stay intact until ReplaceRows has
    // announced the change.
    Row row = p.old >= 0 ? mRows[static_cast<size_t>(p.old)] : std::move(p.row);
    if (p.old >= 0) oldToNew[static_cast<size_t>(p.old)] = static_cast<qint64>(out.size());
    if (total < kMaxExpandAllRows && row.expandable && !row.expanded) {
      row.expanded = true;
      // A collapsed row never has child rows below it: collapsing removes them.
      std::vector<Row> children = ChildRows(row);
      total += static_cast<qint64>(children.size());
      // Pushed in reverse, so that the first child is popped next and display order is kept.
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({-1, std::move(*it)});
    }
    out.push_back(std::move(row));
  }
  ReplaceRows(std::move(out), oldToNew);
  return Count() >= kMaxExpandAllRows;
}

void JSONTreeModel::CollapseAll() {
  std::vector<Row> out;
  std::vector<qint64> oldToNew(mRows.size(), -1);
  for (size_t i = 0; i < mRows.size(); ++i) {
    Row row = mRows[i];
    // Rows of depth 1 are there only if the root is expanded, so keeping them fits the root's
    // unchanged state.
    if (i > 0 && row.depth > 1) continue;
    if (i > 0) row.expanded = false;
    oldToNew[i] = static_cast<qint64>(out.size());
    out.push_back(std::move(row));
  }
  ReplaceRows(std::move(out), oldToNew);
}

void JSONTreeModel::ReplaceRows(std::vector<Row> rows, const std::vector<qint64>& oldToNew) {
  emit layoutAboutToBeChanged();
  // Read after the signal, because listeners such as QItemSelectionModel save their state as
  // persistent indexes in response to it.
  const QModelIndexList persistent = persistentIndexList();
  QModelIndexList moved;
  moved.reserve(persistent.size());
  for (const QModelIndex& old : persistent) {
    const qint64 to = old.row() < static_cast<int>(oldToNew.size()) ? oldToNew[static_cast<size_t>(old.row())] : -1;
    // A row that is gone gets an invalid index, which drops it from the selection.
    moved.append(to < 0 ? QModelIndex() : createIndex(static_cast<int>(to), old.column()));
  }
  mRows = std::move(rows);
  changePersistentIndexList(persistent, moved);
  emit layoutChanged();
}

int JSONTreeModel::rowCount(const QModelIndex& parent) const {
  // Rows have no children as far as Qt is concerned; nesting exists only in each row's depth.
  return parent.isValid() ? 0 : static_cast<int>(mRows.size());
}

int JSONTreeModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant JSONTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(mRows.size())) return {};
  const Row& row = mRows[static_cast<size_t>(index.row())];
  if (role == KindRole) return row.info.Node ? QVariant(static_cast<int>(row.info.Node->Kind())) : QVariant();
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return row.key;
    case 1:
      return row.info.Node ? row.info.Node->ValueSummary() : QString();
    default:
      return row.info.Node ? row.info.Node->KindName() : QString();
  }
}

QVariant JSONTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const headers[] = {"Key", "Value", "Type"};
  return section >= 0 && section < 3 ? QString::fromLatin1(headers[section]) : QVariant();
}
