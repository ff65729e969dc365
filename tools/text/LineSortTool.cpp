/*
 * Ties the line sorter into the application: the constructor hands ToolBase its descriptive texts,
 * CreateView allocates a new LineSortUI on each call, and Detect forwards to LineSorting::Detect
 * unchanged.
 */
#include "tools/text/LineSortTool.h"

#include "tools/text/LineSortUI.h"
#include "tools/text/LineSorting.h"

LineSortTool::LineSortTool()
    : ToolBase(QStringLiteral("Line Sort and Dedupe"), QStringLiteral("Text"),
               QStringLiteral("Sort lines, remove duplicates and blank lines, trim, reverse or shuffle"),
               QStringLiteral("sort dedupe duplicates unique lines list order shuffle reverse"),
               QStringLiteral("A-Z")) {}

ToolView* LineSortTool::CreateView() { return new LineSortUI(); }

qint64 LineSortTool::Detect(const QString& text) const { return LineSorting::Detect(text); }
