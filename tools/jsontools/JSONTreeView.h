#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>

class JSONTreeModel;

// The JSON Viewer's list: the flat rows of a JSONTreeModel drawn as a tree.
// The Key column is indented by depth with a disclosure triangle on rows
// that can expand; a click on the triangle, a double click, or the Right and
// Left keys expand and collapse. Values are coloured by kind except in the
// selected row.
class JSONTreeView : public QTreeView {
  Q_OBJECT
 public:
  static constexpr int kIndent = 16;

  explicit JSONTreeView(QWidget* parent = nullptr);

  void SetTreeModel(JSONTreeModel* model);
  JSONTreeModel* TreeModel() const { return mModel; }

  // The selected row, -1 for none.
  int SelectedRow() const;
  // Selects the row (-1 clears the selection).
  void SelectRow(int row);
  // Scrolls so that the row is the topmost visible one, as far as the list
  // allows.
  void ScrollToTopRow(int row);

 signals:
  void SelectionChanged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool OnTriangle(const QModelIndex& index, const QPoint& pos) const;
  void Toggle(int row);

  JSONTreeModel* mModel = nullptr;
};

// Draws the Key column's indentation and triangle and colours values.
class JSONTreeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
