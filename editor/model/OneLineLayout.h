#pragma once

#include <QTextLayout>
#include <QTextOption>

namespace DerizeVizo {

// Lays layout's text out on one line that never wraps, left to right as a
// row is, whichever way its first letter reads (a row that began right to
// left would put a character's end left of its start): the line a string
// drawn on its own makes.
inline QTextLine LayOutOnOneLine(QTextLayout& layout) {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  return line;
}

}  // namespace DerizeVizo
