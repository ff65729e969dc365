/*
 * Supplies the strings that describe the line-by-line comparison and creates its view when asked.
 */
#include "tools/text/TextDiffTool.h"

#include "tools/text/TextDiffUI.h"

TextDiffTool::TextDiffTool()
    : ToolBase(QStringLiteral("Text Diff"), QStringLiteral("Text"),
               QStringLiteral("Compare two texts line by line and see what changed"),
               QStringLiteral("diff compare difference text lines changes quickdiff"), QStringLiteral("Df")) {}

// The view has no parent yet, so the caller must take ownership.
ToolView* TextDiffTool::CreateView() { return new TextDiffUI(); }
