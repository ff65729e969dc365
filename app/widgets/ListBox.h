#pragma once

#include <QString>
#include <QStringList>
#include <QTreeWidget>

// A list box of rows and columns under a header row: one row selected at a
// time (none required), no sorting, no expandable rows. Column widths come
// as a comma-separated list in which a number is a fixed width, "*" takes
// the width that is left and 0 hides the column.
class ListBox : public QTreeWidget {
 public:
  explicit ListBox(QWidget* parent = nullptr);

  // Sets the column count and the header texts.
  void SetHeadings(const QStringList& headings);
  void SetColumnWidths(const QString& widths);
  QString ColumnWidths() const { return mWidths; }

  // Appends a row whose first cell is `text`; returns its index.
  int AddRow(const QString& text);
  void SetCell(int row, int column, const QString& text);
  QString Cell(int row, int column) const;
  int RowCount() const;
  void RemoveAllRows();

 private:
  QString mWidths;
};
