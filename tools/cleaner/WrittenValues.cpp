#include "tools/cleaner/WrittenValues.h"

#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/SecretFormats.h"
#include "tools/cleaner/TextLexer.h"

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

namespace {

using TextLexer::IsBlank;
bool IsVariableStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool IsVariableChar(QChar c) { return IsVariableStart(c) || (c >= u'0' && c <= u'9'); }

// The value without the quotes around it, when it is quoted whole.
QStringView Unquoted(QStringView value) {
  if (value.size() >= 2 && TextLexer::IsQuote(value.front()) && value.back() == value.front())
    return value.sliced(1, value.size() - 2);
  return value;
}

// The end of what `close` closes, `open` and `close` nesting, from `from`
// (inside the first one); the text's end when it does not close.
qsizetype Closing(QStringView text, qsizetype from, QChar open, QChar close) {
  int depth = 1;
  for (qsizetype i = from; i < text.size(); ++i) {
    if (text.at(i) == open) {
      ++depth;
    } else if (text.at(i) == close && --depth == 0) {
      return i + 1;
    }
  }
  return text.size();
}

// The end of `close` from `from`; the text's end when it does not close.
qsizetype ClosingText(QStringView text, qsizetype from, QStringView close) {
  const qsizetype at = text.indexOf(close, from);
  return at < 0 ? text.size() : at + close.size();
}

// The end of the expansion that opens at `at`, or -1 when none opens there.
// One that does not close runs to the text's end: a reader may have cut the
// value at a blank inside it ("{{" of "{{ .Values.x }}").
qsizetype ExpansionEnd(QStringView text, qsizetype at, WrittenValues::Place place) {
  const QChar c = text.at(at);
  const QChar next = at + 1 < text.size() ? text.at(at + 1) : QChar();
  switch (c.unicode()) {
    case u'$':
      if (next == u'{') {
        if (at + 2 < text.size() && text.at(at + 2) == u'{') return ClosingText(text, at + 3, u"}}");
        return Closing(text, at + 2, u'{', u'}');
      }
      if (next == u'(') return Closing(text, at + 2, u'(', u')');
      // Grafana's providers, which it expands in any setting:
      // "$__file{/run/secrets/x}", "$__env{X}", "$__vault{...}".
      if (next == u'_' && at + 2 < text.size() && text.at(at + 2) == u'_') {
        qsizetype open = at + 3;
        while (open < text.size() && text.at(open) >= u'a' && text.at(open) <= u'z') ++open;
        if (open > at + 3 && open < text.size() && text.at(open) == u'{') return Closing(text, open + 1, u'{', u'}');
      }
      if (!place.expandsVariables) return -1;
      // "$" alone begins an expansion its word stops short of.
      if (next.isNull()) return at + 1;
      if (next >= u'0' && next <= u'9') return at + 2;
      if (!IsVariableStart(next)) return -1;
      {
        qsizetype end = at + 2;
        while (end < text.size() && IsVariableChar(text.at(end))) ++end;
        return end;
      }
    case u'{':
      if (next == u'{') return ClosingText(text, at + 2, u"}}");
      if (next == u'%') return ClosingText(text, at + 2, u"%}");
      return -1;
    case u'<':
      return next == u'%' ? ClosingText(text, at + 2, u"%>") : -1;
    case u'#':
    case u'@':
      return next == u'{' ? Closing(text, at + 2, u'{', u'}') : -1;
    case u'%': {
      if (next == u'{') return Closing(text, at + 2, u'{', u'}');
      if (next == u'[') return Closing(text, at + 2, u'[', u']');
      if (next == u'(') {
        // A format's named placeholder: "%(password)s".
        qsizetype end = at + 2;
        while (end < text.size() && (IsVariableChar(text.at(end)) || text.at(end) == u'.' || text.at(end) == u'-'))
          ++end;
        if (end == text.size()) return end;
        if (text.at(end) != u')' || end == at + 2) return -1;
        ++end;
        return end < text.size() && text.at(end).isLetter() ? end + 1 : end;
      }
      // A Windows variable: "%APPDATA%", "%ProgramFiles(x86)%".
      if (next.isNull() || !IsVariableStart(next)) return -1;
      qsizetype end = at + 2;
      while (end < text.size() && (IsVariableChar(text.at(end)) || QStringView(u"().-").contains(text.at(end)))) ++end;
      return end < text.size() && text.at(end) == u'%' ? end + 1 : -1;
    }
    default:
      return -1;
  }
}

// An authorization's scheme, which may stand before a reference to its
// credentials ("Bearer {{token}}").
bool IsSchemeWord(QStringView word) {
  static const QLatin1StringView kSchemes[] = {
      QLatin1StringView("bearer"), QLatin1StringView("basic"), QLatin1StringView("token"),
      QLatin1StringView("digest"), QLatin1StringView("bot"),   QLatin1StringView("apikey"),
      QLatin1StringView("api"),    QLatin1StringView("key"),   QLatin1StringView("negotiate"),
      QLatin1StringView("ntlm"),   QLatin1StringView("oauth"), QLatin1StringView("jwt"),
      QLatin1StringView("hmac"),   QLatin1StringView("dpop"),  QLatin1StringView("ssws"),
  };
  for (QLatin1StringView scheme : kSchemes)
    if (word.compare(scheme, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// True when `text`, written beside expansions, holds no part of a secret:
// punctuation, blanks, an authorization's scheme and a URL's scheme
// ("https://${HOST}") only.
bool OnlyScaffolding(QStringView text) {
  for (qsizetype i = 0; i < text.size();) {
    if (!text.at(i).isLetterOrNumber()) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == u'+')) ++end;
    const bool urlScheme = text.at(i).isLetter() && text.sliced(end).startsWith(QLatin1StringView("://"));
    if (!urlScheme && !IsSchemeWord(text.sliced(i, end - i))) return false;
    i = end;
  }
  return true;
}

// A hash in the modular crypt format ("$6$salt$hash", "$2b$10$...",
// "$argon2id$v=19$..."): its "$" begins no variable.
bool IsCryptHash(QStringView text) {
  if (text.size() < 4 || text.front() != u'$') return false;
  qsizetype end = 1;
  while (end < text.size() && end <= 24 &&
         ((text.at(end) >= u'a' && text.at(end) <= u'z') || (text.at(end) >= u'0' && text.at(end) <= u'9') ||
          text.at(end) == u'-'))
    ++end;
  return end > 1 && end + 1 < text.size() && text.at(end) == u'$' && std::none_of(text.begin(), text.end(), IsBlank);
}

// True when the value is made of expansions, with nothing written beside
// them but what OnlyScaffolding allows.
bool IsExpansion(QStringView text, WrittenValues::Place place) {
  if (IsCryptHash(text)) return false;
  bool expansion = false;
  qsizetype literal = 0;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype end = QStringView(u"${<#@%").contains(text.at(i)) ? ExpansionEnd(text, i, place) : -1;
    if (end < 0) {
      ++i;
      continue;
    }
    if (!OnlyScaffolding(text.sliced(literal, i - literal))) return false;
    expansion = true;
    i = literal = end;
  }
  return expansion && OnlyScaffolding(text.sliced(literal));
}

// A template's function written as the whole value: ARM's
// "[parameters('x')]", a Logic App's "@parameters('x')".
bool IsTemplateCall(QStringView text) {
  qsizetype at;
  if (text.startsWith(u'[') && text.endsWith(QLatin1StringView(")]")))
    at = 1;
  else if (text.startsWith(u'@') && text.endsWith(u')'))
    at = 1;
  else
    return false;
  const qsizetype start = at;
  while (at < text.size() && text.at(at).isLetter()) ++at;
  return at > start && at < text.size() && text.at(at) == u'(';
}

// A secret's name in a store: lower-case segments between "/"
// ("prod/orders/db"), which a random secret's mixed case never is, and
// the field read from it after a ":" or "#" ("kv/data/app:token").
bool IsStorePath(QStringView value) {
  if (!value.contains(u'/') || value.size() > 128 || !value.front().isLower()) return false;
  const auto isPathChar = [](QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'/' || c == u'-' || c == u'_' || c == u'.';
  };
  qsizetype field = value.size();
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value.at(i) == u':' || value.at(i) == u'#') {
      field = i;
      break;
    }
  }
  const QStringView path = value.first(field);
  if (!path.contains(u'/') || !std::all_of(path.begin(), path.end(), isPathChar)) return false;
  if (field == value.size()) return true;
  const QStringView name = value.sliced(field + 1);
  return !name.isEmpty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
  });
}

