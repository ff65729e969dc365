/*
 * Describes the Lorem Ipsum tool to the base class with five fixed texts and makes a new
 * LoremIpsumUI on every CreateView call.
 */
#include "tools/generators/LoremIpsumTool.h"

#include "tools/generators/LoremIpsumUI.h"

LoremIpsumTool::LoremIpsumTool()
    : ToolBase(QStringLiteral("Lorem Ipsum"), QStringLiteral("Generators"),
               QStringLiteral("Generate placeholder text in paragraphs, sentences or words"),
               QStringLiteral("lorem ipsum placeholder dummy text filler latin paragraph"), QStringLiteral("Lo")) {}

ToolView* LoremIpsumTool::CreateView() { return new LoremIpsumUI(); }
