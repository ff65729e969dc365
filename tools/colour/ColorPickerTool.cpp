/*
 * Describes the colour tool to the app through the texts given to ToolBase, makes a new view on
 * each CreateView call and leaves scoring to ColorNotation::Detect.
 */
#include "tools/colour/ColorPickerTool.h"

#include "tools/colour/ColorNotation.h"
#include "tools/colour/ColorPickerUI.h"

ColorPickerTool::ColorPickerTool()
    : ToolBase(QStringLiteral("Color Picker"), QStringLiteral("Design"),
               QStringLiteral("Pick a color and convert it between hex, RGB, HSL and HSV"),
               QStringLiteral("color colour hex rgb hsl hsv picker contrast swatch"), QStringLiteral("RGB")) {}

ToolView* ColorPickerTool::CreateView() { return new ColorPickerUI(); }

qint64 ColorPickerTool::Detect(const QString& text) const { return ColorNotation::Detect(text); }
