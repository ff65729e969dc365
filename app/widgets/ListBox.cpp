#include "app/widgets/ListBox.h"

#include <QHeaderView>

ListBox::ListBox(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setUniformRowHeights(true);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
}

void ListBox::SetHeadings(const QStringList& headings) {
  setColumnCount(static_cast<int>(headings.size()));
  setHeaderLabels(headings);
  if (!mWidths.isEmpty()) SetColumnWidths(mWidths);
}

void ListBox::SetColumnWidths(const QString& widths) {
  mWidths = widths;
  const QStringList entries = widths.split(QLatin1Char(','));
  QHeaderView* head = header();
  for (int column = 0; column < columnCount(); ++column) {
    const QString entry = column < entries.size() ? entries[column].trimmed() : QStringLiteral("*");
    if (entry == QLatin1String("*")) {
      setColumnHidden(column, false);
      head->setSectionResizeMode(column, QHeaderView::Stretch);
      continue;
    }
    const int width = entry.toInt();
    setColumnHidden(column, width == 0);
    head->setSectionResizeMode(column, QHeaderView::Interactive);
    if (width > 0) head->resizeSection(column, width);
  }
}

int ListBox::AddRow(const QString& text) {
  auto* item = new QTreeWidgetItem(this);
  item->setText(0, text);
  return indexOfTopLevelItem(item);
}

void ListBox::SetCell(int row, int column, const QString& text) {
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, text);
}

QString ListBox::Cell(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr ? item->text(column) : QString();
}

int ListBox::RowCount() const { return topLevelItemCount(); }

void ListBox::RemoveAllRows() { clear(); }
