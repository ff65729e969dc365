/*
 * Gives ToolBase the tool's texts, makes a new JWTUI on each CreateView call, and leaves the
 * verdict on pasted text entirely to JwtDecoding::Detect.
 */
#include "tools/security/JWTTool.h"

#include "tools/security/JWTUI.h"
#include "tools/security/JwtDecoding.h"

JWTTool::JWTTool()
    : ToolBase(QStringLiteral("JWT Debugger"), QStringLiteral("Security"),
               QStringLiteral("Decode JSON Web Tokens, read their claims and check HMAC signatures"),
               QStringLiteral("jwt json web token bearer auth claims hs256 decode"), QStringLiteral("JWT")) {}

ToolView* JWTTool::CreateView() { return new JWTUI(); }

qint64 JWTTool::Detect(const QString& text) const { return JwtDecoding::Detect(text); }
