// A 1.9 MB JSON response from a server on 127.0.0.1: the REST Client's
// Send until the indented body is shown, beside `curl -s URL | jq .` against
// the same server (run in a thread of its own here, so curl's request is
// answered while this program waits). And a chunked body that never ends,
// from a server on a thread of its own that writes as fast as it may: the
// REST Client's Send until it stops at its 50 MB limit, with the growth of
// this process's resident size, beside `curl -s URL | head -c 50M`. And the
// request history's cleaning of 2 MB bodies that once made it costly (a
// multipart body of empty lines, JSON nested a million deep) beside
// ordinary ones, with the peak memory a fresh process adds cleaning one;
// and of 1 MB bodies whose values stand before their names (nested, or
// many before one late name), JSON after a comment and text full of
// tokens; of 1 MB of runs of a token's prefix, in a URL nested four deep
// (in a form field, a JSON string, the request's URL) or in a URL's
// parameter, in text and JSON strings, and of JSON strings holding key
// blocks, beside the same JSON's credential members blanked by jq.

#include "tools/rest/RestClientTool.h"
#include "tools/rest/RestClientUI.h"
#include "tools/rest/RestHistory.h"
#include "tools/rest/UrlComponent.h"

#include "bench/support/ChildProcess.h"
#include "editor/control/Editor.h"
#include "tests/support/LocalHttpServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

std::string gSelf;

QByteArray Document() {
  QByteArray json = "[";
  for (int i = 0; json.size() < 1900000; ++i)
    json += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"name":"record )" +
            QByteArray::number(i) + R"(","active":true,"score":)" + QByteArray::number(i * 0.5) +
            R"(,"tags":["x","y"],"nested":{"a":null}})";
  return json + "]";
}

const QByteArray& Body() {
  static const QByteArray body = Document();
  return body;
}

void ReplyBody(QTcpSocket* socket, const LocalHttpServer::Request&) {
  LocalHttpServer::Reply(socket, 200, Body(), {"Content-Type: application/json"});
}

void ReplyEndlessChunked(QTcpSocket* socket, const LocalHttpServer::Request&) {
  LocalHttpServer::ReplyEndless(socket, LocalHttpServer::Endless::Chunked, {"Content-Type: text/plain"},
                                QByteArray(63, 'x') + "\n");
}

// A server on a thread with its own event loop, so that it answers while
// this thread waits for curl or is busy itself.
class ServerThread : public QThread {
 public:
  // Returns once the server listens.
  explicit ServerThread(LocalHttpServer::Handler handler) : mHandler(std::move(handler)) {
    start();
    while (!ready) QThread::msleep(5);
  }
  ~ServerThread() override {
    quit();
    wait();
  }
  QString url;
  void run() override {
    LocalHttpServer server(mHandler, QHostAddress::LocalHost, 600000);
    url = server.Url("/data.json");
    ready = true;
    exec();
  }
  std::atomic<bool> ready = false;

 private:
  LocalHttpServer::Handler mHandler;
};

// This process's resident size in kilobytes.
long ResidentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

