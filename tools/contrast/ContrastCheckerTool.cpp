/*
 * Passes the tool's texts to ToolBase and builds a new contrast view on each CreateView call,
 * without a parent, so the caller has to take it over.
 */
#include "tools/contrast/ContrastCheckerTool.h"

#include "tools/contrast/ContrastCheckerUI.h"

ContrastCheckerTool::ContrastCheckerTool()
    : ToolBase(
          QStringLiteral("Contrast Checker"), QStringLiteral("Design"),
          QStringLiteral("Check text and background contrast for light and dark mode against the WCAG guidelines"),
          QStringLiteral("contrast wcag accessibility a11y color colour ratio aa aaa text background dark mode light"),
          QStringLiteral("Aa")) {}

ToolView* ContrastCheckerTool::CreateView() { return new ContrastCheckerUI(); }
