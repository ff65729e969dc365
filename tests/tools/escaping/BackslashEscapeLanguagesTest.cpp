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
  // The literals are split after \x1B and the like because a hex escape in C++ takes in all hex
  // digits after it: "\x1BA" would be one escape, not ESC and A. The last text already looks
  // escaped, so its own backslashes and quotes must survive as plain characters.
  static const QStringList texts = {
      U(""),
      U("He said \"hi\" and left.\nTab:\tcaf\xC3\xA9 \xF0\x9F\x91\x8B  C:\\temp\\notes.txt"),
      U("\x01\x1B"
        "A\x7F"
        "7 \a\b\f\v\r\n\x1B"
        "f\x1F"
        "0"),
      U("it's $HOME `pwd` !x *?[a] {b} ~ #c; d|e & f > g < h ^ i 100% /x/"),
      U("\xE2\x80\xA8\xE2\x80\xA9 \xC3\xBCn\xC3\xAF"
        "c\xC3\xB8"
        "d\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"),
      U("\\\\ \\n \\x41 '\\'' $'x' \"\""),
  };
  return texts;
}

// NUL and control characters before the digits an escape could swallow.
const QStringList& DigitsAfterEscapes() {
  static const QStringList texts = [] {
    QStringList list;
    // The NUL is added as a QChar because U reads its argument only up to the first NUL.
    for (const char* after : {"0", "1", "7", "8", "9", "a", "F", "", "\xC3\xA9", "12x"})
      list << QString(QChar(0)) + U(after);
    list << QString(QChar(0)) + QString(QChar(0)) + U("12") << U("x") + QString(QChar(0)) + U("3y");
    for (const char* text : {"\x1B"
                             "A",
                             "\x1B"
                             "33",
                             "\x7F"
                             "7",
                             "\x01"
                             "fe0g",
                             "\x1F\x1F"
                             "0",
                             "\x1B"
                             "\xC3\xA9"
                             "f"})
      list << U(text);
    return list;
  }();
  return texts;
}

// Runs a program; its standard output, or nothing when it failed.
std::optional<QByteArray> RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // A timeout after 60 seconds, a program that did not start, a crash and a nonzero exit code all
  // count as failure. ADD_FAILURE is used because the function returns a value, which the fatal
  // ASSERT macros do not allow. Callers test only that the optional is set, so a compiler that
  // succeeds and prints nothing still passes.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return std::nullopt;
  }
  return process.readAllStandardOutput();
}

// Gives the programs plain ASCII to print, so newlines and controls in a text cannot break up the
// lines compared: é gives c3a9.
QString Hex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex()); }

