#pragma once

#include <QString>

class QWidget;
class SegmentedButton;

// The choices of the formatters' cards: Format | Minify, and the indent,
// 2 spaces | 4 spaces | Tab.
namespace IndentChoice {

// Format | Minify as a segmented button named ModeMenu, out of the tab order,
// with Format selected.
SegmentedButton* FormatOrMinify(QWidget* parent);

// The choice as a segmented button named IndentMenu, out of the tab order,
// with segment `selected` selected.
SegmentedButton* Menu(QWidget* parent, int selected);

// The indent a segment stands for: 0 two spaces, 2 a tab, any other four
// spaces.
QString Unit(int segment);

}  // namespace IndentChoice
