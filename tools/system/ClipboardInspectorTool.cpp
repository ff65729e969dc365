/*
 * Hands ToolBase the tool's fixed texts and builds a new, parentless ClipboardInspectorUI on every
 * CreateView call, so whoever asks for the view takes charge of it.
 */
#include "tools/system/ClipboardInspectorTool.h"

#include "tools/system/ClipboardInspectorUI.h"

ClipboardInspectorTool::ClipboardInspectorTool()
    : ToolBase(
          QStringLiteral("Clipboard Inspector"), QStringLiteral("System"),
          QStringLiteral("See every format on the clipboard, and copy it back as plain text"),
          QStringLiteral("clipboard inspector paste formats rtf html plain text pasteboard uti picture copy plain"),
          QStringLiteral("Cb")) {}

ToolView* ClipboardInspectorTool::CreateView() { return new ClipboardInspectorUI(); }
