#include "tools/cleaner/WrittenValues.h"

#include <QString>

#include <algorithm>

namespace WrittenValues {

namespace {

bool IsIdentifierStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$'; }
bool IsIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// True for a dotted name ("settings.API_TOKEN", "os.environ", "token").
bool IsNamePath(QStringView text) {
  if (text.isEmpty() || !IsIdentifierStart(text.front())) return false;
  bool dot = false;
  for (QChar c : text) {
    if (c == u'.') {
      if (dot) return false;
      dot = true;
      continue;
    }
    if (!IsIdentifierChar(c)) return false;
    dot = false;
  }
  return !dot;
}

bool StartsWithAny(QStringView text, std::initializer_list<QStringView> prefixes) {
  if (text.isEmpty()) return false;
  // (Most values begin otherwise than every prefix: their first letters
  // are compared first.)
  const QChar first = text.front().toLower();
  for (QStringView prefix : prefixes)
    if (prefix.front().toLower() == first && text.startsWith(prefix, Qt::CaseInsensitive)) return true;
  return false;
}

// "<your-password>", "YOUR_API_KEY", "********", "xxxxxxxx", "changeme".
bool IsPlaceholder(QStringView word) {
  // (A placeholder is short: a long run is a value of its own.)
  if (word.size() > 64) return false;
  if (word.size() >= 3 && word.front() == u'<' && word.back() == u'>') return true;
  if (word.size() >= 3 && std::all_of(word.begin(), word.end(), [](QChar c) { return c == u'*' || c == u'\u2022'; }))
    return true;
  if (word.size() >= 3 && std::all_of(word.begin(), word.end(), [](QChar c) { return c == u'x' || c == u'X'; }))
    return true;
  if (word.size() < 7 || word.size() > 24) return false;
  const QString upper = word.toString().toUpper();
  return upper.startsWith(QLatin1StringView("YOUR_")) || upper.startsWith(QLatin1StringView("YOUR-")) ||
         upper == QLatin1StringView("CHANGEME") || upper == QLatin1StringView("REDACTED") ||
         upper == QLatin1StringView("[REDACTED]");
}

}  // namespace

bool IsReference(QStringView value) {
  value = value.trimmed();
  if (value.isEmpty()) return false;
  // A shell's or a template's variable ("$DB_PASSWORD", "${X}", "$(cat f)",
  // "$1"), not a crypt hash that begins with "$" ("$6$salt$hash").
  // (A "$" alone begins an expansion its word stops short of: "${X}".)
  if (value == u"$") return true;
  if (value.front() == u'$' && value.size() >= 2) {
    const QChar next = value.at(1);
    if (next.isLetter() || next == u'_' || next == u'{' || next == u'(') return true;
    if (next.isDigit() && value.size() == 2) return true;
  }
  // Template expansions, format placeholders.
  if (StartsWithAny(value, {u"{{",
                            u"{%",
                            u"%(",
                            u"<%",
                            u"#{",
                            u"@{",
                            u"%{",
                            u"${{",
                            u"!Ref",
                            u"!GetAtt",
                            u"!Sub",
                            u"!ImportValue",
                            u"!FindInMap",
                            u"!vault",
                            u"!secret",
                            u"!env",
                            u"@Microsoft.KeyVault",
                            u"%env(",
                            u"ENC(",
                            u"{{resolve:",
                            u"[parameters("}))
    return true;
  if (value.contains(u'{') && (value.contains(QLatin1StringView("${")) || value.contains(QLatin1StringView("{{"))))
    return true;
  if (value.size() >= 2 && value.front() == u'%' && value.back() == u'%') return true;
  // Where a platform keeps its secrets, read by name.
  if (StartsWithAny(value, {u"process.env.", u"os.environ", u"os.getenv", u"env.",           u"secrets.",
                            u"vars.",        u"var.",       u"local.",    u"data.",          u"module.",
                            u"settings.",    u"config.",    u"ENV[",      u"System.getenv",  u"arn:",
                            u"vault:",       u"ref+",       u"op://",     u"sm://",          u"secretmanager:",
                            u"awssm:",       u"file:",      u"keyvault:", u"azurekeyvault:", u"gcp:secretmanager"}))
    return true;
  // A secret's name in a store: lower-case segments between "/"
  // ("prod/orders/db"), which a random secret's mixed case never is.
  if (value.contains(u'/') && value.size() <= 128 && value.front().isLower() &&
      std::all_of(value.begin(), value.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'/' || c == u'-' || c == u'_' || c == u'.';
      }))
    return true;
  // A path: an absolute one, or one from here or home.
  if (StartsWithAny(value, {u"/", u"./", u"../", u"~/"}) && !value.startsWith(QLatin1StringView("//"))) return true;
  return false;
}

