/*
 * Shows the flat rows of JSONTreeModel as a tree. QTreeView's own indentation and expanding are
 * switched off; the delegate paints indent and triangle from each row's depth and state. Mouse and
 * key handlers turn input into SetExpanded calls on the model, whose signals then update the view.
 * The hit test, the painting and the size hint all count in kIndent and must agree on where the
 * triangle sits. SetTreeModel has to come before SelectRow and ScrollToTopRow, which use the model
 * without a check.
 */
#include "tools/jsontools/JSONTreeView.h"

#include "json/JSONNode.h"
#include "tools/jsontools/JSONTreeModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Null for an index of another model, such as a proxy; the delegate then paints and measures the
// cell as an ordinary one.
const JSONTreeModel* ModelOf(const QModelIndex& index) { return qobject_cast<const JSONTreeModel*>(index.model()); }

}  // namespace

JSONTreeView::JSONTreeView(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setIndentation(0);
  // Lets QTreeView take one row's height for all instead of measuring each, which matters with
  // thousands of rows.
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setDragEnabled(false);
  setItemDelegate(new JSONTreeDelegate(this));
}

void JSONTreeView::SetTreeModel(JSONTreeModel* model) {
  mModel = model;
  setModel(model);
  // Connected after setModel, which gives the view a new selection model; a connection made
  // earlier would be to the old one.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &JSONTreeView::SelectionChanged);
}

int JSONTreeView::SelectedRow() const {
  const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void JSONTreeView::SelectRow(int row) {
  if (row < 0 || row >= model()->rowCount()) {
    selectionModel()->clearSelection();
    return;
  }
  const QModelIndex index = model()->index(row, 0);
  // Moves the current index along with the selection, so keyboard navigation goes on from this
  // row.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void JSONTreeView::ScrollToTopRow(int row) {
  if (row < 0 || row >= model()->rowCount()) return;
  scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

bool JSONTreeView::OnTriangle(const QModelIndex& index, const QPoint& pos) const {
  if (!index.isValid() || index.column() != 0 || !mModel->IsExpandable(index.row())) return false;
  // The triangle fills the indent step after the row's own depth: at depth 2 it lies between 2 and
  // 3 times kIndent from the cell's left edge.
  const int left = visualRect(index).left() + mModel->Depth(index.row()) * kIndent;
  return pos.x() >= left && pos.x() < left + kIndent;
}

void JSONTreeView::Toggle(int row) { mModel->SetExpanded(row, !mModel->IsExpanded(row)); }

void JSONTreeView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && OnTriangle(index, event->position().toPoint())) {
    Toggle(index.row());
    // The base class does not see this press, so clicking a triangle does not select its row.
    return;
  }
  QTreeView::mousePressEvent(event);
}

// Qt delivers the second of two quick clicks as a double click, not a press, so two fast clicks on
// a triangle still toggle twice.
void JSONTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && mModel->IsExpandable(index.row())) {
    Toggle(index.row());
    return;
  }
  QTreeView::mouseDoubleClickEvent(event);
}

void JSONTreeView::keyPressEvent(QKeyEvent* event) {
  const int row = SelectedRow();
  if (row >= 0 && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
    const bool expand = event->key() == Qt::Key_Right;
    // A key that would change nothing, such as Right on an expanded row, goes on to QTreeView.
    if (mModel->IsExpandable(row) && mModel->IsExpanded(row) != expand) {
      mModel->SetExpanded(row, expand);
      return;
    }
  }
  QTreeView::keyPressEvent(event);
}

void JSONTreeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // Selected cells keep the highlight's text colour, so that they stay readable on its background.
  if (index.column() != 1 || (option->state & QStyle::State_Selected)) return;
  const QVariant kind = index.data(JSONTreeModel::KindRole);
  if (!kind.isValid()) return;
  QColor colour;
  switch (static_cast<JSONNode::Kinds>(kind.toInt())) {
    case JSONNode::Kinds::String:
      colour = QColor(46, 160, 67);
      break;
    case JSONNode::Kinds::Number:
      colour = QColor(45, 125, 210);
      break;
    case JSONNode::Kinds::Boolean:
      colour = QColor(214, 110, 20);
      break;
    case JSONNode::Kinds::Null:
      colour = QColor(128, 128, 128);
      break;
    default:
      // Objects and arrays keep the ordinary text colour.
      return;
  }
  option->palette.setColor(QPalette::Text, colour);
}

void JSONTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const JSONTreeModel* model = ModelOf(index);
  if (index.column() != 0 || model == nullptr) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  // Draws the background over the whole cell first. The base class paints below into a narrowed
  // rectangle, which would leave the indent without its selection colour.
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

  const int row = index.row();
  const int left = option.rect.left() + model->Depth(row) * JSONTreeView::kIndent;
  if (model->IsExpandable(row)) {
    const QPointF c(left + JSONTreeView::kIndent / 2.0, option.rect.center().y() + 0.5);
    QPainterPath triangle;
    if (model->IsExpanded(row)) {
      triangle.moveTo(c.x() - 4, c.y() - 2);
      triangle.lineTo(c.x() + 4, c.y() - 2);
      triangle.lineTo(c.x(), c.y() + 3);
    } else {
      triangle.moveTo(c.x() - 2, c.y() - 4);
      triangle.lineTo(c.x() + 3, c.y());
      triangle.lineTo(c.x() - 2, c.y() + 4);
    }
    triangle.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillPath(triangle, option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->restore();
  }
  // The triangle's step is left free on rows without one too, so the keys of siblings line up.
  opt.rect.setLeft(left + JSONTreeView::kIndent);
  QStyledItemDelegate::paint(painter, opt, index);
}

QSize JSONTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  const JSONTreeModel* model = ModelOf(index);
  // Adds the space paint takes before the key: the depth's indent plus one step for the triangle,
  // so 3 steps at depth 2. Without it, a column sized to its contents would cut off deep keys.
  if (index.column() == 0 && model) size.rwidth() += (model->Depth(index.row()) + 1) * JSONTreeView::kIndent;
  return size;
}
