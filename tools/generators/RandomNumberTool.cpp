/*
 * Describes the random number tool to the base class with five fixed texts and makes a new
 * RandomNumberUI on every CreateView call.
 */
#include "tools/generators/RandomNumberTool.h"

#include "tools/generators/RandomNumberUI.h"

RandomNumberTool::RandomNumberTool()
    : ToolBase(QStringLiteral("Random Numbers"), QStringLiteral("Generators"),
               QStringLiteral("Generate random whole numbers in a range, optionally without duplicates"),
               QStringLiteral("random number integer range lottery pick"), QStringLiteral("?")) {}

ToolView* RandomNumberTool::CreateView() { return new RandomNumberUI(); }