void BM_RestClientSend(benchmark::State& state) {
  LocalHttpServer server(ReplyBody, QHostAddress::LocalHost, 600000);
  RestClientTool tool;
  std::unique_ptr<ToolView> view(tool.CreateView());
  auto* ui = static_cast<RestClientUI*>(view.get());
  ui->show();
  ui->UrlField()->setText(server.Url("/data.json"));
  for (auto _ : state) {
    ui->SendButton()->click();
    while (ui->IsSending()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!ui->ResponseBodyArea()->Text().startsWith("[\n  {")) state.SkipWithError("the body was not shown as JSON");
  }
  state.counters["bytes"] = static_cast<double>(Body().size());
}
BENCHMARK(BM_RestClientSend)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CurlPipeJq(benchmark::State& state) {
  ServerThread thread(ReplyBody);
  for (auto _ : state) {
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("curl -s --noproxy '*' '%1' | jq .").arg(thread.url)});
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0) {
      state.SkipWithError("curl or jq is not available (make bench installs them)");
      break;
    }
  }
}
BENCHMARK(BM_CurlPipeJq)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RestClientEndlessChunked(benchmark::State& state) {
  ServerThread thread(ReplyEndlessChunked);
  RestClientTool tool;
  std::unique_ptr<ToolView> view(tool.CreateView());
  auto* ui = static_cast<RestClientUI*>(view.get());
  ui->show();
  ui->UrlField()->setText(thread.url);
  long growth = 0;
  for (auto _ : state) {
    const long before = ResidentKilobytes();
    ui->SendButton()->click();
    while (ui->IsSending()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      growth = std::max(growth, ResidentKilobytes() - before);
    }
    if (!ui->ResultLabel()->text().endsWith(QStringLiteral("50.0 MB")))
      state.SkipWithError(qPrintable("did not stop at the limit: " + ui->ResultLabel()->text()));
  }
  state.counters["rss_growth_MB"] = growth / 1024.0;
}
BENCHMARK(BM_RestClientEndlessChunked)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CurlHeadEndlessChunked(benchmark::State& state) {
  ServerThread thread(ReplyEndlessChunked);
  long peak = 0;
  for (auto _ : state) {
    // From a fresh copy of this program: a child of this one would be
    // charged the resident size the REST Client left here.
    const ChildProcess::Run run = ChildProcess::Measure(
        gSelf, QDir::temp().filePath(QStringLiteral("bench_rest_measure.txt")).toStdString(),
        ChildProcess::Command(
            QStringLiteral("bash"),
            {QStringLiteral("-c"), QStringLiteral("curl -s --noproxy '*' '%1' | head -c %2 >/dev/null")
                                       .arg(thread.url)
                                       .arg(RestExchange::kBodyLimit)}));
    if (!run.ok) {
      state.SkipWithError("curl is not available (make bench installs it)");
      break;
    }
    peak = std::max(peak, run.peakKilobytes);
  }
  state.counters["peak_MB"] = peak / 1024.0;
}
BENCHMARK(BM_CurlHeadEndlessChunked)->Unit(benchmark::kMillisecond)->Iterations(3);

// `prefix` written again and again, `megabytes` long, each time after
// `between`.
QString PrefixRun(const QString& prefix, int megabytes = 1, const QString& between = {}) {
  return (between + prefix).repeated(megabytes * 1000000 / (between.size() + prefix.size()));
}

// A URL whose "next" parameter holds a URL, percent-encoded, four deep;
// the innermost holds `value`.
QString NestedUrl(const QString& value) {
  QString url = QStringLiteral("https://d.test/search?q=") + value;
  for (const char* host : {"c.test", "b.test", "a.test"})
    url = QStringLiteral("https://%1/go?next=").arg(QLatin1StringView(host)) + UrlComponent::Encode(url);
  return url;
}

// `text` as the one member of a JSON body: a string's text of several lines
// is read as a text body is, and read whole, where a text body of its own
// is cut to what the history keeps before it is read.
QString InJsonString(const QString& text) {
  return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("text"), text}}).toJson(QJsonDocument::Compact));
}

// `piece` written again and again, about `characters` long.
QString Repeated(const QString& piece, qsizetype characters = 1000000) {
  return piece.repeated(qMax<qsizetype>(1, characters / piece.size()));
}

