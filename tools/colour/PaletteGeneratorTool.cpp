/*
 * Supplies the palette tool's descriptive texts to ToolBase and creates its view; each CreateView
 * call returns a new view without a parent, and no pointer to it is kept here.
 */
#include "tools/colour/PaletteGeneratorTool.h"

#include "tools/colour/PaletteGeneratorUI.h"

PaletteGeneratorTool::PaletteGeneratorTool()
    : ToolBase(QStringLiteral("Color Palette Generator"), QStringLiteral("Design"),
               QStringLiteral("Build matching color schemes from one color, with copyable hex values and CSS"),
               QStringLiteral("palette color colour scheme complementary analogous triadic shades tints harmony "
                              "generator design css"),
               QStringLiteral("Pal")) {}

ToolView* PaletteGeneratorTool::CreateView() { return new PaletteGeneratorUI(); }
