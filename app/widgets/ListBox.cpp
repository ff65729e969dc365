/*
 * Shows a flat table on a QTreeWidget, where each row is a top-level item and its index is its
 * position among them. The constructor installs a header that measures its captions itself, then
 * turns off sorting, expanding and dragging. Column widths are kept as the string given and
 * applied only to columns that exist, so setting the headings applies them again and either call
 * may come first.
 */
#include "app/widgets/ListBox.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QStyle>
#include <QStyleOptionHeader>

namespace {

// Qt's header measures each caption as if it were bold, for styles that draw
// the sorted or selected section in bold. A list box neither sorts nor
// highlights a section, so its captions are measured in the font they are
// drawn in; measuring in bold would load a bold face the list never draws.
class ListHeader : public QHeaderView {
 public:
  explicit ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }

 protected:
  // A size hint from the model wins; otherwise the style works out the size from the caption, icon
  // and font put in the option.
  QSize sectionSizeFromContents(int logicalIndex) const override {
    ensurePolished();
    const QVariant size = model()->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    if (size.isValid()) return size.toSize();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    option.fontMetrics = QFontMetrics(font.canConvert<QFont>() ? font.value<QFont>() : this->font());
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant decoration = model()->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    option.icon = decoration.value<QIcon>();
    if (option.icon.isNull()) option.icon = decoration.value<QPixmap>();
    if (isSortIndicatorShown()) option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
  }
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QTreeWidget(parent) {
  // Goes first: the header settings below act on the header in place, and a later replacement
  // would lose them.
  setHeader(new ListHeader(this));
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

// With four columns, "60,*,0" makes the first 60 pixels wide, stretches the second, hides the
// third and stretches the fourth, which has no entry. An entry that is not a whole number reads as
// 0 and hides its column.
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
    // Ends a Stretch mode left by an earlier list, under which a section would not hold a set
    // width.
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
  // A row out of range has no item, so the call does nothing.
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, text);
}

QString ListBox::Cell(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr ? item->text(column) : QString();
}

int ListBox::RowCount() const { return topLevelItemCount(); }

// The header captions and column widths stay.
void ListBox::RemoveAllRows() { clear(); }
