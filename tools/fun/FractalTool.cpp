/*
 * Supplies the texts that describe the fractal explorer to ToolBase and creates a new view without
 * a parent on each CreateView call.
 */
#include "tools/fun/FractalTool.h"

#include "tools/fun/FractalUI.h"

FractalTool::FractalTool()
    : ToolBase(QStringLiteral("Fractal Explorer"), QStringLiteral("Fun Stuff"),
               QStringLiteral("Explore the Mandelbrot, Julia and Burning Ship fractals"),
               QStringLiteral("fractal mandelbrot julia burning ship zoom math art fun"), QStringLiteral("Fx")) {}

ToolView* FractalTool::CreateView() { return new FractalUI(); }
