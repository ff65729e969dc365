#include "tools/rest/RestSupport.h"

#include "base/ByteOrderMark.h"
#include "base/NumberFormat.h"
#include "base/TextScan.h"
#include "tools/escaping/ShellWords.h"
#include "base/UnicodeUtil.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <cmath>
#include <utility>

namespace RestSupport {

namespace {

// Pasted text may end its lines with CR LF or CR; a continuation before
// either joins the lines all the same. A CR written as $'\r' is not a line
// end and stays.
QString UnifyLineEnds(const QString& commandLine) {
  QString text = commandLine;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

QStringList TokenizeShell(const QString& commandLine) { return ShellWords::Split(UnifyLineEnds(commandLine)); }

bool IsBareUrl(QStringView trimmed) {
  return (trimmed.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive) ||
          trimmed.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive)) &&
         !trimmed.contains(QLatin1Char(' ')) && !trimmed.contains(QLatin1Char('\n'));
}

bool LooksLikeCurl(const QString& text) {
  QStringView trimmed = ByteOrderMark::Skip(text).trimmed();
  if (trimmed.startsWith(QLatin1StringView("$ "))) trimmed = trimmed.sliced(2).trimmed();
  return (trimmed.size() == 4 && TextScan::StartsWithLower(trimmed, QLatin1StringView("curl"))) ||
         TextScan::StartsWithLower(trimmed, QLatin1StringView("curl "));
}

bool HasHeader(const QStringList& lines, const QString& name) {
  const QString prefix = name.toLower() + QLatin1Char(':');
  for (const QString& line : lines)
    if (line.trimmed().toLower().startsWith(prefix)) return true;
  return false;
}

namespace {

// cURL's -m takes fractions; anything unreadable counts as 0 and is then
// raised to the 1 second minimum.
qint64 ClampedSeconds(const QString& value) {
  bool ok = false;
  const double seconds = value.trimmed().toDouble(&ok);
  if (!ok || std::isnan(seconds)) return 1;
  if (seconds >= 60) return 60;
  if (seconds < 1) return 1;
  return static_cast<qint64>(seconds);
}

struct CurlOption {
  const char* longName;
  char16_t shortName;
  bool takesValue;
};

const CurlOption kCurlOptions[] = {
#include "tools/rest/CurlOptionTable.inc"
};

// An option word read against curl's table: its name there, whether it
// takes a value, and for a switch whether the word sets it back to curl's
// default ("--no-location" after "-L", "--keepalive" after
// "--no-keepalive"). Unknown words have an empty name.
struct Recognised {
  QString name;
  bool takesValue = false;
  bool off = false;
};

Recognised LongOption(const QString& name) {
  for (const CurlOption& option : kCurlOptions)
    if (name == QLatin1StringView(option.longName)) return {name, option.takesValue};
  // curl turns any switch off with "--no-" and on again without it.
  const bool negated = name.startsWith(QLatin1StringView("no-"));
  const QString other = negated ? name.mid(3) : QStringLiteral("no-") + name;
  for (const CurlOption& option : kCurlOptions)
    if (other == QLatin1StringView(option.longName) && !option.takesValue) return {other, false, true};
  return {};
}

Recognised ShortOption(QChar letter) {
  for (const CurlOption& option : kCurlOptions)
    if (option.shortName != 0 && letter == QChar(option.shortName))
      return {QString::fromLatin1(option.longName), option.takesValue};
  return {};
}

// Options that change only what curl shows or where it writes, or what
// every runtime does by itself: nothing to carry, nothing to report.
bool ChangesNothingSent(const QString& name) {
  static const QSet<QString> names = {"silent",
                                      "show-error",
                                      "verbose",
                                      "output",
                                      "remote-name",
                                      "remote-name-all",
                                      "write-out",
                                      "include",
                                      "progress-bar",
                                      "no-progress-meter",
                                      "fail",
                                      "fail-with-body",
                                      "stderr",
                                      "trace",
                                      "trace-ascii",
                                      "trace-time",
                                      "create-dirs",
                                      "dump-header",
                                      "connect-timeout",
                                      "retry",
                                      "retry-delay",
                                      "retry-max-time",
                                      "retry-all-errors",
                                      "retry-connrefused",
                                      "compressed",
                                      "globoff",
                                      "no-buffer",
                                      "no-keepalive",
                                      "keepalive-time",
                                      "styled-output",
                                      "no-styled-output",
                                      "output-dir",
                                      "remote-header-name",
                                      "max-filesize",
                                      "tcp-nodelay",
                                      "path-as-is",
                                      "http1.1"};
  return names.contains(name) || (name.startsWith(QLatin1StringView("no-")) && names.contains(name.mid(3)));
}

// Percent encoding as curl's --data-urlencode writes it: letters, digits
// and - . _ ~ stay, a space becomes "+".
QString CurlEscape(const QString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  QByteArray out;
  for (char c : text.toUtf8()) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
        byte == '.' || byte == '_' || byte == '~') {
      out += c;
    } else if (byte == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return QString::fromLatin1(out);
}

// One --data-urlencode value as curl reads it: the first "=" ends a name
// and starts text; without one, "@" names a file ("name@file", "@file").
// Nothing for a file, which is never read.
std::optional<QString> UrlencodedPart(const QString& value) {
  if (value.startsWith(QLatin1Char('@'))) return std::nullopt;
  const qsizetype eq = value.indexOf(QLatin1Char('='));
  if (eq < 0) {
    if (value.contains(QLatin1Char('@'))) return std::nullopt;
    return CurlEscape(value);
  }
  if (eq == 0) return CurlEscape(value.mid(1));
  return value.left(eq) + QLatin1Char('=') + CurlEscape(value.mid(eq + 1));
}

// One -H value as curl sends it. "Name:" with nothing after the colon sends
// no such header, not even the one curl or a client would add by itself;
// "Name;" sends the header with an empty value. A removal is named only for
// a header some client adds on its own, since for any other both send none.
void AddHeader(const QString& written, const QString& value, QStringList& headers, QStringList& removed,
               QStringList& leftOut) {
  static const QSet<QString> added = {"accept",         "accept-encoding",   "connection",
                                      "content-length", "content-type",      "expect",
                                      "host",           "transfer-encoding", "user-agent"};
  const qsizetype colon = value.indexOf(QLatin1Char(':'));
  const QString name = value.left(colon).trimmed();
  if (colon > 0 && !name.isEmpty() && value.mid(colon + 1).trimmed().isEmpty()) {
    removed << value;
    if (added.contains(name.toLower()))
      leftOut << written + QLatin1Char(' ') + name + QStringLiteral(": (curl sends no ") + name +
                     QStringLiteral(" header; the code's client may send its own)");
    return;
  }
  const qsizetype semicolon = value.indexOf(QLatin1Char(';'));
  if (colon < 0 && semicolon > 0 && !value.left(semicolon).trimmed().isEmpty() &&
      value.mid(semicolon + 1).trimmed().isEmpty()) {
    headers << value.left(semicolon).trimmed() + QLatin1Char(':');
    return;
  }
  headers << value;
}

bool IsUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder(bytes);
  return !decoder.hasError();
}

// The content type curl gives a file part, from the name's extension.
QString FileType(const QString& fileName) {
  static const std::pair<const char*, const char*> types[] = {
      {".gif", "image/gif"},       {".jpg", "image/jpeg"},     {".jpeg", "image/jpeg"}, {".png", "image/png"},
      {".svg", "image/svg+xml"},   {".txt", "text/plain"},     {".htm", "text/html"},   {".html", "text/html"},
      {".pdf", "application/pdf"}, {".xml", "application/xml"}};
  for (const auto& [extension, type] : types)
    if (fileName.endsWith(QLatin1StringView(extension), Qt::CaseInsensitive)) return QString::fromLatin1(type);
  return QStringLiteral("application/octet-stream");
}

// One -F argument: "name=value", "name=@path" (a file), with ";type=" and
// ";filename=" after it. "name=<path" (a file's text) cannot be carried
// without reading the file.
std::optional<CurlFormField> FormField(const QString& argument, bool literal) {
  const qsizetype eq = argument.indexOf(QLatin1Char('='));
  if (eq < 0) return std::nullopt;
  CurlFormField field;
  field.name = argument.left(eq);
  QString rest = argument.mid(eq + 1);
  if (literal) {
    field.value = rest;
    return field;
  }
  if (rest.startsWith(QLatin1Char('<'))) return std::nullopt;
  field.file = rest.startsWith(QLatin1Char('@'));
  if (field.file) rest.remove(0, 1);
  QStringList pieces = rest.split(QLatin1Char(';'));
  field.value = pieces.takeFirst();
  for (const QString& piece : std::as_const(pieces)) {
    if (piece.startsWith(QLatin1StringView("type="))) {
      field.type = piece.mid(5);
    } else if (piece.startsWith(QLatin1StringView("filename="))) {
      field.fileName = piece.mid(9);
    } else {
      // Not a parameter: the semicolon was part of the value.
      field.value += QLatin1Char(';') + piece;
    }
  }
  if (field.file) {
    if (field.fileName.isEmpty()) field.fileName = field.value.section(QLatin1Char('/'), -1);
    if (field.type.isEmpty()) field.type = FileType(field.fileName);
  }
  return field;
}

}  // namespace

