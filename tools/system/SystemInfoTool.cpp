/*
 * Hands ToolBase the tool's fixed texts and builds a new, parentless SystemInfoUI on every
 * CreateView call, so whoever asks for the view takes charge of it.
 */
#include "tools/system/SystemInfoTool.h"

#include "tools/system/SystemInfoUI.h"

SystemInfoTool::SystemInfoTool()
    : ToolBase(QStringLiteral("System Info"), QStringLiteral("System"),
               QStringLiteral("Operating system, CPU, display and network details for this computer"),
               QStringLiteral("system info computer hardware os version cpu cores network ip mac address display "
                              "uptime about"),
               QStringLiteral("SYS")) {}

ToolView* SystemInfoTool::CreateView() { return new SystemInfoUI(); }