// Each lexer's worst case, about 1 MB each: what a text of its syntax can
// hold most of that costs it most to read.
bool LexerWorstCase(const std::string& shape, RestSpec& spec) {
  if (shape == "headers-many-short") {
    spec.Headers = Repeated(QStringLiteral("X-Id: 7\r\nAccept: */*\r\nX-Api-Key: k\r\n"));
  } else if (shape == "header-long-value") {
    spec.Headers = QStringLiteral("Content-Type: text/plain\r\nX-Context: ") +
                   Repeated(QStringLiteral("user=ann; password=x; note=\"a b\", "));
  } else if (shape == "url-many-params") {
    spec.Method = QStringLiteral("GET");
    spec.Url = QStringLiteral("https://api.test/items?") + Repeated(QStringLiteral("a=1&password=x&b=%41&"));
  } else if (shape == "url-long-escapes") {
    spec.Method = QStringLiteral("GET");
    spec.Url = QStringLiteral("https://api.test/s?token=") + Repeated(QStringLiteral("%E2%82%AC%41%2"));
  } else if (shape == "form-many-fields") {
    spec.BodyType = RestSpec::BodyForm;
    spec.Body = Repeated(QStringLiteral("a=1&token=x&b=%41+c&;d=e&"));
  } else if (shape == "form-long-escapes") {
    spec.BodyType = RestSpec::BodyForm;
    spec.Body = QStringLiteral("note=") + Repeated(QStringLiteral("%E2%82%AC+%0D%0A%25%22"));
  } else if (shape == "json-deep-objects") {
    // Objects named for credentials, nested as deep as a megabyte holds.
    constexpr int kLevels = 80000;
    spec.Body = QStringLiteral("{\"password\":").repeated(kLevels) + QStringLiteral("\"x\"") +
                QString(kLevels, QLatin1Char('}'));
  } else if (shape == "json-tiny-strings") {
    spec.Body = QLatin1Char('[') + Repeated(QStringLiteral("\"a\",\"\",")) + QStringLiteral("\"z\"]");
  } else if (shape == "json-escaped-string") {
    spec.Body =
        QStringLiteral("{\"note\":\"") + Repeated(QStringLiteral("\\n\\t\\u00e9\\\\\\\"\\/")) + QStringLiteral("\"}");
  } else if (shape == "json-in-json-strings") {
    // Records in a JSON document written in a string of a document written
    // in a string.
    QString inner = QStringLiteral("{\"records\":[") +
                    Repeated(QStringLiteral("{\"name\":\"db\",\"password\":\"x\",\"note\":\"a\\nb\"},"), 500000) +
                    QStringLiteral("{}]}");
    for (int level = 0; level < 2; ++level) {
      inner =
          QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("doc"), inner}}).toJson(QJsonDocument::Compact));
    }
    spec.Body = inner;
  } else if (shape == "xml-many-attributes") {
    spec.BodyType = RestSpec::BodyText;
    spec.Body =
        QStringLiteral("<r ") + Repeated(QStringLiteral("a=\"1\" password=\"x&amp;y\" b='2' ")) + QStringLiteral("/>");
  } else if (shape == "xml-deep-elements") {
    spec.BodyType = RestSpec::BodyText;
    constexpr int kLevels = 80000;
    spec.Body = QStringLiteral("<password>").repeated(kLevels) + QStringLiteral("x") +
                QStringLiteral("</password>").repeated(kLevels);
  } else if (shape == "xml-cdata") {
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral("<r><![CDATA[") + Repeated(QStringLiteral("password=x <b> ]] > ]]\n")) +
                QStringLiteral("]]></r>");
  } else if (shape == "multipart-many-parts") {
    spec.BodyType = RestSpec::BodyText;
    spec.Headers = QStringLiteral("Content-Type: multipart/form-data; boundary=B");
    spec.Body = Repeated(QStringLiteral("--B\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\nx\r\n")) +
                QStringLiteral("--B--\r\n");
  } else if (shape == "multipart-boundary-like") {
    spec.BodyType = RestSpec::BodyText;
    spec.Headers = QStringLiteral("Content-Type: multipart/form-data; boundary=B");
    spec.Body = QStringLiteral("--B\r\nContent-Disposition: form-data; name=\"notes\"\r\n\r\n") +
                Repeated(QStringLiteral("--Bx\r\n--B-\r\n--\r\n-- B\r\n")) + QStringLiteral("\r\n--B--\r\n");
  } else if (shape == "text-open-quotes") {
    spec.Body = InJsonString(Repeated(QStringLiteral("password=\"a 'b `c \"d\n")));
  } else if (shape == "text-backslashes") {
    spec.Body = InJsonString(Repeated(QStringLiteral("\\\\\\\"\\'\\\n")));
  } else if (shape == "text-line-ends") {
    spec.Body = InJsonString(Repeated(QStringLiteral("a=1\nb\r\nc\r\u2028d\u2029\n\r\r\n")));
  } else if (shape == "text-credential-pairs") {
    spec.Body = InJsonString(Repeated(QStringLiteral("password=Wq8v api_key=k1 token: t2\nDB_PASSWORD=x PORT=1\n")));
  } else if (shape == "text-command-flags") {
    spec.Body = InJsonString(
        Repeated(QStringLiteral("mysql -u root -pX -h db --password=Y --token Z -e 'select 1'\ncurl -u a:b -H x\n")));
  } else if (shape == "text-credential-sentences") {
    spec.Body = InJsonString(
        Repeated(QStringLiteral("The password is Wolke7. Das Kennwort lautet Berg8. Le mot de passe est Sol9. "
                                "La contraseña es Gato5. パスワードはSakura2です。密码是Mima3。\n")));
  } else if (shape == "text-pem-lines") {
    spec.Body = InJsonString(Repeated(QStringLiteral(
        "-----BEGIN PRIVATE KEY-----\nMIIBOgIBAAJBAKj34GkxFhD90vcNLYLInFEX6Ppy1tPf9Cnzj4p4WGeKLs1P\n-----END "
        "CERTIFICATE-----\n"
        "-----BEGIN RSA PRIVATE KEY-----\n")));
  } else {
    return false;
  }
  return true;
}

