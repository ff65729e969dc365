// The SQL Formatter and the statement splitter on arbitrary text. Laying SQL
// out only moves the space between tokens: read again, the printed and the
// minified text hold the same tokens (the minified one without comments), so
// no two tokens have run together into another and no comment has appeared
// out of an operator. Both report the same warning and statement count.
// Text nested too deep to indent is not printed: the printer says so, and
// no printed line stands deeper than the limit.

#include "fuzz/FuzzCheck.h"
#include "tools/sql/SqlFormatter.h"
#include "tools/sql/SqlSplitter.h"

#include <algorithm>

namespace {

bool IsComment(const SqlToken& token) {
  return token.Kind == SqlToken::LineComment || token.Kind == SqlToken::BlockComment;
}

// The tokens as kind and text, one per line; comments only when asked.
QStringList Tokens(const QString& sql, bool comments) {
  // Cutting tokens keeps no state from one text to the next; the keyword
  // table is loaded once, not three times for every input.
  static SqlFormatter reader;
  QStringList out;
  const QList<SqlTokenPtr> tokens = reader.Tokenize(sql);
  for (const SqlTokenPtr& token : tokens) {
    if (!comments && IsComment(*token)) continue;
    // Lines end without trailing blanks: a comment running to the end of a
    // line, and an unclosed string or comment at the end, may lose them.
    QString text = token->Text;
    if (token->Kind == SqlToken::LineComment || token->Kind == SqlToken::BlockComment || token == tokens.last()) {
      while (!text.isEmpty() && SqlFormatter::IsSpace(text.back())) text.chop(1);
    }
    // A sign written straight before another ("+-3") reads as one operator
    // here, which the layout allows; split such runs of signs.
    if (token->Kind == SqlToken::Operator && text.size() > 1 &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'+' || c == u'-'; })) {
      for (QChar c : text) out.append(QString::number(token->Kind) + QLatin1Char(' ') + c);
      continue;
    }
    out.append(QString::number(token->Kind) + QLatin1Char(' ') + text);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString sql = QString::fromUtf8(FuzzBytes(data, size));
  static const QStringList known = {QString(), QStringLiteral("A comment is not closed."),
                                    QStringLiteral("A quoted string or name is not closed.")};

  // Keywords as typed (2), so the tokens compare as they are.
  SqlFormatter printer;
  const QString printed = printer.Format(sql, QStringLiteral("  "), 2);
  SqlFormatter minifier;
  const QString minified = minifier.Minify(sql, 2);
  FUZZ_CHECK(known.contains(printer.Warning()));
  FUZZ_CHECK_EQUAL(printer.Warning(), minifier.Warning());
  FUZZ_CHECK(printer.StatementCount() >= 0);
  FUZZ_CHECK_EQUAL(printer.StatementCount(), minifier.StatementCount());
  if (printer.Fault().isEmpty()) {
    FUZZ_CHECK_EQUAL(Tokens(printed, true), Tokens(sql, true));
    // Block comments and quoted text keep their own lines as written.
    const QString deepest = QStringLiteral("  ").repeated(SqlFormatter::kMaxIndentDepth + 1);
    if (!sql.contains(QStringLiteral("/*")) && !sql.contains(QLatin1Char('\'')) && !sql.contains(QLatin1Char('"')) &&
        !sql.contains(QLatin1Char('`')) && !sql.contains(QLatin1Char('[')))
      for (const QString& line : printed.split(QLatin1Char('\n'))) FUZZ_CHECK(!line.startsWith(deepest));
  } else {
    FUZZ_CHECK(printer.Fault().startsWith(QStringLiteral("The SQL nests more than ")));
    FUZZ_CHECK(printed.isEmpty());
  }
  FUZZ_CHECK_EQUAL(Tokens(minified, false), Tokens(sql, false));
  FUZZ_CHECK(!printed.endsWith(QLatin1Char('\n')));

  // Upper and lower case and another indent run the same paths.
  SqlFormatter cased;
  cased.Format(sql, QStringLiteral("\t"), 0);
  cased.Minify(sql, 1);

  for (const QString& statement : SqlSplitter::Split(sql)) {
    FUZZ_CHECK(!statement.isEmpty());
    FUZZ_CHECK_EQUAL(statement, statement.trimmed());
    FUZZ_CHECK(SqlSplitter::HasContent(statement));
  }
  const QString keyword = SqlSplitter::FirstKeyword(sql);
  FUZZ_CHECK(keyword.isEmpty() || (keyword.front() >= u'A' && keyword.front() <= u'Z'));
  FUZZ_CHECK_EQUAL(keyword, keyword.toUpper());
  SqlSplitter::StripComments(sql);
  return 0;
}
