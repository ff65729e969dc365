#include "tools/curl/CurlCodeGen.h"

#include "tools/escaping/BackslashEscape.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace CurlCodeGen {

namespace {

QString Join(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// What the code must send, read once from the command. A body sent with GET
// is derived as for any method that sends one; a multipart form replaces the
// body and leaves the content type (with its boundary) to the runtime.
struct Outgoing {
  QString method;
  QString url;
  bool body = false;
  QString bodyText;
  QString contentType;
  QList<CurlFormField> form;
  bool follow = true;
  bool verify = true;
  // -m in milliseconds, 0 for none.
  qint64 limitMs = 0;
  // A POST that curl chose for data, followed: a 301, 302 or 303 makes it a
  // GET without the body and without a content type curl chose itself.
  bool followedPost = false;
  bool typeChosen = false;
  const RestSpec* derived = nullptr;

  QStringList Headers(bool includeContentType) const {
    return form.isEmpty() ? derived->EffectiveHeaders(includeContentType) : derived->EffectiveHeaders(false);
  }
};

// curl counts its limit in whole milliseconds. A limit beyond 2^31-1 ms
// (24 days) is no limit in practice, and Node's timers would cut it to 1 ms.
qint64 LimitMs(const CurlCommand& command) {
  const double ms = std::floor(command.maxTime * 1000);
  return ms >= 1 && ms <= 2147483647.0 ? static_cast<qint64>(ms) : 0;
}

// The limit in seconds, as short as it can be written ("2.5", "20").
QString LimitSeconds(qint64 ms) { return QString::number(double(ms) / 1000, 'g', 12); }

// For clients that take whole seconds: the limit rounded up, so that a
// transfer curl lets finish is not cut short.
qint64 WholeSeconds(qint64 ms) { return (ms + 999) / 1000; }

// A part's Content-Disposition as curl writes it. Inside the quotes curl
// writes a quote as %22 and a line break as %0D / %0A, so that no name can
// end its quotes early or start a header of its own.
QString FormDisposition(const CurlFormField& field) {
  const auto quoted = [](const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1String("%22"));
    out.replace(QLatin1Char('\r'), QLatin1String("%0D"));
    out.replace(QLatin1Char('\n'), QLatin1String("%0A"));
    return QLatin1Char('"') + out + QLatin1Char('"');
  };
  QString disposition = QStringLiteral("form-data; name=") + quoted(field.name);
  if (field.file) disposition += QStringLiteral("; filename=") + quoted(field.fileName);
  return disposition;
}

// A part's own header lines, as curl writes them.
QStringList PartHead(const CurlFormField& field) {
  QStringList head{QStringLiteral("Content-Disposition: ") + FormDisposition(field)};
  if (!field.type.isEmpty()) head << QStringLiteral("Content-Type: ") + field.type;
  return head;
}

// FormData and PHP's field array give a text no type of its own, and a
// Blob or a file the file name curl does not send: a form with a typed text
// is written out as bytes instead.
bool HasTypedText(const QList<CurlFormField>& form) {
  return std::any_of(form.begin(), form.end(), [](const CurlFormField& f) { return !f.file && !f.type.isEmpty(); });
}

QString HeaderName(const QString& line) { return line.left(line.indexOf(QLatin1Char(':'))).trimmed().toLower(); }

// Names given on more than one header line, as first written.
QStringList RepeatedNames(const QStringList& lines) {
  // Each name's first line and how often it is given, in one pass.
  QHash<QString, qsizetype> count;
  QList<std::pair<QString, qsizetype>> firsts;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString name = HeaderName(lines.at(i));
    qsizetype& seen = count[name];
    if (seen++ == 0) firsts.append({name, i});
  }
  QStringList repeated;
  for (const auto& [name, first] : firsts)
    if (count.value(name) > 1) repeated << SplitHeader(lines.at(first)).at(0);
  return repeated;
}

// Header lines for a client that holds one value per name: the values of a
// repeated name join the first line of that name, with ", " as a list is
// joined (RFC 9110), cookies with "; ". One pass: each line finds its
// name's first line through a map and appends to that line's value.
QStringList JoinedHeaders(const QStringList& lines) {
  struct Joined {
    QString line;   // the first line, as written
    QString value;  // its value with the later ones joined; empty while alone
    bool repeated = false;
  };
  std::vector<Joined> out;
  QHash<QString, qsizetype> at;
  for (const QString& line : lines) {
    const QString name = HeaderName(line);
    const auto known = at.constFind(name);
    if (known == at.constEnd()) {
      at.insert(name, qsizetype(out.size()));
      out.push_back({line, QString(), false});
      continue;
    }
    Joined& first = out[size_t(*known)];
    if (!first.repeated) {
      first.value = SplitHeader(first.line).at(1);
      first.repeated = true;
    }
    // The value joined so far is read trimmed, as a line of its own would
    // be: after an empty value the separator loses its space.
    while (!first.value.isEmpty() && first.value.back().isSpace()) first.value.chop(1);
    first.value += name == QLatin1StringView("cookie") ? QLatin1StringView("; ") : QLatin1StringView(", ");
    first.value += SplitHeader(line).at(1);
  }
  QStringList joined;
  joined.reserve(qsizetype(out.size()));
  for (Joined& header : out)
    joined << (header.repeated ? SplitHeader(header.line).at(0) + QStringLiteral(": ") + header.value
                               : std::move(header.line));
  return joined;
}

bool IsAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0x7F) return false;
  return true;
}

