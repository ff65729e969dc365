// Every command of a table is sent by the real curl and by the program that
// cURL to Code writes for it, in each language whose runtime is installed,
// against a loopback server that records what arrives. The requests must be
// the same, apart from what a runtime adds by itself (its User-Agent, its
// Accept-Encoding, connection handling, header order, header name case and a
// charset added to a content type) and a multipart boundary, unless the
// converter says that the language cannot carry part of the command.
#include "tests/support/LocalHttpServer.h"
#include "tools/curl/CurlCodeGen.h"
#include "tools/rest/RestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <unistd.h>
#include <memory>
#include <optional>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// One request as it arrived: head as sent, body with any chunking removed.
using Arrived = LocalHttpServer::Request;

// Every request to the server: "/redirect..." answers 302 to "/landed",
// "/chain/N" to "/chain/N-1"; everything else 200 with a short body.
// Closing after each answer lets every client end at once, with no
// connection kept for later.
void Answer(QTcpSocket* socket, const Arrived& request) {
  const int chain = request.target.startsWith("/chain/") ? request.target.mid(7).toInt() : 0;
  const bool redirect = request.target.startsWith("/redirect") || chain > 0;
  const QByteArray location = chain > 0 ? "/chain/" + QByteArray::number(chain - 1) : QByteArray("/landed");
  QByteArray reply = redirect ? "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\n" : "HTTP/1.1 200 OK\r\n";
  const QByteArray body = request.method == "HEAD" ? QByteArray() : QByteArray("ok\n");
  reply += "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: " + QByteArray::number(redirect ? 0 : 3) +
           "\r\n\r\n";
  if (!redirect) reply += body;
  socket->write(reply);
  socket->disconnectFromHost();
}

// A language runs its whole table in minutes, well past the server's usual
// lifetime.
constexpr int kServerLifetimeMs = 60 * 60 * 1000;

// Runs a program to its end while the server answers; false when it failed
// or did not end in time.
bool RunProgram(const QString& program, const QStringList& arguments, const QString& folder, QString* errors,
                int timeoutMs = 60000) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
    env.remove(name);
  env.insert("NO_PROXY", "*");
  env.insert("no_proxy", "*");
  env.insert("GOPROXY", "off");
  env.insert("GOFLAGS", "-mod=mod");
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder);
  // Without a terminal of its own, curl reads a password it asks for from
  // the input, which ends at once.
  process.setChildProcessModifier([] { ::setsid(); });
  process.start(program, arguments);
  process.closeWriteChannel();
  QElapsedTimer timer;
  timer.start();
  while (process.state() != QProcess::NotRunning && timer.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(5000);
    *errors = program + " did not finish in time";
    return false;
  }
  // Let the server read what was sent last.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  *errors = QString::fromUtf8(process.readAllStandardError()).left(600);
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

struct Command {
  const char* name;
  // "{URL}" stands for the server's origin, "{FILE}" for a small text file.
  const char* text;
};