TEST(BackslashEscapeLanguagesTest, JsonParserReadsTheJsonStyle) {
  for (const QString& text : Texts()) {
    for (bool nonAscii : {false, true}) {
      const QByteArray literal = Escape(text, Json, nonAscii, true).toUtf8();
      QJsonParseError error;
      // QJsonDocument holds an array or an object at its top level, so the string is put into an
      // array of one.
      const QJsonDocument document = QJsonDocument::fromJson("[" + literal + "]", &error);
      // For the empty text a failed parse would also give an empty string below, so the error has
      // to be checked first.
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
  QStringList texts = Texts() + DigitsAfterEscapes();
  QStringList expected;
  // One program holds all the literals: 24 texts, each with and without Unicode escapes, print 48
  // lines. The x in front keeps the line of the empty text from being dropped by SkipEmptyParts.
  QByteArray source =
      "#include <stdio.h>\nstatic void put(const char* s, size_t n) {\n"
      "  printf(\"x\");\n"
      "  for (size_t i = 0; i < n; ++i) printf(\"%02x\", (unsigned char)s[i]);\n"
      "  printf(\"\\n\");\n}\nint main(void) {\n";
  for (const QString& text : texts) {
    for (bool nonAscii : {false, true}) {
      const QByteArray literal = Escape(text, CFamily, nonAscii, true).toUtf8();
      // sizeof s - 1 leaves out only the terminator and so counts NULs inside the text, where
      // strlen would stop. The braces give each s a scope of its own.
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

// The C family style names C, C++, Java and C#. C++ and C# read each literal
// back to the same characters (C is CCompilerReadsTheCStyle). Java knows no
// "\x", so it is given the literals without one and reads those alike; it
// refuses the others when it compiles them. Each compiler that is installed
// checks its language; one that is missing is reported as skipped.
TEST(BackslashEscapeLanguagesTest, DigitsAfterEscapesReadTheSameInEachLanguage) {
  QStringList literals;
  QStringList expected;
  QStringList javaLiterals;
  QStringList javaExpected;
  for (const QString& text : DigitsAfterEscapes()) {
    const QString literal = Escape(text, CFamily, false, true);
    literals << literal;
    QString codes;
    // NUL and "12x" become "0 31 32 78"; the trim takes off the last blank, as the programs print
    // none at the end of a line.
    for (QChar c : text) codes += QString::number(c.unicode(), 16) + QLatin1Char(' ');
    expected << codes.trimmed();
    if (!literal.contains(QStringLiteral("\\x"))) {
      javaLiterals << literal;
      javaExpected << expected.back();
    }
  }
  // Guards against a Java check with too little to do. The six are NUL before 8, 9, a, F, é and
  // the end of the text, where a plain \0 cannot swallow what follows.
  ASSERT_GE(javaLiterals.size(), 6);
  // Each program prints the UTF-16 units of each literal in hex, one
  // literal a line; C++ reads its literals as UTF-16 too (u"...").
  const QString array = literals.join(QStringLiteral(", "));
  const QString javaArray = javaLiterals.join(QStringLiteral(", "));
  // Through a macro that keeps the literal's whole length, NULs included.
  const QString utf16Array = QStringLiteral("L(u") + literals.join(QStringLiteral("), L(u")) + QLatin1Char(')');
  struct Language {
    const char* name;
    QStringList compilers;  // the first found is used
    QString file;
    QByteArray source;
  };
  // L takes the length from sizeof, as a u16string made from the pointer alone would end at the
  // first NUL. The Java file is named after its public class, as javac demands. All three programs
  // print the codes of a text with single blanks between them, the form built in expected.
  const Language languages[] = {
      {"C++",
       {"g++", "c++"},
       "literals.cpp",
       "#include <cstdio>\n#include <string>\n#define L(s) std::u16string(s, sizeof(s) / sizeof(char16_t) - 1)\n"
       "int main() {\n  const std::u16string texts[] = {" +
           utf16Array.toUtf8() +
           "};\n  for (const auto& t : texts) {\n    for (size_t i = 0; i < t.size(); ++i)\n"
           "      std::printf(i ? \" %x\" : \"%x\", unsigned(t[i]));\n    std::printf(\"\\n\");\n  }\n}\n"},
      {"Java",
       {"javac"},
       "Literals.java",
       "public class Literals {\n  public static void main(String[] a) {\n    String[] texts = {" + javaArray.toUtf8() +
           "};\n    for (String t : texts) {\n      StringBuilder b = new StringBuilder();\n"
           "      for (int i = 0; i < t.length(); ++i) b.append(i > 0 ? \" \" : "
           "\"\").append(Integer.toHexString(t.charAt(i)));\n"
           "      System.out.println(b);\n    }\n  }\n}\n"},
      {"C#",
       {"mcs"},
       "Literals.cs",
       "class Literals {\n  static void Main() {\n    string[] texts = {" + array.toUtf8() +
           "};\n    foreach (string t in texts) {\n      var b = new System.Text.StringBuilder();\n"
           "      for (int i = 0; i < t.Length; ++i) b.Append(i > 0 ? \" \" : "
           "\"\").Append(((int)t[i]).ToString(\"x\"));\n"
           "      System.Console.WriteLine(b);\n    }\n  }\n}\n"},
  };
  QStringList skipped;
  for (const Language& language : languages) {
    SCOPED_TRACE(language.name);
    QString compiler;
    for (const QString& name : language.compilers)
      if (compiler.isEmpty()) compiler = QStandardPaths::findExecutable(name);
    // Java and C# compile to code that needs a runner; C++ gets "-" only to be non-empty, so that
    // the check below does not skip it. A language added to the table needs a case here and one in
    // the branches by file ending below.
    const QString runner = QString::fromLatin1(language.name) == "Java" ? QStandardPaths::findExecutable("java")
                           : QString::fromLatin1(language.name) == "C#" ? QStandardPaths::findExecutable("mono")
                                                                        : QStringLiteral("-");
    if (compiler.isEmpty() || runner.isEmpty()) {
      skipped << QString::fromLatin1(language.name);
      continue;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(language.file));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(language.source);
    file.close();
    std::optional<QByteArray> output;
    if (language.file.endsWith(".cpp")) {
      const QString binary = dir.filePath("literals");
      ASSERT_TRUE(RunProgram(compiler, {"-std=c++20", "-Werror", file.fileName(), "-o", binary}));
      output = RunProgram(binary, {});
    } else if (language.file.endsWith(".java")) {
      // The source holds é unescaped, so its encoding is named rather than left to a default.
      ASSERT_TRUE(RunProgram(compiler, {"-encoding", "UTF-8", "-d", dir.path(), file.fileName()}));
      output = RunProgram(runner, {"-cp", dir.path(), "Literals"});
    } else {
      const QString binary = dir.filePath("Literals.exe");
      ASSERT_TRUE(RunProgram(compiler, {"-nologo", "-out:" + binary, file.fileName()}));
      output = RunProgram(runner, {binary});
    }
    ASSERT_TRUE(output);
    // Dropping empty parts loses no text here, since each has at least one character and so prints
    // something; a NUL alone prints 0.
    EXPECT_EQ(QString::fromUtf8(*output).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              language.file.endsWith(".java") ? javaExpected : expected);
  }
  // Left to the end so that a missing compiler does not stop the installed ones from being
  // checked.
  if (!skipped.isEmpty()) GTEST_SKIP() << "not installed, so not checked: " << skipped.join(", ").toStdString();
}

TEST(BackslashEscapeLanguagesTest, PythonReadsThePythonStyle) {
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (python.isEmpty()) GTEST_SKIP() << "no Python";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList texts = Texts();
  // Python reads exactly two digits after \x, so NUL and 1 can stand as \x001.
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
  // The empty text prints an empty line, so empty parts must stay. The 14 lines split into 15
  // parts, and mid drops the one after the last newline.
  EXPECT_EQ(QString::fromLatin1(*output).split(QLatin1Char('\n')).mid(0, expected.size()), expected);
}

TEST(BackslashEscapeLanguagesTest, RegularExpressionsMatchTheTextLiterally) {
  for (const QString& text : Texts()) {
    const QString pattern = Escape(text, Regex, false, false);
    // Anchored at both ends, so the pattern has to match the whole text and not just some part of
    // it.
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
      // The word becomes part of the script itself, so bash parses its quoting as on a command
      // line. The format has quotes of its own, so its | is printed and makes no pipe.
      const QString word = Escape(text, Shell, false, quotes);
      // printf with a trailing mark, so a word that vanished still shows.
      const auto output = RunProgram(bash, {QStringLiteral("-c"), QStringLiteral("printf '%s|' ") + word});
      ASSERT_TRUE(output) << word.toStdString();
      // The empty text gives printf no argument at all without quotes, and an empty one with them;
      // %s prints nothing either way, which leaves the mark alone.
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
    // Read as bytes with a length, so the result does not depend on a terminator. SQLite may give
    // a null pointer for an empty value; with length 0 that still equals the empty text. The bytes
    // are copied before finalize ends their life.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
    EXPECT_EQ(QByteArray(bytes, sqlite3_column_bytes(statement, 0)), text.toUtf8()) << sql.constData();
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
}

}  // namespace