bool IsWritten(QStringView value, QStringView after, Place place) {
  const QStringView word = value.trimmed();
  if (word.isEmpty()) return false;
  if (word == QLatin1StringView("...") || word == QLatin1StringView("***")) return false;
  const QChar first = word.front();
  // Structure, or the rest of an operator ("==", ":=", "=>").
  if (QStringView(u"[{(<=>!").contains(first)) return false;
  if (IsReference(word)) return false;
  // A type where a declaration names one, or a word of code's own.
  static const QStringView kCodeWords[] = {
      u"string", u"String",    u"String!",   u"str",          u"int",          u"integer", u"Integer",  u"number",
      u"Number", u"bool",      u"boolean",   u"Boolean",      u"any",          u"unknown", u"object",   u"Object",
      u"bytes",  u"byte",      u"char",      u"float",        u"double",       u"Date",    u"Buffer",   u"Uint8Array",
      u"ID",     u"ID!",       u"SecretStr", u"SecretString", u"SecureString", u"Secret",  u"Password", u"Token",
      u"await",  u"new",       u"yield",     u"function",     u"lambda",       u"async",   u"None",     u"nil",
      u"null",   u"undefined", u"NULL",      u"this",         u"self",         u"typeof",  u"void",
  };
  for (QStringView codeWord : kCodeWords)
    if (word == codeWord) return false;
  // A placeholder: a value to fill in, or one already masked.
  if (IsPlaceholder(word)) return false;
  // A call or a subscript.
  const QStringView next = after.trimmed();
  if (IsNamePath(word) && !next.isEmpty() && (next.front() == u'(' || next.front() == u'[')) return false;
  if (word.contains(u'(') && word.back() == u')') return false;
  // An attribute read from an object code names so ("req.body.password",
  // "self.token"); a dotted word of any other kind may be a password.
  if (IsNamePath(word) && word.contains(u'.')) {
    static const QStringView kObjects[] = {
        u"request", u"req",     u"res",    u"response", u"self",     u"this",  u"data",   u"params",  u"body",
        u"ctx",     u"context", u"args",   u"opts",     u"options",  u"props", u"form",   u"values",  u"creds",
        u"cfg",     u"conf",    u"app",    u"window",   u"document", u"input", u"event",  u"payload", u"result",
        u"user",    u"account", u"client", u"auth",     u"session",  u"state", u"store",  u"os",      u"sys",
        u"json",    u"obj",     u"item",   u"row",      u"record",   u"model", u"entity", u"dto",     u"cmd",
    };
    const QStringView head = word.first(word.indexOf(u'.'));
    for (QStringView object : kObjects)
      if (head == object) return false;
  }
  // After a quoted name, a word without quotes is a variable, unless it is
  // a number or a literal (which the name rule judges).
  if (place.afterQuotedName && IsIdentifierStart(first) && word != QLatin1StringView("true") &&
      word != QLatin1StringView("false") && word != QLatin1StringView("null"))
    return false;
  return true;
}

}  // namespace WrittenValues