// A request whose body is about 2 MB of one shape, or whose URL is a data:
// address of 17 MB; the shapes of 1 MB (one of 5) that ran long or
// changed when sent again; 1 MB of what commands, webhook URLs and Secret
// manifests hold; and 10 MB of an ordinary log, cleaned whole before it is
// cut.
RestSpec HistoryRequest(const std::string& shape) {
  RestSpec spec;
  spec.Method = QStringLiteral("POST");
  spec.Url = QStringLiteral("https://api.test/items?page=2");
  if (LexerWorstCase(shape, spec)) return spec;
  if (shape == "multipart-lines") {
    spec.BodyType = RestSpec::BodyText;
    spec.Headers = QStringLiteral("Content-Type: multipart/form-data; boundary=B");
    spec.Body = QStringLiteral("--B") + QString(2000000, QLatin1Char('\n'));
  } else if (shape == "json-deep") {
    spec.Body = QString(1000000, QLatin1Char('[')) + QString(1000000, QLatin1Char(']'));
  } else if (shape == "json-deep-secret") {
    spec.Body = QStringLiteral("{\"password\":") + QString(1000000, QLatin1Char('[')) +
                QString(1000000, QLatin1Char(']')) + QLatin1Char('}');
  } else if (shape == "json-records") {
    spec.Body = QString::fromUtf8(Body());
  } else if (shape == "xml-elements") {
    spec.BodyType = RestSpec::BodyText;
    spec.Body =
        QStringLiteral("<r>") + QStringLiteral("<item id=\"1\">a</item>").repeated(90000) + QStringLiteral("</r>");
  } else if (shape == "text-pairs") {
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral("a=1&password=x&b:c=2 ").repeated(95000);
  } else if (shape == "form-key-values") {
    // Every field pairs a key with a value, the last one a credential's.
    spec.BodyType = RestSpec::BodyForm;
    spec.Body = QStringLiteral("key=REGION&value=eu&note=a%40b%3Dc&").repeated(60000) +
                QStringLiteral("key=API_TOKEN&value=t1");
  } else if (shape == "json-name-values") {
    // Objects naming their values, and strings holding "@" and "=".
    spec.Body = QLatin1Char('[') +
                QStringLiteral("{\"value\":\"ann@h.test\",\"name\":\"EMAIL\",\"f\":\"a=b;c=d\"},").repeated(40000) +
                QStringLiteral("{\"name\":\"DB_PASSWORD\",\"value\":\"p\"}]");
  } else if (shape == "json-nested-values") {
    // Each level's "value" before its "name": about 1 MB.
    constexpr int kLevels = 33000;
    spec.Body = QStringLiteral("{\"value\":").repeated(kLevels) + QStringLiteral("\"v\"") +
                QStringLiteral(",\"name\":\"db_password\"}").repeated(kLevels);
  } else if (shape == "json-late-name") {
    // One object of many values, its name last: about 1 MB.
    spec.Body = QLatin1Char('{') + QStringLiteral("\"value\":\"v\",").repeated(80000) +
                QStringLiteral("\"name\":\"db_password\"}");
  } else if (shape == "json-comment-led") {
    spec.BodyType = RestSpec::BodyText;
    spec.Body =
        QStringLiteral("// records\n[") +
        QStringLiteral("{\"id\":1,\"name\":\"record\",\"password\":\"p\",\"tags\":[\"x\",\"y\"]},").repeated(18000) +
        QStringLiteral("{}]");
  } else if (shape == "text-tokens") {
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral(
                    "GITHUB=ghp_0123456789abcdefghijABCDEFGHIJ012345 note AKIAIOSFODNN7EXAMPLE "
                    "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY\n")
                    .repeated(8000);
  } else if (shape == "form-nested-url") {
    // A field holding a URL nested four deep, percent-encoded at each
    // level, whose innermost value is a run of a token's prefix: 1 MB.
    spec.BodyType = RestSpec::BodyForm;
    spec.Body = QStringLiteral("url=") + UrlComponent::Encode(NestedUrl(PrefixRun("sk-")));
  } else if (shape == "json-nested-url") {
    spec.Body = QStringLiteral("{\"url\":\"") + NestedUrl(PrefixRun("sk-")) + QStringLiteral("\"}");
  } else if (shape == "request-nested-url") {
    spec.Method = QStringLiteral("GET");
    spec.Url = NestedUrl(PrefixRun("sk-"));
  } else if (shape == "form-url-param" || shape == "form-url-param-5mb") {
    spec.BodyType = RestSpec::BodyForm;
    const int megabytes = shape == "form-url-param" ? 1 : 5;
    spec.Body =
        QStringLiteral("u=") + UrlComponent::Encode(QStringLiteral("https://a.test/?q=") + PrefixRun("sk-", megabytes));
  } else if (shape == "text-prefix-runs") {
    // Runs of token prefixes, too long for any token: 2 MB.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = PrefixRun("xoxb-", 1, QStringLiteral("\n")) + PrefixRun("pypi-AgEIcHlwaS5vcmc-", 1);
  } else if (shape == "json-near-miss") {
    // Strings that nearly hold tokens: 1 MB.
    spec.Body =
        QLatin1Char('[') +
        QStringLiteral("\"ghp_0123456789abcdefghij0123456789\",\"sk-fashion-collection-summer-2024\",\"xoxb-%1\",")
            .arg(QStringLiteral("0123456789-").repeated(30))
            .repeated(2500) +
        QStringLiteral("1]");
  } else if (shape == "json-key-strings") {
    // Short PEM private keys in JSON strings: 1 MB.
    spec.Body = QLatin1Char('[') +
                QStringLiteral(
                    "\"-----BEGIN RSA PRIVATE KEY-----\\nMIIBOgIBAAJBAKj34GkxFhD90vcNLYLInFEX6Ppy1tPf9Cnzj4p4WGeKLs1P"
                    "\\n-----END RSA PRIVATE KEY-----\",")
                    .repeated(8000) +
                QStringLiteral("1]");
  } else if (shape == "text-key-after-notes") {
    // 4,050 characters of notes, then a private key block: cut at 4 KB.
    spec.BodyType = RestSpec::BodyText;
    spec.Body =
        QStringLiteral("note ").repeated(810) + QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----\n") +
        QStringLiteral("b3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQAAAAAAAAABAAAAMwAAAAtzc2gtZWQy\n").repeated(8) +
        QStringLiteral("-----END OPENSSH PRIVATE KEY-----\n");
  } else if (shape == "text-commands") {
    // Shell, SQL and protocol lines that carry passwords by place: 1 MB.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral(
                    "docker login -u ci -p Wq8vT2nXr4 registry.test && mysql -uroot -p'Hn3 vK8z' app\n"
                    "CREATE USER 'app'@'%' IDENTIFIED BY 'Zr7pQ2wL';\n"
                    "a1 LOGIN ann Kp4mX9qR\nAUTH default Jt6wN3sV\nPGPASSWORD=Lx5cB8dY psql -h db\n")
                    .repeated(5000);
  } else if (shape == "text-settings-code") {
    // Settings, code and command lines where a credential's name stands
    // beside ordinary words, references and other options: 1 MB.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral(
                    "password = Wq8v T2nX # set by ops\nconst apiKey = req.get(\"X-Api-Key\");\n"
                    "docker run -d -e POSTGRES_PASSWORD=Hn3vK8z -p 5432:5432 postgres:16\n"
                    "token: ${{ secrets.GITHUB_TOKEN }}\nPASSWORD_HISTORY: \"24\"\n")
                    .repeated(4500);
  } else if (shape == "text-webhook-urls") {
    // Chat services' incoming webhook URLs, one a line: 1 MB.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral(
                    "https://hooks.slack.com/services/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\n"
                    "https://discord.com/api/webhooks/1234567890123456789/Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4z?wait=true\n")
                    .repeated(5800);
  } else if (shape == "json-secret-manifest") {
    // A Kubernetes Secret whose data holds many keys: 1 MB.
    QString data;
    for (int i = 0; i < 34000; ++i)
      data += QStringLiteral("%1\"key%2\":\"c2VjcmV0LXZhbHVl\"").arg(i ? QStringLiteral(",") : QString()).arg(i);
    spec.Body = QStringLiteral(
                    "{\"apiVersion\":\"v1\",\"kind\":\"Secret\",\"metadata\":{\"name\":\"app\"},"
                    "\"data\":{") +
                data + QStringLiteral("}}");
  } else if (shape == "yaml-secret-manifest") {
    // The same Secret written as YAML, with a block scalar per key: 1 MB.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral("apiVersion: v1\nkind: Secret\nmetadata:\n  name: app\nstringData:\n") +
                QStringLiteral("  key: s3cret-value\n  conf: |\n    user=app\n    pass=Wq8vT2nX\n").repeated(16500);
  } else if (shape == "text-log-10mb") {
    // An ordinary log pasted whole: 10 MB of lines of data, no credential.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral(
                    "2026-12-17T10:21:07.512Z INFO  [http-nio-8080-exec-4] c.e.api.OrderController - "
                    "GET /api/orders?page=3&size=50 user=ann status=200 took=41ms bytes=18234\n")
                    .repeated(10000000 / 150);
  } else if (shape == "json-prompt-lines") {
    // A chat request whose one message holds a pasted log, settings and
    // sentences, read line by line inside its JSON string: 1 MB.
    spec.Body = QStringLiteral("{\"model\":\"m\",\"messages\":[{\"role\":\"user\",\"content\":\"") +
                QStringLiteral(
                    "2026-12-17T10:21:07Z INFO GET /api/orders?page=3 user=ann status=200\\n"
                    "REDIS_PASSWORD=Wq8vT2nX\\nport = 6379 # default\\n"
                    "The new password is: Hn3-vK8z-Lp. Please rotate it.\\u2028next\\n")
                    .repeated(5500) +
                QStringLiteral("\"}]}");
  } else if (shape == "text-sentences") {
    // Prose in several languages that mentions passwords, some stated: 1 MB.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral(
                    "Your password is required. Das Kennwort lautet: Wolke7-Berg. Forgot your password?\n"
                    "mot de passe temporaire : Soleil-73 ; contraseña: Gato-58. パスワード：Sakura-2024\n"
                    "The token was rotated yesterday and the password policy did not change.\n")
                    .repeated(3600);
  } else if (shape == "json-translations") {
    // A translation resource: objects of interface texts whose members are
    // named for credentials: 1 MB.
    QString bundles;
    for (int i = 0; i < 6000; ++i)
      bundles += QStringLiteral(
                     "%1\"screen%2\":{\"username\":\"Benutzername\",\"password\":\"Kennwort eingeben\","
                     "\"submit\":\"Anmelden\",\"forgot\":\"Passwort vergessen?\"}")
                     .arg(i ? QStringLiteral(",") : QString())
                     .arg(i);
    spec.Body = QLatin1Char('{') + bundles + QLatin1Char('}');
  } else if (shape == "text-separators") {
    // Lines ended every way, with line separators, byte-order marks and
    // controls inside quoted and unquoted values: 1 MB.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral(
                    "password = \"open\u2028token=t1\r\n\ufeffcode=\u2028\\\\\"[&a\n"
                    "api_key: k\x7fk\u2029note=a;b&c=d\r")
                    .repeated(18000);
  } else if (shape == "form-encoded-text") {
    // A form field holding a long message, percent-encoded, read decoded:
    // 1 MB.
    spec.BodyType = RestSpec::BodyForm;
    spec.Body = QStringLiteral("to=ann%40h.test&text=") +
                QStringLiteral("Hallo+Jonas%2C%0ADas+Kennwort+lautet%3A+Fichte-Moos-884%0A").repeated(17000);
  } else if (shape == "xml-text-entities") {
    // XML text holding a connection string whose passwords hold character
    // references: 1 MB.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral("<a>Server=db;") + QStringLiteral("Password=x&amp;y;").repeated(1000000 / 17) +
                QStringLiteral("</a>");
  } else if (shape == "text-netrc-run") {
    // A .netrc entry whose password is followed by a megabyte of words on
    // its line.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral("machine h password ") + QStringLiteral("x ").repeated(500000);
  } else if (shape == "form-random-text") {
    // A form of random pieces: percent escapes whole and broken, controls,
    // separators, line separators and emoji, credential fields among
    // them: 872,070 characters or more.
    spec.BodyType = RestSpec::BodyForm;
    const QString pieces[] = {QStringLiteral("%41"),  QStringLiteral("%2"),        QStringLiteral("%zz"),
                              QStringLiteral("&"),    QStringLiteral("="),         QStringLiteral("a"),
                              QStringLiteral("\x01"), QStringLiteral("\x7f"),      QStringLiteral("\u2028"),
                              QStringLiteral("😀"),    QStringLiteral(" "),         QStringLiteral("+"),
                              QStringLiteral(";"),    QStringLiteral("password="), QStringLiteral("\r\n")};
    std::uint32_t seed = 7;
    while (spec.Body.size() < 872070) {
      seed = seed * 1664525u + 1013904223u;
      spec.Body += pieces[(seed >> 16) % std::size(pieces)];
    }
  } else if (shape == "csv-semicolons") {
    // A spreadsheet's export parted by ";", a credential column among
    // quoted cells: 1 MB.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral("id;name;password;note\n") +
                QStringLiteral("1;\"Ann; Lee\";Wq8v T2nX;\"say \"\"hi\"\"\"\n").repeated(1000000 / 36);
  } else if (shape == "yaml-block-scalars") {
    // Block scalars under credential keys and others: 1 MB.
    spec.BodyType = RestSpec::BodyText;
    spec.Body = QStringLiteral("items:\n") +
                QStringLiteral("- password: |\n    Wq8v T2nX\n    second\n  script: >-\n    echo a\n  name: n\n")
                    .repeated(1000000 / 72);
  } else if (shape == "data-url") {
    spec.Method = QStringLiteral("GET");
    spec.Url = QStringLiteral("data:text/plain;base64,") + QString(17 * 1024 * 1024, QLatin1Char('A'));
  }
  return spec;
}

