/*
 * Gives ToolBase the texts that describe the tool, and makes a new HashUI, without a parent, on
 * each CreateView call.
 */
#include "tools/security/HashTool.h"

#include "tools/security/HashUI.h"

HashTool::HashTool()
    : ToolBase(QStringLiteral("Hash Generator"), QStringLiteral("Security"),
               QStringLiteral("MD5, SHA-1, SHA-2, SHA-3 and HMAC digests of text or files"),
               QStringLiteral("hash md5 sha sha1 sha256 sha512 hmac digest checksum"), QStringLiteral("#")) {}

ToolView* HashTool::CreateView() { return new HashUI(); }