std::optional<CurlCommand> ReadCurl(const QString& commandText) {
  // A command saved to a file with a byte-order mark: the mark is no part of
  // the first word.
  const QString& commandLine = ByteOrderMark::LengthAtStart(commandText) ? commandText.sliced(1) : commandText;
  if (!LooksLikeCurl(commandLine)) return std::nullopt;
  QStringList words;
  QStringList notUtf8;
  for (const QByteArray& word : ShellWords::Split(UnicodeUtil::CodePoints(UnifyLineEnds(commandLine)))) {
    words << QString::fromUtf8(word);
    // $'\351' stands for one byte, which is no text of its own.
    if (!IsUtf8(word)) notUtf8 << words.last();
  }
  if (words.isEmpty()) return std::nullopt;
  if (words.first() == QLatin1StringView("$")) words.removeFirst();
  if (words.isEmpty() || words.first().toLower() != QLatin1StringView("curl")) return std::nullopt;

  CurlCommand command;
  RestSpec& spec = command.request;
  spec.FollowRedirects = false;
  QStringList headers;
  // Header names given with nothing after the colon: curl sends no such
  // header, not even its own.
  QStringList removed;
  QStringList data;
  QString json;
  bool methodGiven = false;
  bool jsonGiven = false;
  bool dataGiven = false;
  bool get = false;
  bool userWithoutPassword = false;
  QStringList& leftOut = command.leftOut;
  // The entry each switch the request cannot carry has in `leftOut`, so that
  // turning it off again takes it out.
  QHash<QString, QString> switchesOn;
  for (const QString& word : std::as_const(notUtf8)) {
    const QString shown = word.size() > 40 ? word.left(39) + QChar(0x2026) : word;
    leftOut << shown + QStringLiteral(" (bytes that are not UTF-8 text; sent as U+FFFD)");
  }

  // Applies one option, named as in curl's table, with its value.
  auto apply = [&](const QString& written, const Recognised& option, const QString& value) {
    const QString& name = option.name;
    if (name == QLatin1StringView("request")) {
      spec.Method = value.toUpper();
      command.method = value;
      command.methodGiven = true;
      methodGiven = true;
    } else if (name == QLatin1StringView("header")) {
      if (value.startsWith(QLatin1Char('@')))
        leftOut << written + QStringLiteral(" ") + value + QStringLiteral(" (a file is not read)");
      else
        AddHeader(written, value, headers, removed, leftOut);
    } else if (name == QLatin1StringView("data") || name == QLatin1StringView("data-ascii") ||
               name == QLatin1StringView("data-binary") || name == QLatin1StringView("data-raw")) {
      if (name != QLatin1StringView("data-raw") && value.startsWith(QLatin1Char('@')))
        leftOut << written + QStringLiteral(" ") + value + QStringLiteral(" (a file is not read; sent as text)");
      data << value;
      dataGiven = true;
    } else if (name == QLatin1StringView("json")) {
      json += value;
      jsonGiven = true;
    } else if (name == QLatin1StringView("data-urlencode")) {
      if (std::optional<QString> part = UrlencodedPart(value))
        data << *part;
      else
        leftOut << written + QStringLiteral(" ") + value + QStringLiteral(" (a file is not read)");
      dataGiven = true;
    } else if (name == QLatin1StringView("form") || name == QLatin1StringView("form-string")) {
      const std::optional<CurlFormField> field = FormField(value, name == QLatin1StringView("form-string"));
      if (field)
        command.form << *field;
      else
        leftOut << written + QStringLiteral(" ") + value;
    } else if (name == QLatin1StringView("user")) {
      spec.AuthKind = RestSpec::AuthBasic;
      const qsizetype colon = value.indexOf(QLatin1Char(':'));
      userWithoutPassword = colon < 0;
      if (colon < 0) {
        spec.AuthUser = value;
      } else {
        spec.AuthUser = value.left(colon);
        spec.AuthPass = value.mid(colon + 1);
      }
    } else if (name == QLatin1StringView("user-agent")) {
      headers << QStringLiteral("User-Agent: ") + value;
    } else if (name == QLatin1StringView("cookie")) {
      // Without "=" curl reads the word as a cookie file's name.
      if (value.contains(QLatin1Char('=')))
        headers << QStringLiteral("Cookie: ") + value;
      else
        leftOut << written + QStringLiteral(" ") + value + QStringLiteral(" (a cookie file is not read)");
    } else if (name == QLatin1StringView("referer")) {
      headers << QStringLiteral("Referer: ") + value;
    } else if (name == QLatin1StringView("max-time")) {
      spec.TimeoutSeconds = ClampedSeconds(value);
      // curl refuses a limit that is not a number; the last -m given holds.
      bool ok = false;
      const double seconds = value.trimmed().toDouble(&ok);
      if (ok && std::isfinite(seconds) && seconds >= 0)
        command.maxTime = seconds;
      else
        leftOut << written + QStringLiteral(" ") + value + QStringLiteral(" (not a number of seconds)");
    } else if (name == QLatin1StringView("url")) {
      spec.Url = value;
    } else if (name == QLatin1StringView("location")) {
      spec.FollowRedirects = !option.off;
    } else if (name == QLatin1StringView("insecure")) {
      spec.VerifyCertificates = option.off;
    } else if (name == QLatin1StringView("head")) {
      if (!option.off) {
        spec.Method = QStringLiteral("HEAD");
        command.method.clear();
        command.methodGiven = false;
        methodGiven = true;
      } else if (command.method.isEmpty() && spec.Method == QLatin1StringView("HEAD")) {
        // The HEAD came from -I, not from -X: the method is decided anew.
        spec.Method = QStringLiteral("GET");
        methodGiven = false;
      }
    } else if (name == QLatin1StringView("get")) {
      get = !option.off;
    } else if (ChangesNothingSent(name)) {
    } else if (option.takesValue) {
      leftOut << (value.isNull() ? written : written + QLatin1Char(' ') + value);
    } else {
      if (switchesOn.contains(name)) leftOut.removeOne(switchesOn.take(name));
      if (!option.off) {
        leftOut << written;
        switchesOn.insert(name, written);
      }
    }
  };

  for (qsizetype i = 1; i < words.size(); ++i) {
    const QString& word = words.at(i);
    if (word.startsWith(QLatin1StringView("--")) && word.size() > 2) {
      const Recognised option = LongOption(word.mid(2));
      if (option.name.isEmpty()) {
        leftOut << word;
        continue;
      }
      QString value;
      if (option.takesValue) value = i + 1 < words.size() ? words.at(++i) : QStringLiteral("");
      apply(word, option, value);
    } else if (word.startsWith(QLatin1Char('-')) && word.size() > 1 && word != QLatin1StringView("--")) {
      // Short options may share one dash; one that takes a value takes the
      // rest of the word, or the next word when nothing is left.
      for (qsizetype k = 1; k < word.size(); ++k) {
        const QString written = QStringLiteral("-") + word.at(k);
        const Recognised option = ShortOption(word.at(k));
        if (option.name.isEmpty()) {
          leftOut << written;
          break;
        }
        if (!option.takesValue) {
          apply(written, option, QString());
          continue;
        }
        QString value = word.mid(k + 1);
        if (value.isEmpty()) value = i + 1 < words.size() ? words.at(++i) : QStringLiteral("");
        apply(written, option, value);
        break;
      }
    } else if (word.startsWith(QLatin1Char('-'))) {
      continue;
    } else if (spec.Url.isEmpty()) {
      spec.Url = word;
    } else {
      leftOut << word + QStringLiteral(" (only the first address is converted)");
    }
  }

  if (userWithoutPassword)
    leftOut << QStringLiteral("-u ") + spec.AuthUser + QStringLiteral(" (curl asks for the password; ") +
                   (spec.AuthPass.isEmpty() ? QStringLiteral("an empty one is sent)")
                                            : QStringLiteral("the one given before is sent)"));
  if (jsonGiven) {
    data << json;
    const QStringList named = headers + removed;
    if (!HasHeader(named, QStringLiteral("Content-Type"))) headers << QStringLiteral("Content-Type: application/json");
    if (!HasHeader(named, QStringLiteral("Accept"))) headers << QStringLiteral("Accept: application/json");
  }
  if (get && !data.isEmpty()) {
    // -G: the data goes to the query string and the request stays a GET.
    spec.Url +=
        (spec.Url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + data.join(QLatin1Char('&'));
    data.clear();
    if (!methodGiven) spec.Method = QStringLiteral("GET");
    methodGiven = true;
  }
  if (!command.form.isEmpty()) {
    if (!data.isEmpty()) leftOut << QStringLiteral("data beside -F (curl refuses both)");
    data.clear();
    if (!methodGiven) spec.Method = QStringLiteral("POST");
  }
  spec.Headers = headers.join(QLatin1Char('\n'));
  if (data.isEmpty()) {
    spec.BodyType = RestSpec::BodyNone;
    command.method = command.SentMethod();
    return command;
  }
  spec.Body = data.join(QLatin1Char('&'));
  if (!methodGiven) spec.Method = QStringLiteral("POST");
  command.bodyWithGet = spec.Method == QLatin1StringView("GET");
  command.method = command.SentMethod();

  const QString type = spec.HeaderValue(QStringLiteral("Content-Type")).toLower();
  const bool typeRemoved = HasHeader(removed, QStringLiteral("Content-Type"));
  const QString body = spec.Body.trimmed();
  const bool multiLine = spec.Body.contains(QLatin1Char('\n')) || spec.Body.contains(QLatin1Char('\r'));
  if (type.contains(QLatin1StringView("json")) ||
      (type.isEmpty() && (body.startsWith(QLatin1Char('{')) || body.startsWith(QLatin1Char('['))))) {
    spec.BodyType = RestSpec::BodyJson;
    // Data that looks like JSON goes as JSON, as the REST Client reads it;
    // curl itself calls it a form.
    if (type.isEmpty() && dataGiven && !typeRemoved)
      leftOut << QStringLiteral(
          "the content type of data that looks like JSON "
          "(sent as application/json, where curl sends application/x-www-form-urlencoded)");
  } else if (type.isEmpty() && dataGiven && multiLine) {
    // curl sends data as a form whatever it holds, and as it is: a body of
    // several lines stays text, with the form's type written out.
    spec.BodyType = RestSpec::BodyText;
    if (!typeRemoved)
      spec.Headers += (spec.Headers.isEmpty() ? QString() : QStringLiteral("\n")) +
                      QStringLiteral("Content-Type: application/x-www-form-urlencoded");
  } else if (type.contains(QLatin1StringView("x-www-form-urlencoded")) || type.isEmpty()) {
    // A form body of several lines would be re-encoded line by line; curl
    // sends it as written.
    spec.BodyType = multiLine ? RestSpec::BodyText : RestSpec::BodyForm;
  } else {
    spec.BodyType = RestSpec::BodyText;
  }
  return command;
}

std::optional<RestSpec> ParseCurl(const QString& commandLine) {
  std::optional<CurlCommand> command = ReadCurl(commandLine);
  if (!command) return std::nullopt;
  return std::move(command->request);
}

QString NotCarriedText(const QStringList& items) {
  constexpr qsizetype kShown = 5;
  QStringList shown;
  QSet<QString> distinct;
  for (const QString& item : items) {
    if (distinct.contains(item)) continue;
    distinct.insert(item);
    shown << item;
    if (shown.size() == kShown) break;
  }
  // The rest, repeats of the items shown included, as a count.
  const qsizetype more = items.size() - shown.size();
  QString text = shown.join(QStringLiteral(", "));
  if (more > 0) text += QStringLiteral(" and ") + NumberFormat::Format(more, "#,0") + QStringLiteral(" more");
  return text;
}

QStringList NotImported(const CurlCommand& command, const QStringList& methods) {
  QStringList items = command.leftOut;
  const QString method = command.SentMethod();
  const QString upper = method.toUpper();
  const bool offered = methods.contains(upper);
  if (!offered)
    items << QStringLiteral("-X ") + method + QStringLiteral(" (sent as GET)");
  else if (method != upper)
    items << QStringLiteral("-X ") + method + QStringLiteral(" (sent as ") + upper + QLatin1Char(')');
  const RestSpec& spec = command.request;
  const bool hasBody = spec.BodyType != RestSpec::BodyNone && !spec.Body.trimmed().isEmpty();
  if (hasBody && (!offered || upper == QLatin1StringView("GET")))
    items << QStringLiteral("the body of the GET (none is sent with GET)");
  if (!command.form.isEmpty()) items << QStringLiteral("-F (a multipart form cannot be sent from here)");
  return items;
}

QString StatusText(qint64 code) {
  static const QHash<qint64, QString> phrases = {
      {100, QStringLiteral("Continue")},
      {101, QStringLiteral("Switching Protocols")},
      {200, QStringLiteral("OK")},
      {201, QStringLiteral("Created")},
      {202, QStringLiteral("Accepted")},
      {204, QStringLiteral("No Content")},
      {206, QStringLiteral("Partial Content")},
      {301, QStringLiteral("Moved Permanently")},
      {302, QStringLiteral("Found")},
      {303, QStringLiteral("See Other")},
      {304, QStringLiteral("Not Modified")},
      {307, QStringLiteral("Temporary Redirect")},
      {308, QStringLiteral("Permanent Redirect")},
      {400, QStringLiteral("Bad Request")},
      {401, QStringLiteral("Unauthorized")},
      {403, QStringLiteral("Forbidden")},
      {404, QStringLiteral("Not Found")},
      {405, QStringLiteral("Method Not Allowed")},
      {406, QStringLiteral("Not Acceptable")},
      {408, QStringLiteral("Request Timeout")},
      {409, QStringLiteral("Conflict")},
      {410, QStringLiteral("Gone")},
      {415, QStringLiteral("Unsupported Media Type")},
      {418, QStringLiteral("I'm a teapot")},
      {422, QStringLiteral("Unprocessable Entity")},
      {429, QStringLiteral("Too Many Requests")},
      {500, QStringLiteral("Internal Server Error")},
      {501, QStringLiteral("Not Implemented")},
      {502, QStringLiteral("Bad Gateway")},
      {503, QStringLiteral("Service Unavailable")},
      {504, QStringLiteral("Gateway Timeout")},
  };
  return phrases.value(code);
}

}  // namespace RestSupport