const char* const kHistoryShapes[] = {"multipart-lines",
                                      "json-deep",
                                      "json-deep-secret",
                                      "json-records",
                                      "xml-elements",
                                      "text-pairs",
                                      "form-key-values",
                                      "json-name-values",
                                      "data-url",
                                      "json-nested-values",
                                      "json-late-name",
                                      "json-comment-led",
                                      "text-tokens",
                                      "form-nested-url",
                                      "json-nested-url",
                                      "request-nested-url",
                                      "form-url-param",
                                      "form-url-param-5mb",
                                      "text-prefix-runs",
                                      "json-near-miss",
                                      "json-key-strings",
                                      "text-key-after-notes",
                                      "text-commands",
                                      "text-settings-code",
                                      "text-webhook-urls",
                                      "json-secret-manifest",
                                      "yaml-secret-manifest",
                                      "json-prompt-lines",
                                      "text-sentences",
                                      "json-translations",
                                      "text-separators",
                                      "form-encoded-text",
                                      "xml-text-entities",
                                      "text-netrc-run",
                                      "form-random-text",
                                      "csv-semicolons",
                                      "yaml-block-scalars",
                                      "text-log-10mb",
                                      "headers-many-short",
                                      "header-long-value",
                                      "url-many-params",
                                      "url-long-escapes",
                                      "form-many-fields",
                                      "form-long-escapes",
                                      "json-deep-objects",
                                      "json-tiny-strings",
                                      "json-escaped-string",
                                      "json-in-json-strings",
                                      "xml-many-attributes",
                                      "xml-deep-elements",
                                      "xml-cdata",
                                      "multipart-many-parts",
                                      "multipart-boundary-like",
                                      "text-open-quotes",
                                      "text-backslashes",
                                      "text-line-ends",
                                      "text-credential-pairs",
                                      "text-command-flags",
                                      "text-credential-sentences",
                                      "text-pem-lines"};