// Everyday commands, browser copies, and each form curl reads its own way.
const Command kCommands[] = {
    {"Get", "curl {URL}/get"},
    {"GetWithQuery", "curl '{URL}/q?a=1&b=%20x'"},
    {"Headers", "curl -H 'Accept: application/json' -H 'X-Token: abc' {URL}/h"},
    {"BearerToken", "curl -H 'Authorization: Bearer tok.en' {URL}/bearer"},
    {"JsonBody", "curl -X POST -H 'Content-Type: application/json' -d '{\"a\":1,\"b\":\"x\"}' {URL}/j"},
    {"JsonOption", "curl --json '{\"a\":1}' {URL}/json"},
    {"FormBody", "curl -d 'a=1&b=two' {URL}/form"},
    {"SeveralData", "curl -d a=1 -d b=2 {URL}/form2"},
    {"TextData", "curl -d 'hello world' {URL}/text"},
    {"PutJson", "curl --request PUT -H 'Content-Type: application/json' --data-binary '{\"a\":[1,2]}' {URL}/put"},
    {"Patch", "curl -X PATCH -H 'Content-Type: application/json' -d '{\"op\":\"x\"}' {URL}/patch"},
    {"Delete", "curl -X DELETE {URL}/del"},
    {"LowerCaseMethod", "curl -X post -d 'a=1' {URL}/lower"},
    {"CustomMethod", "curl -X purge {URL}/purge"},
    {"Head", "curl -I {URL}/head"},
    {"BasicAuth", "curl -u 'user:p@ss' {URL}/auth"},
    {"Cookies", "curl -b 'a=1; b=2' {URL}/cookie"},
    {"UserAgentAndReferer", "curl -A 'MyAgent/1.0' -e 'http://example.com/from' {URL}/ua"},
    {"Compressed", "curl --compressed {URL}/gz"},
    {"LineContinuations", "curl -X PUT \\\n  -H 'X-A: 1' \\\n  -d 'x=1' \\\n  {URL}/cont"},
    {"QuotesInValues", "curl -H \"X-Q: it's \\\"quoted\\\"\" -d 'say \"hi\"' {URL}/quotes"},
    {"NonAscii", "curl -H 'Content-Type: text/plain' -d 'name=Zo\xC3\xAB caf\xC3\xA9 \xE2\x82\xAC' {URL}/utf"},
    {"UrlOption", "curl --url {URL}/urlopt"},
    {"Prompt", "$ curl {URL}/prompt"},
    {"AnsiCLineBreaks", "curl --data-binary $'line1\\nline2\\n' {URL}/ansi"},
    {"AnsiCQuote", "curl -H 'Content-Type: application/json' --data-raw $'{\"msg\":\"it\\'s fine\"}' {URL}/ansi2"},
    {"ContinuationInDoubleQuotes", "curl -d \"abc\\\ndef\" {URL}/dq"},
    {"ContinuationInWord", "curl -H X-Long:abc\\\ndef {URL}/word"},
    {"CombinedFlagsFollow", "curl -sSL {URL}/redirect"},
    {"NoFollow", "curl {URL}/redirect"},
    {"LongRedirectChain", "curl -L {URL}/chain/12"},
    {"FollowKeepsGivenReferer", "curl -L -e 'http://example.com/from' {URL}/redirect-ref"},
    {"CombinedInsecure", "curl -sk {URL}/k"},
    {"ValueInShortOption", "curl -XPOST -dfoo=bar {URL}/combined"},
    {"UnknownOptionWithValue", "curl --retry 3 --retry-delay 1 {URL}/retry"},
    {"GetQuery", "curl -G -d q=1 -d r=2 {URL}/search"},
    {"GetUrlencode", "curl -G --data-urlencode 'q=a b&c' {URL}/s2?x=1"},
    {"UrlencodeNoName", "curl --data-urlencode '=value with space' {URL}/due"},
    {"UrlencodeNamed", "curl --data-urlencode 'name=J\xC3\xBCrgen M' --data-urlencode 'x=1&2' {URL}/due2"},
    {"GetWithBody", "curl -X GET -d 'a=1' {URL}/getbody"},
    {"Multipart", "curl -F 'name=value' -F 'file=@{FILE}' {URL}/upload"},
    {"MultipartQuotesInNames", "curl -F 'na\"me=va\"lue' -F 'fi\"le=@{FILE};filename=my\"notes.txt' {URL}/upload2"},
    {"ChromeCopy",
     "curl '{URL}/api?x=1' \\\n  -H 'accept: application/json, text/plain, */*' \\\n"
     "  -H 'accept-language: en-US,en;q=0.9' \\\n  -H 'content-type: application/json' \\\n"
     "  -H 'cookie: sid=abc; theme=dark' \\\n  -H 'origin: http://example.com' \\\n"
     "  -H 'user-agent: Mozilla/5.0 (X11; Linux x86_64)' \\\n"
     "  --data-raw $'{\"name\":\"O\\'Brien\",\"note\":\"line\\\\nbreak\"}' \\\n  --compressed"},
    {"FirefoxCopy",
     "curl '{URL}/ff' -X POST -H 'User-Agent: Mozilla/5.0' -H 'Accept: */*' -H 'Connection: keep-alive' "
     "-H 'Content-Type: application/x-www-form-urlencoded; charset=UTF-8' --data-raw 'a=1&b=2'"},
    {"MaxTimeAndOutput", "curl -m 20 -o /dev/null -w '%{http_code}' {URL}/mt"},
    {"FractionalMaxTime", "curl --max-time 7.5 -L {URL}/redirect-mt"},
    {"JsonLookingData", "curl -d '{\"a\":1}' {URL}/jd"},
    {"FormTextOnly", "curl -F 'name=test' -F 'note=hello' {URL}/formtext"},
    {"FormTypedText", "curl -F 'meta={\"v\":1};type=application/json' -F 'file=@{FILE}' {URL}/formtype"},
    {"RepeatedHeader", "curl -H 'Accept: a' -H 'Accept: b' {URL}/repeated"},
    {"NonAsciiHeader", "curl -H 'X-Unicode: caf\xC3\xA9 \xE2\x82\xAC' {URL}/unicode"},
    {"UserWithoutPassword", "curl -u alice {URL}/alice"},
    {"RemovedHeader", "curl -H 'Accept:' {URL}/noaccept"},
    {"EmptyHeader", "curl -H 'X-Empty;' {URL}/empty"},
    {"UrlencodeAtInName", "curl --data-urlencode 'a@b=c d' {URL}/due3"},
    {"AnsiCHexBytes", "curl -H 'Content-Type: text/plain' --data-binary $'caf\\xc3\\xa9' {URL}/hex"},
    {"AnsiCByteNotUtf8", "curl -H 'Content-Type: text/plain' --data-binary $'caf\\xc3\\xa9 \\351' {URL}/octal"},
    {"AnsiCCarriageReturn", "curl -H 'Content-Type: text/plain' --data-binary $'a\\rb\\r\\nc' {URL}/cr"},
    {"NoLocation", "curl -L --no-location {URL}/redirect-nl"},
    {"PostFollowsRedirect", "curl -L -d a=1 {URL}/redirect-post"},
};