// The PHP and PowerShell literals keep line ends as written, and a lone CR
// inside one would become a line feed once the program leaves the code
// editor: CR goes as an escape (`cr`) between quoted pieces, joined by `join`.
QString QuotedWithEscapedCr(const QString& text, QString (*quoted)(const QString&), const QString& cr,
                            const QString& join) {
  QStringList pieces;
  const QStringList runs = text.split(QLatin1Char('\r'));
  for (qsizetype i = 0; i < runs.size(); ++i) {
    if (i > 0) pieces << cr;
    if (!runs.at(i).isEmpty()) pieces << quoted(runs.at(i));
  }
  return pieces.join(join);
}

QString PhpQuoted(const QString& text) {
  if (!text.contains(QLatin1Char('\r'))) return SingleQuoted(text);
  return QuotedWithEscapedCr(text, SingleQuoted, QStringLiteral("\"\\r\""), QStringLiteral(" . "));
}

QString PowerShellQuoted(const QString& text) {
  if (!text.contains(QLatin1Char('\r'))) return SingleQuotedPS(text);
  // In parentheses, so that it is one value also as a command's argument.
  return QLatin1Char('(') + QuotedWithEscapedCr(text, SingleQuotedPS, QStringLiteral("\"`r\""), QStringLiteral(" + ")) +
         QLatin1Char(')');
}

class Reading {
 public:
  explicit Reading(const CurlCommand& command) : mProbe(command.request) {
    if (command.bodyWithGet) mProbe.Method = QStringLiteral("POST");
    mOut.method = command.SentMethod();
    mOut.url = command.request.NormalizedURL();
    mOut.form = command.form;
    mOut.body = mOut.form.isEmpty() && mProbe.SendsBody();
    if (mOut.body) {
      mOut.bodyText = mProbe.EffectiveBody();
      mOut.contentType = mProbe.ContentType();
    }
    mOut.follow = command.request.FollowRedirects;
    mOut.verify = command.request.VerifyCertificates;
    mOut.limitMs = LimitMs(command);
    // A bare record has no method of the command's: it sends its own.
    mOut.followedPost = mOut.follow && !command.method.isEmpty() && !command.methodGiven &&
                        mOut.method == QLatin1StringView("POST") && (mOut.body || !mOut.form.isEmpty());
    mOut.typeChosen = mProbe.HeaderValue(QStringLiteral("Content-Type")).isEmpty();
    mOut.derived = &mProbe;
  }
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;
  const Outgoing& operator*() const { return mOut; }
  const Outgoing* operator->() const { return &mOut; }

 private:
  RestSpec mProbe;
  Outgoing mOut;
};

bool IsHead(const QString& method) { return method.compare(QLatin1StringView("HEAD"), Qt::CaseInsensitive) == 0; }