// The peak resident size of a fresh copy of this program that builds the
// request and, with `add`, adds it to an empty history.
long HistoryPeakKilobytes(const std::string& shape, bool add) {
  return ChildProcess::Measure(gSelf, QDir::temp().filePath(QStringLiteral("bench_rest_history.txt")).toStdString(),
                               {gSelf, "--history", shape, add ? "add" : "build"})
      .peakKilobytes;
}

void BM_RestHistoryAdd(benchmark::State& state) {
  const std::string shape = kHistoryShapes[state.range(0)];
  const RestSpec spec = HistoryRequest(shape);
  for (auto _ : state) benchmark::DoNotOptimize(RestHistory::Add(QString(), spec));
  state.SetLabel(shape);
  state.counters["body_MB"] =
      (spec.Body.toUtf8().size() + spec.Url.toUtf8().size() + spec.Headers.toUtf8().size()) / 1e6;
  state.counters["peak_growth_MB"] = (HistoryPeakKilobytes(shape, true) - HistoryPeakKilobytes(shape, false)) / 1024.0;
}
BENCHMARK(BM_RestHistoryAdd)->DenseRange(0, std::size(kHistoryShapes) - 1)->Unit(benchmark::kMillisecond);

// What a developer would otherwise run to leave the credentials out of a
// JSON body: jq blanking every member whose name holds a credential's word,
// at any depth, on the same bodies (the history's shapes it can read).
const char* const kJqShapes[] = {"json-records",   "json-late-name",   "json-name-values",    "json-nested-url",
                                 "json-near-miss", "json-key-strings", "json-secret-manifest"};