QString Expand(const char* text, const QString& origin, const QString& file) {
  QString command = U(text);
  command.replace("{URL}", origin);
  command.replace("{FILE}", file);
  return command;
}

// Bytes as text, with every byte that is no part of UTF-8 written \xHH, so
// that a byte and U+FFFD in its place do not read alike.
QString Shown(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder(bytes);
  if (!decoder.hasError()) return text;
  QString out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x80 ? QString(QLatin1Char(c)) : QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
  }
  return out;
}

// The request as the table compares it: method, target, the headers that
// the command decides (names in lower case, in name order) and the body; a
// multipart body as its parts.
QString Describe(const Arrived& request, const Arrived& reference) {
  static const QList<QByteArray> kTransport = {"host",       "connection",     "content-length", "transfer-encoding",
                                               "expect",     "upgrade",        "http2-settings", "te",
                                               "keep-alive", "accept-encoding"};
  const bool referenceAgent = !reference.Header("User-Agent").startsWith("curl/");
  const bool referenceCharset = reference.Header("Content-Type").toLower().contains("charset");
  QStringList headers;
  QByteArray boundary;
  for (auto [name, value] : request.headers) {
    name = name.toLower();
    if (kTransport.contains(name)) continue;
    if (name == "user-agent" && !referenceAgent) continue;
    if (name == "accept" && value == "*/*") continue;
    if (name == "accept-language" && value == "*") continue;
    if (name == "sec-fetch-mode" && value == "cors") continue;
    if (name == "content-type") {
      if (!referenceCharset) {
        static const QRegularExpression charset(";\\s*charset=[^;]*", QRegularExpression::CaseInsensitiveOption);
        value = QString::fromUtf8(value).remove(charset).toUtf8();
      }
      const QRegularExpressionMatch m = QRegularExpression("boundary=\"?([^\";]+)").match(QString::fromUtf8(value));
      if (m.hasMatch()) {
        boundary = m.captured(1).toUtf8();
        value = value.left(value.indexOf(';'));
      }
    }
    // Mono writes list values its own way ("en-US, en; q=0.9"): blanks
    // after separators carry no meaning.
    value.replace(", ", ",").replace("; ", ";");
    headers << Shown(name + ": " + value);
  }
  std::sort(headers.begin(), headers.end());
  QString body = Shown(request.body);
  if (!boundary.isEmpty()) {
    // Parts in order, each with its headers in name order.
    QStringList parts;
    const QList<QByteArray> pieces = [&] {
      QList<QByteArray> out;
      const QByteArray mark = "--" + boundary;
      qsizetype at = request.body.indexOf(mark);
      while (at >= 0) {
        const qsizetype next = request.body.indexOf(mark, at + mark.size());
        if (next < 0) break;
        out << request.body.mid(at + mark.size(), next - at - mark.size());
        at = next;
      }
      return out;
    }();
    for (QByteArray piece : pieces) {
      if (piece.startsWith("\r\n")) piece.remove(0, 2);
      if (piece.endsWith("\r\n")) piece.chop(2);
      const qsizetype end = piece.indexOf("\r\n\r\n");
      QStringList partHeaders;
      for (const QByteArray& line : piece.left(end).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        const qsizetype colon = trimmed.indexOf(':');
        if (colon > 0)
          partHeaders << QString::fromUtf8(trimmed.left(colon).toLower() + ": " + trimmed.mid(colon + 1).trimmed());
      }
      std::sort(partHeaders.begin(), partHeaders.end());
      parts << partHeaders.join(" | ") + " => " + Shown(piece.mid(end + 4));
    }
    body = "multipart:\n  " + parts.join("\n  ");
  }
  return QString::fromUtf8(request.method + " " + request.target) + "\n" + headers.join('\n') + "\n\n" + body;
}