// Headers a client sets itself and refuses to take from the caller.
bool JavaRefuses(const QString& name) {
  static const char* const names[] = {"connection", "content-length", "expect", "host", "upgrade"};
  for (const char* refused : names)
    if (name.compare(QLatin1StringView(refused), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The methods -Method takes by name; any other goes with -CustomMethod,
// which takes a text.
bool IsPowerShellMethod(const QString& method) {
  static const QStringList names = {"GET", "HEAD", "POST", "PUT", "DELETE", "TRACE", "OPTIONS", "MERGE", "PATCH"};
  return names.contains(method.toUpper());
}

// Whether a client sends this method in capitals where curl sends it as
// written: requests and PowerShell capitalise every method, fetch and
// HttpClient the ones they know by name.
bool CapitalisesMethod(const QString& method, qint64 language) {
  const QString upper = method.toUpper();
  if (method == upper) return false;
  if (language == 1 || language == 8) return true;
  static const QStringList fetchNames = {"DELETE", "GET", "HEAD", "OPTIONS", "POST", "PUT"};
  static const QStringList httpClientNames = fetchNames + QStringList{"PATCH", "TRACE"};
  if (language == 0) return fetchNames.contains(upper);
  if (language == 4) return httpClientNames.contains(upper);
  return false;
}

}  // namespace

QStringList HeaderPairs(const RestSpec& spec, bool includeContentType) {
  return spec.EffectiveHeaders(includeContentType);
}

QStringList SplitHeader(const QString& line) {
  const qsizetype colon = line.indexOf(QLatin1Char(':'));
  if (colon < 0) return {line.trimmed(), QString()};
  return {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()};
}

QString DoubleQuoted(const QString& text) { return BackslashEscape::Escape(text, BackslashEscape::Json, false, true); }

QString SingleQuoted(const QString& text) {
  QString out = text;
  out.replace(QLatin1String("\\"), QLatin1String("\\\\"));
  out.replace(QLatin1String("'"), QLatin1String("\\'"));
  return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString SingleQuotedPS(const QString& text) {
  // PowerShell also ends a single-quoted string at the typographic single
  // quotes, so each of them is doubled like the apostrophe.
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('\'');
  for (QChar c : text) {
    out += c;
    if (c == u'\'' || (c.unicode() >= 0x2018 && c.unicode() <= 0x201B)) out += c;
  }
  out += QLatin1Char('\'');
  return out;
}

QString SwiftQuoted(const QString& text) {
  // Swift knows only \0 \\ \t \n \r \" \' and \u{...}; every other control
  // character and the line separators go as \u{...} so the literal compiles.
  QString out = QStringLiteral("\"");
  for (char32_t c : text.toUcs4()) {
    switch (c) {
      case U'"':
        out += QLatin1String("\\\"");
        break;
      case U'\\':
        out += QLatin1String("\\\\");
        break;
      case U'\t':
        out += QLatin1String("\\t");
        break;
      case U'\n':
        out += QLatin1String("\\n");
        break;
      case U'\r':
        out += QLatin1String("\\r");
        break;
      default:
        if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029) {
          out += QLatin1String("\\u{") + QString::number(uint(c), 16).toUpper() + QLatin1Char('}');
        } else {
          out += QString::fromUcs4(&c, 1);
        }
    }
  }
  out += QLatin1Char('"');
  return out;
}

QString XojoString(const QString& text) {
  QString out = text;
  out.replace(QLatin1String("\""), QLatin1String("\"\""));
  out.replace(QLatin1String("\r\n"), QLatin1String("\" + Chr(13) + Chr(10) + \""));
  out.replace(QLatin1String("\n"), QLatin1String("\" + Chr(10) + \""));
  out.replace(QLatin1String("\r"), QLatin1String("\" + Chr(13) + \""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

QString GenJavaScript(const CurlCommand& command) {
  const Reading out(command);
  // fetch holds one value per name and sends a value's characters as bytes
  // (Latin-1): a text beyond ASCII goes as the characters of its UTF-8 bytes.
  const QStringList headers = JoinedHeaders(out->Headers(true));
  const bool bytesForm = HasTypedText(out->form);
  QStringList lines;
  // Node's fetch has no switch of its own for certificate checks.
  if (!out->verify) lines << QStringLiteral("process.env.NODE_TLS_REJECT_UNAUTHORIZED = \"0\";");
  if (bytesForm) {
    lines << QStringLiteral(
                 "const boundary = \"------------------------\" + "
                 "(await import(\"node:crypto\")).randomBytes(12).toString(\"hex\");")
          << QStringLiteral("const form = Buffer.concat([");
    QString before = QStringLiteral("\"--\"");
    for (const CurlFormField& field : out->form) {
      lines << "  Buffer.from(" + before + " + boundary + " +
                   DoubleQuoted("\r\n" + PartHead(field).join(QStringLiteral("\r\n")) + "\r\n\r\n") + "),";
      lines << (field.file ? "  (await import(\"node:fs\")).readFileSync(" + DoubleQuoted(field.value) + "),"
                           : "  Buffer.from(" + DoubleQuoted(field.value) + "),");
      before = QStringLiteral("\"\\r\\n--\"");
    }
    lines << "  Buffer.from(" + before + " + boundary + \"--\\r\\n\")," << QStringLiteral("]);");
  } else if (!out->form.isEmpty()) {
    lines << QStringLiteral("const form = new FormData();");
    for (const CurlFormField& field : out->form) {
      if (field.file) {
        lines << "form.append(" + DoubleQuoted(field.name) + ", new Blob([(await import(\"node:fs\")).readFileSync(" +
                     DoubleQuoted(field.value) + ")], { type: " + DoubleQuoted(field.type) + " }), " +
                     DoubleQuoted(field.fileName) + ");";
      } else {
        lines << "form.append(" + DoubleQuoted(field.name) + ", " + DoubleQuoted(field.value) + ");";
      }
    }
  }
  const bool body = out->body && !command.bodyWithGet;
  lines << "const response = await fetch(" + DoubleQuoted(out->url) + ", {";
  lines << "  method: " + DoubleQuoted(out->method) + ",";
  QStringList options;
  QStringList entries;
  for (const QString& header : headers) {
    const QStringList pair = SplitHeader(header);
    const QString value = IsAscii(pair.at(1)) ? DoubleQuoted(pair.at(1))
                                              : "Buffer.from(" + DoubleQuoted(pair.at(1)) + ").toString(\"latin1\")";
    entries << "    " + DoubleQuoted(pair.at(0)) + ": " + value;
  }
  if (bytesForm) entries << QStringLiteral("    \"Content-Type\": \"multipart/form-data; boundary=\" + boundary");
  if (!entries.isEmpty())
    options << QStringLiteral("  headers: {\n") + entries.join(QStringLiteral(",\n")) + QStringLiteral("\n  }");
  if (body) options << "  body: " + DoubleQuoted(out->bodyText);
  if (!out->form.isEmpty()) options << QStringLiteral("  body: form");
  // fetch follows redirects unless told otherwise; curl only with -L.
  if (!out->follow) options << QStringLiteral("  redirect: \"manual\"");
  if (out->limitMs > 0) options << "  signal: AbortSignal.timeout(" + QString::number(out->limitMs) + ")";
  if (!options.isEmpty()) lines << options.join(QStringLiteral(",\n"));
  lines << QStringLiteral("});") << QString() << QStringLiteral("const data = await response.text();")
        << QStringLiteral("console.log(data);");
  return Join(lines);
}

QString GenPython(const CurlCommand& command) {
  const Reading out(command);
  // A dict holds one value per name.
  const QStringList headers = JoinedHeaders(out->Headers(true));
  QStringList lines;
  lines << QStringLiteral("import requests") << QString() << "url = " + DoubleQuoted(out->url);
  if (!headers.isEmpty()) {
    lines << QStringLiteral("headers = {");
    for (const QString& header : headers) {
      const QStringList pair = SplitHeader(header);
      // http.client writes a text value as Latin-1 (and fails beyond it);
      // curl sends the bytes of the command, UTF-8.
      const QString value = IsAscii(pair.at(1)) ? DoubleQuoted(pair.at(1)) : DoubleQuoted(pair.at(1)) + ".encode()";
      lines << "    " + DoubleQuoted(pair.at(0)) + ": " + value + ",";
    }
    lines << QStringLiteral("}");
  }
  if (out->body) lines << "payload = " + DoubleQuoted(out->bodyText);
  if (!out->form.isEmpty()) {
    lines << QStringLiteral("files = [");
    for (const CurlFormField& field : out->form) {
      if (field.file) {
        lines << "    (" + DoubleQuoted(field.name) + ", (" + DoubleQuoted(field.fileName) + ", open(" +
                     DoubleQuoted(field.value) + ", \"rb\"), " + DoubleQuoted(field.type) + ")),";
      } else if (field.type.isEmpty()) {
        lines << "    (" + DoubleQuoted(field.name) + ", (None, " + DoubleQuoted(field.value) + ")),";
      } else {
        lines << "    (" + DoubleQuoted(field.name) + ", (None, " + DoubleQuoted(field.value) + ", " +
                     DoubleQuoted(field.type) + ")),";
      }
    }
    lines << QStringLiteral("]");
  }
  lines << QString();
  QString call = "response = requests.request(" + DoubleQuoted(out->method) + ", url";
  if (!headers.isEmpty()) call += QLatin1String(", headers=headers");
  // requests hands a str body to http.client, which encodes it as Latin-1
  // and fails on other characters; UTF-8 bytes go through as they are.
  if (out->body) call += QLatin1String(", data=payload.encode()");
  if (!out->form.isEmpty()) call += QLatin1String(", files=files");
  if (!out->follow) call += QLatin1String(", allow_redirects=False");
  if (!out->verify) call += QLatin1String(", verify=False");
  if (out->limitMs > 0) call += ", timeout=" + LimitSeconds(out->limitMs);
  lines << call + ")" << QStringLiteral("print(response.text)");
  return Join(lines);
}

QString GenPHP(const CurlCommand& command) {
  const Reading out(command);
  QStringList headers = out->Headers(true);
  const bool bytesForm = HasTypedText(out->form);
  QStringList lines{QStringLiteral("<?php")};
  if (bytesForm) {
    lines << QStringLiteral("$boundary = '------------------------' . bin2hex(random_bytes(12));");
    QString line = QStringLiteral("$form = '--' . $boundary . \"\\r\\n\"");
    for (const CurlFormField& field : out->form) {
      lines << line;
      for (const QString& head : PartHead(field)) lines << "    . " + PhpQuoted(head) + " . \"\\r\\n\"";
      lines << QStringLiteral("    . \"\\r\\n\"")
            << (field.file ? "    . file_get_contents(" + PhpQuoted(field.value) + ")"
                           : "    . " + PhpQuoted(field.value));
      line = QStringLiteral("    . \"\\r\\n--\" . $boundary . \"\\r\\n\"");
    }
    lines << QStringLiteral("    . \"\\r\\n--\" . $boundary . \"--\\r\\n\";");
  }
  lines << QStringLiteral("$ch = curl_init();") << QStringLiteral("curl_setopt_array($ch, [")
        << "    CURLOPT_URL => " + PhpQuoted(out->url) + "," << QStringLiteral("    CURLOPT_RETURNTRANSFER => true,");
  // A HEAD named as a custom method would wait for a body that never comes.
  // A method named is kept after a redirect, where a POST curl chose for
  // data becomes a GET after a 301, 302 or 303: libcurl does that for a
  // POST of its own.
  if (IsHead(out->method))
    lines << QStringLiteral("    CURLOPT_NOBODY => true,");
  else if (out->followedPost)
    lines << QStringLiteral("    CURLOPT_POST => true,");
  else
    lines << "    CURLOPT_CUSTOMREQUEST => " + PhpQuoted(out->method) + ",";
  // libcurl follows without end unless told; the curl tool stops at 50.
  if (out->follow)
    lines << QStringLiteral("    CURLOPT_FOLLOWLOCATION => true,") << QStringLiteral("    CURLOPT_MAXREDIRS => 50,");
  if (!out->verify)
    lines << QStringLiteral("    CURLOPT_SSL_VERIFYPEER => false,")
          << QStringLiteral("    CURLOPT_SSL_VERIFYHOST => 0,");
  if (out->limitMs > 0) lines << "    CURLOPT_TIMEOUT_MS => " + QString::number(out->limitMs) + ",";
  // libcurl writes a form's type itself, and leaves it out after a redirect
  // that makes the POST a GET; a header line would go along.
  const bool ownType = out->followedPost && out->typeChosen &&
                       out->contentType == QLatin1StringView("application/x-www-form-urlencoded");
  if (ownType)
    headers.removeIf([](const QString& line) { return HeaderName(line) == QLatin1StringView("content-type"); });
  if (!headers.isEmpty() || bytesForm) {
    lines << QStringLiteral("    CURLOPT_HTTPHEADER => [");
    for (const QString& header : headers) {
      // libcurl, like curl, sends no header written "Name:"; an empty one
      // is written "Name;".
      const QStringList pair = SplitHeader(header);
      lines << "        " + PhpQuoted(pair.at(1).isEmpty() ? pair.at(0) + QLatin1Char(';') : header) + ",";
    }
    if (bytesForm) lines << QStringLiteral("        'Content-Type: multipart/form-data; boundary=' . $boundary,");
    lines << QStringLiteral("    ],");
  }
  if (out->body) lines << "    CURLOPT_POSTFIELDS => " + PhpQuoted(out->bodyText) + ",";
  if (bytesForm) {
    lines << QStringLiteral("    CURLOPT_POSTFIELDS => $form,");
  } else if (!out->form.isEmpty()) {
    lines << QStringLiteral("    CURLOPT_POSTFIELDS => [");
    for (const CurlFormField& field : out->form) {
      lines << "        " + PhpQuoted(field.name) + " => " +
                   (field.file ? "new CURLFile(" + PhpQuoted(field.value) + ", " + PhpQuoted(field.type) + ", " +
                                     PhpQuoted(field.fileName) + ")"
                               : PhpQuoted(field.value)) +
                   ",";
    }
    lines << QStringLiteral("    ],");
  }
  lines << QStringLiteral("]);") << QString() << QStringLiteral("$response = curl_exec($ch);")
        << QStringLiteral("curl_close($ch);") << QStringLiteral("echo $response;");
  return Join(lines);
}

QString GenGo(const CurlCommand& command) {
  const Reading out(command);
  const bool body = out->body;
  QStringList lines;
  const bool form = !out->form.isEmpty();
  lines << QStringLiteral("package main") << QString() << QStringLiteral("import (");
  if (form) lines << QStringLiteral("\t\"bytes\"");
  if (!out->verify) lines << QStringLiteral("\t\"crypto/tls\"");
  lines << QStringLiteral("\t\"fmt\"") << QStringLiteral("\t\"io\"");
  if (form) lines << QStringLiteral("\t\"mime/multipart\"");
  lines << QStringLiteral("\t\"net/http\"");
  if (form) lines << QStringLiteral("\t\"net/textproto\"");
  const bool files = std::any_of(out->form.begin(), out->form.end(), [](const CurlFormField& f) { return f.file; });
  if (files) lines << QStringLiteral("\t\"os\"");
  if (body) lines << QStringLiteral("\t\"strings\"");
  if (out->limitMs > 0) lines << QStringLiteral("\t\"time\"");
  lines << QStringLiteral(")") << QString() << QStringLiteral("func main() {");
  if (body) lines << "\tbody := strings.NewReader(" + DoubleQuoted(out->bodyText) + ")";
  if (form) {
    // Each part with only the headers curl writes: its name, a file's name,
    // and a type where one is given or taken from a file's extension.
    lines << QStringLiteral("\tvar body bytes.Buffer") << QStringLiteral("\tform := multipart.NewWriter(&body)")
          << QStringLiteral("\taddPart := func(header textproto.MIMEHeader, data []byte) {")
          << QStringLiteral("\t\tpart, err := form.CreatePart(header)") << QStringLiteral("\t\tif err != nil {")
          << QStringLiteral("\t\t\tpanic(err)") << QStringLiteral("\t\t}") << QStringLiteral("\t\tpart.Write(data)")
          << QStringLiteral("\t}");
    int n = 0;
    for (const CurlFormField& field : out->form) {
      const QString disposition = FormDisposition(field);
      QString header = "textproto.MIMEHeader{\"Content-Disposition\": {" + DoubleQuoted(disposition) + "}";
      if (!field.type.isEmpty()) header += ", \"Content-Type\": {" + DoubleQuoted(field.type) + "}";
      header += QLatin1Char('}');
      if (field.file) {
        const QString file = QStringLiteral("file") + QString::number(++n);
        lines << "\t" + file + ", err := os.ReadFile(" + DoubleQuoted(field.value) + ")"
              << QStringLiteral("\tif err != nil {") << QStringLiteral("\t\tpanic(err)") << QStringLiteral("\t}")
              << "\taddPart(" + header + ", " + file + ")";
      } else {
        lines << "\taddPart(" + header + ", []byte(" + DoubleQuoted(field.value) + "))";
      }
    }
    lines << QStringLiteral("\tform.Close()");
  }
  lines << "\treq, err := http.NewRequest(" + DoubleQuoted(out->method) + ", " + DoubleQuoted(out->url) +
               (form   ? ", &body)"
                : body ? ", body)"
                       : ", nil)");
  lines << QStringLiteral("\tif err != nil {") << QStringLiteral("\t\tpanic(err)") << QStringLiteral("\t}");
  // Names set so far, case folded as Go's header map compares them.
  QSet<QString> set;
  for (const QString& header : out->Headers(true)) {
    const QStringList pair = SplitHeader(header);
    // A name given again is added, so that it goes on a line of its own as
    // curl sends it.
    const QString folded = pair.at(0).toCaseFolded();
    const bool again = set.contains(folded);
    set.insert(folded);
    lines << "\treq.Header." + QLatin1String(again ? "Add(" : "Set(") + DoubleQuoted(pair.at(0)) + ", " +
                 DoubleQuoted(pair.at(1)) + ")";
  }
  if (form) lines << QStringLiteral("\treq.Header.Set(\"Content-Type\", form.FormDataContentType())");
  lines << QString() << QStringLiteral("\tclient := &http.Client{");
  if (out->follow) {
    // Go's client stops after 10 redirects and names the page it came from
    // in a Referer of its own; curl follows 50 and sends only the Referer
    // the command gives.
    lines << QStringLiteral("\t\tCheckRedirect: func(req *http.Request, via []*http.Request) error {")
          << QStringLiteral("\t\t\tif len(via) > 50 {")
          << QStringLiteral("\t\t\t\treturn fmt.Errorf(\"stopped after 50 redirects\")") << QStringLiteral("\t\t\t}")
          << QStringLiteral("\t\t\tif referer := via[0].Header.Get(\"Referer\"); referer != \"\" {")
          << QStringLiteral("\t\t\t\treq.Header.Set(\"Referer\", referer)") << QStringLiteral("\t\t\t} else {")
          << QStringLiteral("\t\t\t\treq.Header.Del(\"Referer\")") << QStringLiteral("\t\t\t}");
    // A POST made a GET by the redirect goes without the type chosen for
    // its body, as curl sends it.
    if (out->followedPost && out->typeChosen) {
      lines << QStringLiteral("\t\t\tif req.Method != via[len(via)-1].Method {")
            << QStringLiteral("\t\t\t\treq.Header.Del(\"Content-Type\")") << QStringLiteral("\t\t\t}");
    }
    lines << QStringLiteral("\t\t\treturn nil") << QStringLiteral("\t\t},");
  } else {
    lines << QStringLiteral("\t\tCheckRedirect: func(req *http.Request, via []*http.Request) error {")
          << QStringLiteral("\t\t\treturn http.ErrUseLastResponse") << QStringLiteral("\t\t},");
  }
  if (!out->verify)
    lines << QStringLiteral("\t\tTransport: &http.Transport{TLSClientConfig: &tls.Config{InsecureSkipVerify: true}},");
  if (out->limitMs > 0) lines << "\t\tTimeout: " + QString::number(out->limitMs) + " * time.Millisecond,";
  lines << QStringLiteral("\t}") << QStringLiteral("\tresp, err := client.Do(req)");
  lines << QStringLiteral("\tif err != nil {") << QStringLiteral("\t\tpanic(err)") << QStringLiteral("\t}")
        << QStringLiteral("\tdefer resp.Body.Close()") << QString()
        << QStringLiteral("\tdata, _ := io.ReadAll(resp.Body)") << QStringLiteral("\tfmt.Println(string(data))")
        << QStringLiteral("}");
  return Join(lines);
}

QString GenCSharp(const CurlCommand& command) {
  const Reading out(command);
  QStringList lines;
  lines << QStringLiteral("using System.Net.Http;") << QStringLiteral("using System.Text;") << QString();
  // HttpClient follows redirects and checks certificates unless its
  // handler says otherwise.
  if (!out->follow || !out->verify) {
    lines << QStringLiteral("var handler = new HttpClientHandler();");
    if (!out->follow) lines << QStringLiteral("handler.AllowAutoRedirect = false;");
    if (!out->verify) {
      lines << QStringLiteral(
          "handler.ServerCertificateCustomValidationCallback = (message, certificate, chain, errors) => true;");
    }
    lines << QStringLiteral("using var client = new HttpClient(handler);");
  } else {
    lines << QStringLiteral("using var client = new HttpClient();");
  }
  if (out->limitMs > 0)
    lines << "client.Timeout = System.TimeSpan.FromMilliseconds(" + QString::number(out->limitMs) + ");";
  lines << "var request = new HttpRequestMessage(new HttpMethod(" + DoubleQuoted(out->method) + "), " +
               DoubleQuoted(out->url) + ");";
  for (const QString& header : out->Headers(false)) {
    const QStringList pair = SplitHeader(header);
    if (!IsAscii(pair.at(1))) {
      lines << "// " + pair.at(0) + " is left out: HttpClient refuses a header value beyond ASCII.";
      continue;
    }
    lines << "request.Headers.TryAddWithoutValidation(" + DoubleQuoted(pair.at(0)) + ", " + DoubleQuoted(pair.at(1)) +
                 ");";
  }
  if (out->body) {
    // StringContent takes a bare media type and throws on parameters; a
    // type with them ("; charset=UTF-8") is set whole afterwards.
    const QString type = out->contentType;
    const qsizetype semicolon = type.indexOf(QLatin1Char(';'));
    lines << "request.Content = new StringContent(" + DoubleQuoted(out->bodyText) + ", Encoding.UTF8, " +
                 DoubleQuoted(semicolon < 0 ? type : type.left(semicolon).trimmed()) + ");";
    if (semicolon >= 0) {
      lines << "request.Content.Headers.ContentType = System.Net.Http.Headers.MediaTypeHeaderValue.Parse(" +
                   DoubleQuoted(type) + ");";
    }
  }
  if (!out->form.isEmpty()) {
    // Parts built as bytes carry only the headers curl writes: their name,
    // a file's name, and a type only where one is given or taken from a
    // file's extension.
    lines << QStringLiteral("var form = new MultipartFormDataContent();");
    int n = 0;
    for (const CurlFormField& field : out->form) {
      const QString part = QStringLiteral("part") + QString::number(++n);
      const QString bytes = field.file ? "System.IO.File.ReadAllBytes(" + DoubleQuoted(field.value) + ")"
                                       : "Encoding.UTF8.GetBytes(" + DoubleQuoted(field.value) + ")";
      const QString disposition = FormDisposition(field);
      lines << "var " + part + " = new ByteArrayContent(" + bytes + ");"
            << part + ".Headers.ContentDisposition = System.Net.Http.Headers.ContentDispositionHeaderValue.Parse(" +
                   DoubleQuoted(disposition) + ");";
      if (!field.type.isEmpty()) {
        lines << part + ".Headers.ContentType = System.Net.Http.Headers.MediaTypeHeaderValue.Parse(" +
                     DoubleQuoted(field.type) + ");";
      }
      lines << "form.Add(" + part + ");";
    }
    lines << QStringLiteral("request.Content = form;");
  }
  lines << QString() << QStringLiteral("var response = await client.SendAsync(request);")
        << QStringLiteral("Console.WriteLine(await response.Content.ReadAsStringAsync());");
  return Join(lines);
}

QString GenJava(const CurlCommand& command) {
  const Reading out(command);
  QStringList lines;
  lines << QStringLiteral("import java.net.URI;") << QStringLiteral("import java.net.http.HttpClient;")
        << QStringLiteral("import java.net.http.HttpRequest;") << QStringLiteral("import java.net.http.HttpResponse;")
        << QString();
  // Java's client follows 5 redirects unless told otherwise; curl follows 50.
  if (out->follow) lines << QStringLiteral("System.setProperty(\"jdk.httpclient.redirects.retrylimit\", \"50\");");
  if (!out->verify) {
    // The client checks certificates and host names unless it is given a
    // context that trusts any certificate and the host check is off.
    lines << QStringLiteral("System.setProperty(\"jdk.internal.httpclient.disableHostnameVerification\", \"true\");")
          << QStringLiteral("javax.net.ssl.SSLContext insecure = javax.net.ssl.SSLContext.getInstance(\"TLS\");")
          << QStringLiteral(
                 "insecure.init(null, new javax.net.ssl.TrustManager[] {new javax.net.ssl.X509TrustManager() {")
          << QStringLiteral(
                 "    public void checkClientTrusted(java.security.cert.X509Certificate[] chain, String type) {}")
          << QStringLiteral(
                 "    public void checkServerTrusted(java.security.cert.X509Certificate[] chain, String type) {}")
          << QStringLiteral("    public java.security.cert.X509Certificate[] getAcceptedIssuers() {")
          << QStringLiteral("        return new java.security.cert.X509Certificate[0];") << QStringLiteral("    }")
          << QStringLiteral("}}, null);");
    // Java's client never follows redirects unless it is built to.
    lines << QStringLiteral("HttpClient client = HttpClient.newBuilder().sslContext(insecure)") +
                 (out->follow ? QStringLiteral(".followRedirects(HttpClient.Redirect.ALWAYS)") : QString()) +
                 QStringLiteral(".build();");
  } else if (out->follow) {
    lines << QStringLiteral(
        "HttpClient client = HttpClient.newBuilder().followRedirects(HttpClient.Redirect.ALWAYS).build();");
  } else {
    lines << QStringLiteral("HttpClient client = HttpClient.newHttpClient();");
  }
  lines << QStringLiteral("HttpRequest request = HttpRequest.newBuilder()")
        << "    .uri(URI.create(" + DoubleQuoted(out->url) + "))";
  if (out->limitMs > 0) lines << "    .timeout(java.time.Duration.ofMillis(" + QString::number(out->limitMs) + "))";
  for (const QString& header : out->Headers(true)) {
    const QStringList pair = SplitHeader(header);
    if (JavaRefuses(pair.at(0))) {
      lines << "    // " + pair.at(0) + " is left out: the client sets it itself and refuses it here.";
      continue;
    }
    if (!IsAscii(pair.at(1))) {
      // It would send each character beyond ASCII as "?".
      lines << "    // " + pair.at(0) + " is left out: the client cannot send a header value beyond ASCII.";
      continue;
    }
    lines << "    .header(" + DoubleQuoted(pair.at(0)) + ", " + DoubleQuoted(pair.at(1)) + ")";
  }
  if (out->body) {
    lines << "    .method(" + DoubleQuoted(out->method) + ", HttpRequest.BodyPublishers.ofString(" +
                 DoubleQuoted(out->bodyText) + "))";
  } else {
    lines << "    .method(" + DoubleQuoted(out->method) + ", HttpRequest.BodyPublishers.noBody())";
  }
  lines << QStringLiteral("    .build();") << QString()
        << QStringLiteral("HttpResponse<String> response = client.send(request, HttpResponse.BodyHandlers.ofString());")
        << QStringLiteral("System.out.println(response.body());");
  return Join(lines);
}

QString GenSwift(const CurlCommand& command) {
  const Reading out(command);
  QStringList lines;
  lines << QStringLiteral("import Foundation") << QString()
        << "var request = URLRequest(url: URL(string: " + SwiftQuoted(out->url) + ")!)"
        << "request.httpMethod = " + SwiftQuoted(out->method);
  for (const QString& header : JoinedHeaders(out->Headers(true))) {
    const QStringList pair = SplitHeader(header);
    lines << "request.setValue(" + SwiftQuoted(pair.at(1)) + ", forHTTPHeaderField: " + SwiftQuoted(pair.at(0)) + ")";
  }
  // URLSession refuses a GET with a body.
  if (out->body && !command.bodyWithGet)
    lines << "request.httpBody = " + SwiftQuoted(out->bodyText) + ".data(using: .utf8)";
  lines << QString()
        << QStringLiteral("let task = URLSession.shared.dataTask(with: request) { data, response, error in")
        << QStringLiteral("    if let data = data, let text = String(data: data, encoding: .utf8) {")
        << QStringLiteral("        print(text)") << QStringLiteral("    }") << QStringLiteral("}")
        << QStringLiteral("task.resume()");
  return Join(lines);
}

QString GenXojo(const CurlCommand& command) {
  const Reading out(command);
  QStringList lines;
  lines << QStringLiteral("Var http As New URLConnection");
  if (!out->follow) lines << QStringLiteral("http.FollowRedirects = False");
  if (!out->verify) lines << QStringLiteral("http.AllowCertificateValidation = False");
  for (const QString& header : JoinedHeaders(out->Headers(false))) {
    const QStringList pair = SplitHeader(header);
    lines << "http.RequestHeader(" + XojoString(pair.at(0)) + ") = " + XojoString(pair.at(1));
  }
  if (out->body) {
    lines << "http.SetRequestContent(" + XojoString(out->bodyText) + ", " + XojoString(out->contentType) + ")";
  }
  lines << QString() << QStringLiteral("Try")
        << "  Var response As String = http.SendSync(" + XojoString(out->method) + ", " + XojoString(out->url) + ", " +
               (out->limitMs > 0 ? QString::number(WholeSeconds(out->limitMs)) : QStringLiteral("30")) + ")"
        << QStringLiteral("  System.DebugLog(response)") << QStringLiteral("Catch err As RuntimeException")
        << QStringLiteral("  System.DebugLog(err.Message)") << QStringLiteral("End Try");
  return Join(lines);
}

QString GenPowerShell(const CurlCommand& command) {
  const Reading out(command);
  // A hashtable holds one value per name.
  const QStringList headers = JoinedHeaders(out->Headers(false));
  // Invoke-RestMethod turns the body of a GET into a query string.
  const bool body = out->body && !command.bodyWithGet;
  QStringList lines;
  if (!headers.isEmpty()) {
    lines << QStringLiteral("$headers = @{");
    for (const QString& header : headers) {
      const QStringList pair = SplitHeader(header);
      lines << "    " + PowerShellQuoted(pair.at(0)) + " = " + PowerShellQuoted(pair.at(1));
    }
    lines << QStringLiteral("}");
  }
  if (body) lines << "$body = " + PowerShellQuoted(out->bodyText);
  if (!headers.isEmpty() || body) lines << QString();
  // -Method fails on a name it does not know; -CustomMethod takes any text,
  // quoted so that no quote, variable or operator in it is read.
  const QString method = IsPowerShellMethod(out->method)
                             ? " -Method " + out->method.left(1).toUpper() + out->method.mid(1).toLower()
                             : " -CustomMethod " + PowerShellQuoted(out->method);
  QString call = "$response = Invoke-RestMethod -Uri " + PowerShellQuoted(out->url) + method;
  if (!headers.isEmpty()) call += QLatin1String(" -Headers $headers");
  if (body) call += " -Body $body -ContentType " + PowerShellQuoted(out->contentType);
  if (!out->verify) call += QLatin1String(" -SkipCertificateCheck");
  if (out->limitMs > 0) call += " -TimeoutSec " + QString::number(WholeSeconds(out->limitMs));
  lines << call << QStringLiteral("$response");
  return Join(lines);
}

QStringList NotCarried(const CurlCommand& command, qint64 language) {
  QStringList items = command.leftOut;
  const Reading out(command);
  // Clients that send one line per header name.
  if (language == 0 || language == 1 || language == 4 || language >= 6) {
    for (const QString& name : RepeatedNames(out->Headers(true)))
      items << "-H " + name + " given more than once (sent as one line, the values joined)";
  }
  if (language == 5 && out->followedPost && out->typeChosen)
    items << QStringLiteral("-L (after a redirect that makes the POST a GET, the Content-Type is sent again)");
  // Both HttpClients take header values in ASCII only.
  if (language == 4 || language == 5) {
    for (const QString& header : out->Headers(language == 5)) {
      const QStringList pair = SplitHeader(header);
      if (!IsAscii(pair.at(1)))
        items << "-H " + pair.at(0) + " (a value beyond ASCII, which HttpClient cannot send; left out)";
    }
  }
  const RestSpec& spec = command.request;
  const QString method = command.SentMethod();
  if (CapitalisesMethod(method, language))
    items << QStringLiteral("-X ") + method + QStringLiteral(" (sent as ") + method.toUpper() + QStringLiteral(")");
  // Per language: 0 JS, 1 Python, 2 PHP, 3 Go, 4 C#, 5 Java, 6 Swift, 7 Xojo, 8 PowerShell.
  const bool formLanguage = language >= 0 && language <= 4;
  if (!command.form.isEmpty() && !formLanguage) items << QStringLiteral("-F (the form is not sent)");
  if (command.bodyWithGet && (language == 0 || language == 6 || language == 8))
    items << QStringLiteral("the body of the GET (this client sends none with GET)");
  if (!spec.FollowRedirects && (language == 6 || language == 8))
    items << QStringLiteral("not following redirects (this client follows them)");
  if (!spec.VerifyCertificates && language == 6) items << QStringLiteral("-k (certificates are still checked)");
  // URLSession.shared has no limit for a whole transfer; Xojo and
  // PowerShell take whole seconds only.
  const qint64 limitMs = LimitMs(command);
  if (limitMs > 0 && language == 6) items << "-m " + LimitSeconds(limitMs) + " (no time limit is set)";
  if (limitMs % 1000 != 0 && (language == 7 || language == 8))
    items << "-m " + LimitSeconds(limitMs) + " (rounded up to " + QString::number(WholeSeconds(limitMs)) +
                 (WholeSeconds(limitMs) == 1 ? " second)" : " seconds)");
  return items;
}

QString Generate(const CurlCommand& command, qint64 language) {
  switch (language) {
    case 0:
      return GenJavaScript(command);
    case 1:
      return GenPython(command);
    case 2:
      return GenPHP(command);
    case 3:
      return GenGo(command);
    case 4:
      return GenCSharp(command);
    case 5:
      return GenJava(command);
    case 6:
      return GenSwift(command);
    case 7:
      return GenXojo(command);
    case 8:
      return GenPowerShell(command);
    default:
      return {};
  }
}

QStringList LanguageNames() {
  return {"JavaScript (fetch)", "Python (requests)",  "PHP (cURL)",           "Go (net/http)", "C# (HttpClient)",
          "Java (HttpClient)",  "Swift (URLSession)", "Xojo (URLConnection)", "PowerShell"};
}

QString HighlightFor(qint64 language) {
  switch (language) {
    case 0:
      return QStringLiteral("javascript");
    case 2:
      return QStringLiteral("php");
    case 5:
      return QStringLiteral("java");
    case 3:
    case 4:
      return QStringLiteral("c");
    default:
      return QStringLiteral("text");
  }
}

}  // namespace CurlCodeGen