void BM_JqRedact(benchmark::State& state) {
  const std::string shape = kJqShapes[state.range(0)];
  const QString path = QDir::temp().filePath(QStringLiteral("bench_rest_redact.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    state.SkipWithError("cannot write the body");
    return;
  }
  file.write(HistoryRequest(shape).Body.toUtf8());
  file.close();
  const QString program = QStringLiteral(
      "walk(if type == \"object\" then with_entries(if (.key | test(\"pass|secret|token|key|auth\"; \"i\")) "
      "then .value = \"\" else . end) else . end)");
  for (auto _ : state) {
    QProcess jq;
    jq.setStandardOutputFile(QProcess::nullDevice());
    jq.start(QStringLiteral("jq"), {QStringLiteral("-c"), program, path});
    if (!jq.waitForFinished(60000) || jq.exitCode() != 0) {
      state.SkipWithError("jq is not available (make bench installs it)");
      break;
    }
  }
  state.SetLabel(shape);
  QFile::remove(path);
}
BENCHMARK(BM_JqRedact)->DenseRange(0, std::size(kJqShapes) - 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> code = ChildProcess::MeasureMode(argc, argv)) return *code;
  if (argc == 4 && std::strcmp(argv[1], "--history") == 0) {
    const RestSpec spec = HistoryRequest(argv[2]);
    if (std::strcmp(argv[3], "add") == 0) return RestHistory::Add(QString(), spec).isEmpty() ? 1 : 0;
    return spec.Body.isEmpty() && spec.Url.isEmpty() ? 1 : 0;
  }
  gSelf = argv[0];
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