QString DescribeAll(const QList<Arrived>& requests, const QList<Arrived>& reference) {
  QStringList out;
  for (qsizetype i = 0; i < requests.size(); ++i) out << Describe(requests[i], reference.value(i, requests[i]));
  return out.join("\n----\n");
}

struct Language {
  const char* name;
  qint64 index;
  const char* program;
  const char* file;
};

// Statements of the generated code wrapped the way each runtime runs them.
QString Wrapped(const Language& language, const QString& code) {
  if (language.index == 5) {
    QStringList imports;
    QStringList body;
    for (const QString& line : code.split('\n')) (line.startsWith("import ") ? imports : body).append(line);
    return imports.join('\n') + "\npublic class Request {\n  public static void main(String[] a) throws Exception {\n" +
           body.join('\n') + "\n  }\n}\n";
  }
  if (language.index == 4) {
    // Mono's compiler knows neither top-level statements nor using
    // declarations; the statements go into an async method.
    QStringList usings{"using System;", "using System.Threading.Tasks;"};
    QStringList body;
    for (const QString& line : code.split('\n')) {
      if (line.startsWith("using ") && !line.startsWith("using var ") && line.endsWith(';'))
        usings << line;
      else
        body << QString(line).replace(QRegularExpression("^using var "), "var ");
    }
    usings.removeDuplicates();
    return usings.join('\n') + "\npublic class Request {\n  public static void Main() { Run().Wait(); }\n" +
           "  static async Task Run() {\n" + body.join('\n') + "\n  }\n}\n";
  }
  return code;
}

// The interpreter itself, not a version manager's shim in front of it: the
// first python3 on the path that has the requests library, else the
// system's own (where Debian's package puts it). Empty when neither has it.
QString PythonWithRequests() {
  static const QString python = [] {
    for (const QString& candidate : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
      QProcess where;
      where.start(candidate, {"-c", "import requests, sys; print(sys.executable)"});
      if (!where.waitForFinished(30000) || where.exitCode() != 0) continue;
      const QString path = QString::fromUtf8(where.readAllStandardOutput()).trimmed();
      if (!path.isEmpty()) return path;
    }
    return QString();
  }();
  return python;
}

// Runs the generated program; the arguments and programs per language.
bool RunGenerated(const Language& language, const QString& code, const QString& folder, QString* errors) {
  const QString path = QDir(folder).filePath(language.file);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  file.write(Wrapped(language, code).toUtf8());
  file.close();
  switch (language.index) {
    case 0:
      return RunProgram("node", {path}, folder, errors);
    case 1:
      return RunProgram(PythonWithRequests(), {path}, folder, errors);
    case 2:
      return RunProgram("php", {path}, folder, errors, 20000);
    case 3:
      return RunProgram("go", {"run", path}, folder, errors, 180000);
    case 4: {
      const QString exe = QDir(folder).filePath("Request.exe");
      QFile::remove(exe);
      if (!RunProgram("mcs", {"-r:System.Net.Http.dll", "-out:" + exe, path}, folder, errors)) return false;
      return RunProgram("mono", {exe}, folder, errors);
    }
    case 5:
      return RunProgram("java", {path}, folder, errors);
  }
  return false;
}

