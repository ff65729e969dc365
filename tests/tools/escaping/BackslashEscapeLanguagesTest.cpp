// Each style's output read back by the language it is written for: what
// the escaping writes must stand for exactly the text it was given.
#include "tools/escaping/BackslashEscape.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

using namespace BackslashEscape;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Texts every target can hold (no NUL: the shell cannot).
const QStringList& Texts() {
  static const QStringList texts = {
      U(""),
      U("He said \"hi\" and left.\nTab:\tcaf\xC3\xA9 \xF0\x9F\x91\x8B  C:\\temp\\notes.txt"),
      U("\x01\x1B" "A\x7F" "7 \a\b\f\v\r\n\x1B" "f\x1F" "0"),
      U("it's $HOME `pwd` !x *?[a] {b} ~ #c; d|e & f > g < h ^ i 100% /x/"),
      U("\xE2\x80\xA8\xE2\x80\xA9 \xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"),
      U("\\\\ \\n \\x41 '\\'' $'x' \"\""),
  };
  return texts;
}

// Runs a program; its standard output, or nothing when it failed.
std::optional<QByteArray> RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return std::nullopt;
  }
  return process.readAllStandardOutput();
}

QString Hex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex()); }

TEST(BackslashEscapeLanguagesTest, JsonParserReadsTheJsonStyle) {
  for (const QString& text : Texts()) {
    for (bool nonAscii : {false, true}) {
      const QByteArray literal = Escape(text, Json, nonAscii, true).toUtf8();
      QJsonParseError error;
      const QJsonDocument document = QJsonDocument::fromJson("[" + literal + "]", &error);
      ASSERT_EQ(error.error, QJsonParseError::NoError) << literal.constData();
      EXPECT_EQ(document.array().at(0).toString(), text) << literal.constData();
    }
  }
}

TEST(BackslashEscapeLanguagesTest, CCompilerReadsTheCStyle) {
  const QString compiler = QStandardPaths::findExecutable(QStringLiteral("cc"));
  if (compiler.isEmpty()) GTEST_SKIP() << "no C compiler";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList texts = Texts();
  texts << QString(QChar(0)) + U("1") << QString(QChar(0)) + U("a\x01" "b");
  QStringList expected;
  QByteArray source = "#include <stdio.h>\nstatic void put(const char* s, size_t n) {\n"
                      "  printf(\"x\");\n"
                      "  for (size_t i = 0; i < n; ++i) printf(\"%02x\", (unsigned char)s[i]);\n"
                      "  printf(\"\\n\");\n}\nint main(void) {\n";
  for (const QString& text : texts) {
    for (bool nonAscii : {false, true}) {
      const QByteArray literal = Escape(text, CFamily, nonAscii, true).toUtf8();
      source += "  { static const char s[] = " + literal + "; put(s, sizeof s - 1); }\n";
      expected << QStringLiteral("x") + Hex(text);
    }
  }
  source += "  return 0;\n}\n";
  QFile file(dir.filePath(QStringLiteral("literals.c")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(source);
  file.close();
  const QString binary = dir.filePath(QStringLiteral("literals"));
  ASSERT_TRUE(RunProgram(compiler, {QStringLiteral("-std=c11"), QStringLiteral("-Werror"), file.fileName(),
                                    QStringLiteral("-o"), binary}));
  const auto output = RunProgram(binary, {});
  ASSERT_TRUE(output);
  EXPECT_EQ(QString::fromLatin1(*output).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
}

TEST(BackslashEscapeLanguagesTest, PythonReadsThePythonStyle) {
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (python.isEmpty()) GTEST_SKIP() << "no Python";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList texts = Texts();
  texts << QString(QChar(0)) + U("1");
  QByteArray source = "import sys\n";
  QStringList expected;
  for (const QString& text : texts) {
    for (bool nonAscii : {false, true}) {
      source += "print(" + Escape(text, Python, nonAscii, true).toUtf8() + ".encode('utf-8').hex())\n";
      expected << Hex(text);
    }
  }
  QFile file(dir.filePath(QStringLiteral("literals.py")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(source);
  file.close();
  const auto output = RunProgram(python, {file.fileName()});
  ASSERT_TRUE(output);
  EXPECT_EQ(QString::fromLatin1(*output).split(QLatin1Char('\n')).mid(0, expected.size()), expected);
}

TEST(BackslashEscapeLanguagesTest, RegularExpressionsMatchTheTextLiterally) {
  for (const QString& text : Texts()) {
    const QString pattern = Escape(text, Regex, false, false);
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    ASSERT_TRUE(expression.isValid()) << pattern.toStdString();
    EXPECT_TRUE(expression.match(text).hasMatch()) << pattern.toStdString();
    // Each special character stands for itself, not for its meaning.
    if (!text.isEmpty()) {
      EXPECT_FALSE(expression.match(text + QLatin1Char('x')).hasMatch());
    }
  }
  EXPECT_FALSE(QRegularExpression(QRegularExpression::anchoredPattern(Escape(U("a.c"), Regex, false, false)))
                   .match(U("abc"))
                   .hasMatch());
}

TEST(BackslashEscapeLanguagesTest, TheShellReadsTheShellStyle) {
  const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
  if (bash.isEmpty()) GTEST_SKIP() << "no bash";
  for (const QString& text : Texts()) {
    for (bool quotes : {false, true}) {
      const QString word = Escape(text, Shell, false, quotes);
      // printf with a trailing mark, so a word that vanished still shows.
      const auto output = RunProgram(bash, {QStringLiteral("-c"), QStringLiteral("printf '%s|' ") + word});
      ASSERT_TRUE(output) << word.toStdString();
      const QByteArray expected = text.isEmpty() && !quotes ? QByteArray("|") : text.toUtf8() + "|";
      EXPECT_EQ(*output, expected) << word.toStdString();
    }
  }
}

TEST(BackslashEscapeLanguagesTest, SqliteReadsTheSqlStyle) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  for (const QString& text : Texts()) {
    const QByteArray sql = "SELECT " + Escape(text, Sql, false, true).toUtf8();
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &statement, nullptr), SQLITE_OK)
        << sql.constData();
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
    EXPECT_EQ(QByteArray(bytes, sqlite3_column_bytes(statement, 0)), text.toUtf8()) << sql.constData();
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
}

}  // namespace
