/*
 * Builds the segmented buttons for the formatters' cards and maps an indent segment to its text;
 * Unit's cases follow the order in which Menu adds its segments, so the two must change together.
 */
#include "app/views/IndentChoice.h"

#include "app/widgets/SegmentedButton.h"

namespace IndentChoice {

SegmentedButton* FormatOrMinify(QWidget* parent) {
  auto* menu = new SegmentedButton(parent);
  menu->setObjectName("ModeMenu");
  menu->AddSegment("Format", true);
  menu->AddSegment("Minify");
  menu->SetTabStop(false);
  return menu;
}

// A `selected` outside 0 to 2 adds every segment unselected.
SegmentedButton* Menu(QWidget* parent, int selected) {
  auto* menu = new SegmentedButton(parent);
  menu->setObjectName("IndentMenu");
  menu->AddSegment("2 spaces", selected == 0);
  menu->AddSegment("4 spaces", selected == 1);
  menu->AddSegment("Tab", selected == 2);
  menu->SetTabStop(false);
  return menu;
}

QString Unit(int segment) {
  switch (segment) {
    case 0:
      return QStringLiteral("  ");
    case 2:
      return QStringLiteral("\t");
    default:
      return QStringLiteral("    ");
  }
}

}  // namespace IndentChoice
