// The generated code read by each language's own compiler or checker, for
// requests whose values hold every character that could end a literal.
#include "tools/curl/CurlCodeGen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using namespace CurlCodeGen;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QList<RestSpec> AwkwardRequests() {
  RestSpec body;
  body.Method = "PUT";
  // The trailing backslash would escape the closing quote of a literal if it were copied
  // unescaped.
  body.Url = U("http://127.0.0.1:9/p?q=\"x\"&y='z'\\");
  // Two headers split by a newline. The second holds U+2028, which JavaScript counts as a line
  // terminator, and a character outside the BMP.
  body.Headers = U("X-Quote: \"it's\" \\ $HOME `x` #{y} ${z}\nX-Uni: caf\xC3\xA9 \xE2\x80\xA8 \xF0\x9F\x98\x80");
  body.BodyType = RestSpec::BodyText;
  // Mixes CRLF and LF, control characters, U+2029, the ends of a block comment and of a PHP
  // section, and interpolation forms such as ${a}.
  body.Body = U("line 1\r\nline \"2\"\n\t'3' \\n \x01\x07\x0B\x1B\x7F \xE2\x80\xA9 */ ?> \" + x + \" ${a} \\(b)");
  RestSpec auth;
  auth.Url = "localhost";
  auth.AuthKind = RestSpec::AuthBearer;
  auth.AuthToken = "t";
  auth.FollowRedirects = false;
  auth.VerifyCertificates = false;
  return {body, auth, RestSpec()};
}

// Runs a checker on a file; fails the test with its messages when it rejects it.
void Check(const QString& program, const QStringList& arguments, const QString& code) {
  // The ASSERT macros return from this helper only, so a caller's loop goes on to its next request
  // after a failure here.
  QProcess process;
  process.start(program, arguments);
  ASSERT_TRUE(process.waitForFinished(120000));
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString()
                                   << process.readAllStandardOutput().toStdString() << "\n"
                                   << code.toStdString();
}

// Each call truncates the old content, and the QFile destructor flushes and closes the file before
// a checker opens it.
void Write(const QString& path, const QString& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}

struct Checker {
  const char* name;
  const char* tool;
  // Passed to Generate and also selects the checker command in the test body, so the two must
  // agree on each number.
  qint64 language;
  // The name matters to the tools: .mjs makes node parse a module, and javac wants public class
  // Request in Request.java.
  const char* file;
};

class CurlCodeToolsTest : public ::testing::TestWithParam<Checker> {};

TEST_P(CurlCodeToolsTest, CheckerAcceptsTheCode) {
  const Checker& c = GetParam();
  const QString tool = QStandardPaths::findExecutable(c.tool);
  if (tool.isEmpty()) GTEST_SKIP() << c.tool << " is not installed";
  QTemporaryDir dir;
  const QString path = dir.filePath(c.file);
  int n = 0;
  for (const RestSpec& spec : AwkwardRequests()) {
    SCOPED_TRACE(n++);
    QString code = Generate(spec, c.language);
    if (c.language == 5) {
      // Statements go into a method; the imports stay at the top.
      QStringList imports;
      QStringList body;
      // Only lines with "import " at column 0 move to the top; both lists keep their original
      // order.
      for (const QString& line : code.split('\n')) (line.startsWith("import ") ? imports : body).append(line);
      code = imports.join('\n') +
             "\npublic class Request {\n  public static void main(String[] a) throws Exception {\n" + body.join('\n') +
             "\n  }\n}\n";
    }
    Write(path, code);
    // The checkers parse or compile without running the code, so no request is sent.
    if (c.language == 0) Check(tool, {"--check", path}, code);
    if (c.language == 1) Check(tool, {"-m", "py_compile", path}, code);
    if (c.language == 2) Check(tool, {"-l", path}, code);
    if (c.language == 3) Check(tool, {"-e", path}, code);
    // -d puts the class files in the temporary directory, which is removed with dir.
    if (c.language == 5) Check(tool, {"-d", dir.path(), path}, code);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CurlCodeToolsTest,
                         ::testing::Values(Checker{"JavaScript", "node", 0, "request.mjs"},
                                           Checker{"Python", "python3", 1, "request.py"},
                                           Checker{"PHP", "php", 2, "request.php"},
                                           Checker{"Go", "gofmt", 3, "main.go"},
                                           Checker{"Java", "javac", 5, "Request.java"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Python really runs the body through requests' way of sending it: the text
// must survive as UTF-8 bytes.
TEST(CurlCodePythonTest, BodyIsSentAsUtf8) {
  const QString python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
  RestSpec spec = AwkwardRequests().first();
  QString code = GenPython(spec);
  code.replace("import requests", "import sys");
  // The dot does not match a newline, so the request call must sit on one line directly above the
  // print. If the pattern misses, the call stays in and fails, as the requests import is already
  // gone. Writing to the buffer avoids newline translation and the locale's encoding.
  code.replace(QRegularExpression("response = requests\\.request\\(.*\\)\nprint\\(response\\.text\\)"),
               "sys.stdout.buffer.write(payload.encode())");
  QTemporaryDir dir;
  Write(dir.filePath("p.py"), code);
  QProcess process;
  process.start(python, {dir.filePath("p.py")});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), spec.EffectiveBody()) << code.toStdString();
}

}  // namespace
