/*
 * Hands ToolBase the strings that describe the image-to-text tool, and creates a new AsciiArtUI on
 * each CreateView call.
 */
#include "tools/fun/AsciiArtTool.h"

#include "tools/fun/AsciiArtUI.h"

AsciiArtTool::AsciiArtTool()
    : ToolBase(QStringLiteral("ASCII Art"), QStringLiteral("Fun Stuff"),
               QStringLiteral("Turn an image into text characters"),
               QStringLiteral("ascii art image picture text convert fun"), QStringLiteral("Aa+")) {}

ToolView* AsciiArtTool::CreateView() { return new AsciiArtUI(); }
