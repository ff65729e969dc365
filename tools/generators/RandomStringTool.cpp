/*
 * Describes the random string tool to ToolBase and builds a new view, fed by the system's secure
 * bytes, on every CreateView call.
 */
#include "tools/generators/RandomStringTool.h"

#include "tools/generators/RandomStringUI.h"

RandomStringTool::RandomStringTool()
    : ToolBase(QStringLiteral("Random String Generator"), QStringLiteral("Generators"),
               QStringLiteral("Make passwords, tokens and other random strings"),
               QStringLiteral("random string password token generator secret key pin hex"), QStringLiteral("Rs")) {}

ToolView* RandomStringTool::CreateView() { return new RandomStringUI(); }
