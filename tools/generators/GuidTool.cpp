/*
 * Describes the GUID tool to the base class with five fixed texts and makes a new GuidUI on every
 * CreateView call.
 */
#include "tools/generators/GuidTool.h"

#include "tools/generators/GuidUI.h"

GuidTool::GuidTool()
    : ToolBase(QStringLiteral("GUID Generator"), QStringLiteral("Generators"),
               QStringLiteral("Generate random version 4 GUIDs (UUIDs) in several formats"),
               QStringLiteral("guid uuid unique identifier random"), QStringLiteral("ID")) {}

ToolView* GuidTool::CreateView() { return new GuidUI(); }
