/*
 * Describes the converter to the tool framework, creates its view on request, and scores a text
 * for detection: 60 when RestSupport::LooksLikeCurl accepts it, otherwise 0.
 */
#include "tools/curl/CurlToCodeTool.h"

#include "tools/curl/CurlToCodeUI.h"
#include "tools/rest/RestSupport.h"

CurlToCodeTool::CurlToCodeTool()
    : ToolBase("cURL to Code", "Network",
               "Turn a cURL command into JavaScript, Python, PHP, Go, C#, Java, Swift, Xojo or PowerShell",
               "curl convert code snippet fetch requests http api javascript python php go csharp java swift xojo "
               "powershell",
               "</>") {}

ToolView* CurlToCodeTool::CreateView() { return new CurlToCodeUI(); }

qint64 CurlToCodeTool::Detect(const QString& text) const { return RestSupport::LooksLikeCurl(text) ? 60 : 0; }