// A pattern of names that picks credentials by name ("orders.*", systemd's
// ImportCredential=, "*.acme.test"): each "*" stands for a whole piece
// between separators, as no written secret's does ("Pa55*word").
bool IsNameGlob(QStringView value) {
  if (value.size() < 2 || value.size() > 128 || !value.contains(u'*')) return false;
  const auto isSeparator = [](QChar c) { return c == u'.' || c == u'-' || c == u'_' || c == u'/' || c == u':'; };
  bool letter = false;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    if (c == u'*') {
      if ((i > 0 && !isSeparator(value.at(i - 1))) || (i + 1 < value.size() && !isSeparator(value.at(i + 1))))
        return false;
      continue;
    }
    if (!(c.isLetterOrNumber() || isSeparator(c))) return false;
    letter = letter || c.isLetter();
  }
  return letter;
}

// A name and the path of the file that holds its secret
// ("db-password:/etc/credentials/db-password"), or a Windows path.
bool IsNamedPath(QStringView text) {
  if (text.size() >= 3 && text.at(0).isLetter() && text.at(1) == u':' && text.at(2) == u'\\') return true;
  const qsizetype colon = text.indexOf(u':');
  if (colon <= 0 || std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); })) return false;
  for (QChar c : text.first(colon))
    if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.')) return false;
  const QStringView path = text.sliced(colon + 1);
  return (path.startsWith(u'/') && !path.startsWith(QLatin1StringView("//"))) ||
         path.startsWith(QLatin1StringView("~/")) || path.startsWith(QLatin1StringView("./")) ||
         path.startsWith(QLatin1StringView("../"));
}