class RealCurlAgreementTest : public ::testing::TestWithParam<Language> {};

TEST_P(RealCurlAgreementTest, GeneratedProgramSendsCurlsRequest) {
  const Language& language = GetParam();
  if (QStandardPaths::findExecutable("curl").isEmpty()) GTEST_SKIP() << "curl is not installed";
  if (QStandardPaths::findExecutable(language.program).isEmpty())
    GTEST_SKIP() << language.program << " is not installed";
  if (language.index == 4 && QStandardPaths::findExecutable("mcs").isEmpty()) GTEST_SKIP() << "mcs is not installed";
  QTemporaryDir dir;
  QString errors;
  if (language.index == 1 && PythonWithRequests().isEmpty())
    GTEST_SKIP() << "Python's requests library is not installed";
  if (language.index == 2 &&
      !RunProgram("php", {"-r", "exit(function_exists('curl_init') ? 0 : 1);"}, dir.path(), &errors))
    GTEST_SKIP() << "PHP's cURL extension is not installed";

  LocalHttpServer server(Answer, QHostAddress::LocalHost, kServerLifetimeMs);
  ASSERT_TRUE(server.Listening());
  const QString upload = dir.filePath("notes.txt");
  {
    QFile file(upload);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("two\nlines\n");
  }

  int same = 0;
  QStringList differing;
  QStringList said;
  for (const Command& row : kCommands) {
    SCOPED_TRACE(row.name);
    const QString command = Expand(row.text, server.Origin(), upload);
    // The shell runs the command without its prompt.
    const QString shell = command.startsWith("$ ") ? command.mid(2) : command;
    const bool curlRan =
        RunProgram("bash", {"-c", shell + " -s -o /dev/null --noproxy '*' -m 10"}, dir.path(), &errors);
    const QList<Arrived> expected = server.TakeRequests();
    if (!curlRan || expected.isEmpty()) {
      ADD_FAILURE() << "curl did not send " << command.toStdString() << "\n" << errors.toStdString();
      continue;
    }

    const std::optional<CurlCommand> read = RestSupport::ReadCurl(command);
    if (!read) {
      ADD_FAILURE() << "not read: " << command.toStdString();
      continue;
    }
    const QString code = CurlCodeGen::Generate(*read, language.index);
    // Mono now and then hangs beside other Mono processes, before or after
    // sending: a run that never ends is tried again, and what it sent is
    // dropped.
    bool ran = false;
    QList<Arrived> got;
    for (int attempt = 0; attempt < 3; ++attempt) {
      ran = RunGenerated(language, code, dir.path(), &errors);
      got = server.TakeRequests();
      if (ran || !errors.endsWith("did not finish in time")) break;
    }
    const QString want = DescribeAll(expected, expected);
    const QString have = ran ? DescribeAll(got, expected) : "failed: " + errors;
    const QStringList notCarried = CurlCodeGen::NotCarried(*read, language.index);
    if (want == have && notCarried.isEmpty()) {
      ++same;
    } else if (!notCarried.isEmpty()) {
      // The view's status line names what this language's code leaves out.
      said << QString(row.name) + " (" + notCarried.join(", ") + ")";
    } else {
      differing << row.name;
      ADD_FAILURE() << command.toStdString() << "\n--- curl sent:\n"
                    << want.toStdString() << "\n--- " << language.name << " sent:\n"
                    << have.toStdString() << "\n--- code:\n"
                    << code.toStdString();
    }
  }
  std::printf("%s: %d of %d commands send curl's request%s%s%s%s\n", language.name, same, int(std::size(kCommands)),
              said.isEmpty() ? "" : "; not carried, as the status says: ", said.join("; ").toUtf8().constData(),
              differing.isEmpty() ? "" : "; differ: ", differing.join(", ").toUtf8().constData());
}

INSTANTIATE_TEST_SUITE_P(Languages, RealCurlAgreementTest,
                         ::testing::Values(Language{"JavaScript", 0, "node", "request.mjs"},
                                           Language{"Python", 1, "python3", "request.py"},
                                           Language{"PHP", 2, "php", "request.php"}, Language{"Go", 3, "go", "main.go"},
                                           Language{"CSharp", 4, "mono", "Request.cs"},
                                           Language{"Java", 5, "java", "Request.java"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