// A count of digits followed by a unit of size: "16 bytes", "24 chars".
bool IsSize(QStringView word, QStringView after) {
  if (word.size() > 9 || !std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    return false;
  qsizetype at = 0;
  while (at < after.size() && IsBlank(after.at(at))) ++at;
  if (at == 0) return false;
  qsizetype end = at;
  while (end < after.size() && after.at(end).isLetter()) ++end;
  // (The unit is a word of its own: "16 bytes," but not "16 bytesX1".)
  if (end < after.size() && after.at(end).isLetterOrNumber()) return false;
  static const QLatin1StringView kUnits[] = {
      QLatin1StringView("bytes"),   QLatin1StringView("byte"),       QLatin1StringView("B"),
      QLatin1StringView("KiB"),     QLatin1StringView("KB"),         QLatin1StringView("bits"),
      QLatin1StringView("chars"),   QLatin1StringView("characters"), QLatin1StringView("digits"),
      QLatin1StringView("letters"),
  };
  const QStringView unit = after.sliced(at, end - at);
  return std::any_of(std::begin(kUnits), std::end(kUnits), [&](QLatin1StringView known) { return unit == known; });
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A release's version: "v9.0.2", "V2.1", "1.2.3", "9.0.2-beta.1",
// "1.4.0+build.7". Without a "v" it has three parts or four, so that a
// number ("1.5") is none.
bool IsVersion(QStringView text) {
  qsizetype at = !text.isEmpty() && (text.front() == u'v' || text.front() == u'V') ? 1 : 0;
  const bool marked = at == 1;
  int parts = 0;
  while (true) {
    const qsizetype start = at;
    while (at < text.size() && IsAsciiDigit(text.at(at))) ++at;
    if (at == start || at - start > 6) return false;
    ++parts;
    if (at + 1 < text.size() && text.at(at) == u'.' && IsAsciiDigit(text.at(at + 1))) {
      ++at;
      continue;
    }
    break;
  }
  if (parts < (marked ? 2 : 3) || parts > 4) return false;
  if (at == text.size()) return true;
  // A pre-release's or a build's words.
  if (text.at(at) != u'-' && text.at(at) != u'+') return false;
  const QStringView label = text.sliced(at + 1);
  return !label.isEmpty() && label.size() <= 40 && std::all_of(label.begin(), label.end(), [](QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsAsciiDigit(c) || c == u'.' || c == u'-' ||
           c == u'+';
  });
}

// The name of a header that carries a credential, written where a client
// is told which header to send it in ({"name": "api_key", "value":
// "X-Api-Key"}): an "X-" header's, or a standard one's.
bool NamesCredentialHeader(QStringView text) {
  if (text.size() > 64 || !Credentials::IsCredentialHeader(text)) return false;
  static const QLatin1StringView kStandard[] = {
      QLatin1StringView("Authorization"), QLatin1StringView("Proxy-Authorization"),
      QLatin1StringView("Cookie"),        QLatin1StringView("Set-Cookie"),
      QLatin1StringView("Api-Key"),       QLatin1StringView("Private-Token"),
      QLatin1StringView("Job-Token"),     QLatin1StringView("Ocp-Apim-Subscription-Key"),
  };
  for (QLatin1StringView standard : kStandard)
    if (text.compare(standard, Qt::CaseInsensitive) == 0) return true;
  if (!text.startsWith(QLatin1StringView("X-"), Qt::CaseInsensitive)) return false;
  // Words of letters and digits, each beginning with a letter.
  for (QStringView piece : text.sliced(2).tokenize(u'-')) {
    if (piece.isEmpty() || !piece.front().isLetter()) return false;
    if (!std::all_of(piece.begin(), piece.end(), [](QChar c) { return (c.isLetterOrNumber() && c.unicode() < 128); }))
      return false;
  }
  return true;
}

}  // namespace

bool IsReference(QStringView value, Place place) {
  value = Unquoted(value.trimmed()).trimmed();
  if (value.isEmpty()) return false;
  // A template's tags and functions, where a secret comes from.
  if (StartsWithAny(value, {u"!Ref", u"!GetAtt", u"!Sub", u"!ImportValue", u"!FindInMap", u"!vault", u"!secret",
                            u"!env", u"@Microsoft.KeyVault", u"%env(", u"ENC(", u"{{resolve:"}))
    return true;
  if (IsTemplateCall(value)) return true;
  // Where a platform keeps its secrets, read by name.
  if (StartsWithAny(value, {u"process.env.", u"os.environ", u"os.getenv", u"env.",           u"secrets.",
                            u"vars.",        u"var.",       u"local.",    u"data.",          u"module.",
                            u"settings.",    u"config.",    u"ENV[",      u"System.getenv",  u"arn:",
                            u"vault:",       u"ref+",       u"op://",     u"sm://",          u"secretmanager:",
                            u"awssm:",       u"file:",      u"keyvault:", u"azurekeyvault:", u"gcp:secretmanager"}))
    return true;
  if (IsStorePath(value) || IsNameGlob(value)) return true;
  // A path: an absolute one, or one from here or home; a name and a path.
  if (StartsWithAny(value, {u"/", u"./", u"../", u"~/"}) && !value.startsWith(QLatin1StringView("//"))) return true;
  if (IsNamedPath(value)) return true;
  return IsExpansion(value, place);
}

bool IsPublic(QStringView value) {
  const QStringView text = Unquoted(value.trimmed());
  if (text.isEmpty()) return false;
  return SecretFormats::IsPublicByDesign(text) || IsVersion(text) || NamesCredentialHeader(text);
}

bool IsMark(QStringView value) {
  const QStringView word = value.trimmed();
  if (word == QLatin1StringView("***") || word == QLatin1StringView("0")) return true;
  return word.startsWith(QLatin1StringView("...")) &&
         std::none_of(word.begin() + 3, word.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool IsWritten(QStringView value, QStringView after, Place place) {
  const QStringView word = value.trimmed();
  if (word.isEmpty()) return false;
  // (The writer's marks, "..." and "0", stand where a value was taken.)
  if (IsMark(word)) return false;
  if (IsPublic(word)) return false;
  const QChar first = word.front();
  // Structure, the rest of an operator ("==", ":=", "=>"), or a block
  // scalar's indicator ("|", ">-", "|2"), whose value is on the lines below.
  if (QStringView(u"[{(<=>!|").contains(first)) return false;
  if (IsReference(word, place)) return false;
  // A literal's prefix (SQL's N'', Python's b''): the string after it is
  // the value, and is read as one.
  if (word.size() == 1 && value.back() == word.back() && after.startsWith(u'\'') &&
      QStringView(u"NEBXUbrfRFnexu").contains(first))
    return false;
  // A reader may stop a word at a bracket that an expansion opened at its
  // end goes on with ("%" of "%[env(X)]"): the expansion decides.
  if (!after.isEmpty() && QStringView(u"$%#@<{").contains(word.back()) && value.back() == word.back()) {
    constexpr qsizetype kReach = 1024;
    const QString joined = word.toString().append(after.first(qMin(after.size(), kReach)));
    const qsizetype end = ExpansionEnd(joined, word.size() - 1, place);
    if (end > word.size() && IsExpansion(QStringView(joined).first(end), place)) return false;
  }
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
  // A size said of the value, not the value ("password:  16 bytes", as
  // kubectl describes a Secret).
  if (IsSize(word, after)) return false;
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
