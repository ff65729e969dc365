// Cutting SQL text into tokens and merging keyword phrases: every character
// lands in exactly one token, and the kinds decide all later layout.
#include "tools/sql/SqlFormatter.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// "kind:text" per token, "_" marking a token with white space before it.
QStringList Describe(const QList<SqlTokenPtr>& tokens) {
  QStringList out;
  for (const SqlTokenPtr& token : tokens) {
    // The text is filled in last, so a "%1" inside a token cannot be taken for a placeholder.
    out.append(QStringLiteral("%1%2:%3").arg(token->SpaceBefore ? "_" : "").arg(token->Kind).arg(token->Text));
  }
  return out;
}

QStringList Tokens(const QString& sql) {
  SqlFormatter formatter;
  return Describe(formatter.Tokenize(sql));
}

TEST(SqlTokenizerTest, CutsEachClassAtItsExtent) {
  // The number before the colon is the token kind. In the rows below 0 is a word, 1 a
  // single-quoted string, 2 a quoted name, 3 a number, 4 an operator, 5 and 6 the parentheses, 7 a
  // comma, 8 a semicolon, 9 a dot, 10 a line comment, 11 a block comment and 12 a parameter.
  struct Case {
    const char* sql;
    QStringList tokens;
  };
  // Some cuts surprise. A backslash does not escape a quote, so 'a\' ends there and b is a word.
  // In 1e-5 the sign belongs to the exponent, but 0x1e is hexadecimal and ends before the plus. A
  // leading dot is a token apart from its digits. Four slashes become "///" and "/". A no-break
  // space is part of a word, and a form feed is an operator.
  const Case cases[] = {
      {"", {}},
      {" \t\r\n", {}},
      {" a", {"_0:a"}},
      {"select a.b,c;", {"0:select", "_0:a", "9:.", "0:b", "7:,", "0:c", "8:;"}},
      {"'it''s' \"a\"\"b\" `c`", {"1:'it''s'", "_2:\"a\"\"b\"", "_2:`c`"}},
      {"'a\\'b", {"1:'a\\'", "0:b"}},
      {"[x]", {"2:[x]"}},
      {"a--c\r\nb", {"0:a", "10:--c", "_0:b"}},
      {"---x\nb", {"10:---x", "_0:b"}},
      {"/* x */y", {"11:/* x */", "0:y"}},
      {"1-2", {"3:1", "4:-", "3:2"}},
      {"1e-5 0x1e+2 .5 1.2.3 12ab", {"3:1e-5", "_3:0x1e", "4:+", "3:2", "_9:.", "3:5", "_3:1.2.3", "_3:12ab"}},
      {"#tmp a$b $a $12", {"0:#tmp", "_0:a$b", "_4:$", "0:a", "_12:$12"}},
      {"x::int :name @v @@g :1 ?", {"0:x", "4:::", "0:int", "_12::name", "_12:@v", "_12:@@g", "_4::", "3:1", "_12:?"}},
      {"a<>=b //// c -/*d*/", {"0:a", "4:<>=", "0:b", "_4:///", "4:/", "_0:c", "_4:-", "11:/*d*/"}},
      {"\xC2\xA0x caf\xC3\xA9 \xF0\x9F\x98\x80z", {"0:\xC2\xA0x", "_0:caf\xC3\xA9", "_0:\xF0\x9F\x98\x80z"}},
      {"a\fb", {"0:a", "4:\f", "0:b"}},
  };
  for (const Case& c : cases) {
    QStringList expected;
    for (const QString& token : c.tokens) expected.append(U(token.toUtf8().constData()));
    EXPECT_EQ(Tokens(U(c.sql)), expected) << c.sql;
  }
}

// Joins all token texts and expects the input minus the white space between tokens. Spaces and
// tabs inside quotes and comments stay. The line break ends the "--" comment and is dropped, so
// the comment's last f and the function name f end up side by side.
TEST(SqlTokenizerTest, KeepsEveryNonSpaceCharacter) {
  const QString sql = U("select  'a b' ,\"x\ty\" /* c  d */ -- e f\n f(1 ,  2)\xF0\x9F\x98\x80");
  SqlFormatter formatter;
  QString joined;
  for (const SqlTokenPtr& token : formatter.Tokenize(sql)) joined += token->Text;
  EXPECT_EQ(joined, U("select'a b',\"x\ty\"/* c  d */-- e ff(1,2)\xF0\x9F\x98\x80"));
}

// "[" opens a bracketed name unless it is written directly against what a
// subscript follows; one that never closes is a character of its own.
TEST(SqlTokenizerTest, BracketsOpenANameUnlessTheyFollowOne) {
  struct Case {
    const char* sql;
    QStringList tokens;
  };
  // The closing rule and the opening rule both show here. In "[a]]b]]]" each "]]" is a bracket
  // within the name and the last "]" closes it. "x [y]" has a space, so a name opens, while "x[1]"
  // is a subscript. After the keyword select, or after a comment, a bracket written directly
  // against it still opens a name.
  const Case cases[] = {
      {"[order id]", {"2:[order id]"}},
      {"[a]]b]]] x", {"2:[a]]b]]]", "_0:x"}},
      {"[[x] [a [b]", {"2:[[x]", "_2:[a [b]"}},
      {"x [y] = [z]", {"0:x", "_2:[y]", "_4:=", "_2:[z]"}},
      {"t.[x] ([y]),[z]", {"0:t", "9:.", "2:[x]", "_5:(", "2:[y]", "6:)", "7:,", "2:[z]"}},
      {"select[from]", {"0:select", "2:[from]"}},
      {"a/**/[x]", {"0:a", "11:/**/", "2:[x]"}},
      {"x[1]", {"0:x", "4:[", "3:1", "4:]"}},
      {"text[] Date[2]", {"0:text", "4:[", "4:]", "_0:Date", "4:[", "3:2", "4:]"}},
      {"\"q\"[1] :p[2] f(x)[3]",
       {"2:\"q\"", "4:[", "3:1", "4:]", "_12::p", "4:[", "3:2", "4:]", "_0:f", "5:(", "0:x", "6:)", "4:[", "3:3",
        "4:]"}},
      {"m[1][2] [a][3]", {"0:m", "4:[", "3:1", "4:]", "4:[", "3:2", "4:]", "_2:[a]", "4:[", "3:3", "4:]"}},
      // Unclosed: "]]" stands for a "]" inside the name, so none closes it.
      {"[a b", {"4:[", "0:a", "_0:b"}},
      {"[a]] [", {"4:[", "0:a", "4:]", "4:]", "_4:["}},
  };
  for (const Case& c : cases) {
    SqlFormatter formatter;
    EXPECT_EQ(Tokens(U(c.sql)), c.tokens) << c.sql;
    formatter.Tokenize(U(c.sql));
    // Unlike an open quote or comment, an unclosed bracket gives no warning, since it is treated
    // as an ordinary character.
    EXPECT_EQ(formatter.Warning(), QString()) << c.sql;
  }
  // Each "[" that never closes is found so at once, not by a search of its own.
  const QList<SqlTokenPtr> many = SqlFormatter().Tokenize(QStringLiteral("[ ").repeated(200000) + "]]");
  // 200,000 opening brackets plus the two closing ones, each a token. A fresh search to the end
  // for every bracket would make this input take quadratic time.
  EXPECT_EQ(many.size(), 200002);
}

TEST(SqlTokenizerTest, UnclosedTextRunsToTheEndWithAWarning) {
  struct Case {
    const char* sql;
    const char* last;
    const char* warning;
  };
  const Case cases[] = {
      {"a 'open", "1:'open", "A quoted string or name is not closed."},
      {"a \"open", "2:\"open", "A quoted string or name is not closed."},
      {"a /* open", "11:/* open", "A comment is not closed."},
      {"a /*/", "11:/*/", "A comment is not closed."},
      {"a /**/", "11:/**/", ""},
      {"a 'closed'", "1:'closed'", ""},
  };
  for (const Case& c : cases) {
    SqlFormatter formatter;
    const QStringList tokens = Describe(formatter.Tokenize(U(c.sql)));
    // Exactly two tokens, the word a and the rest, so last() below is known to be the open or
    // closed text.
    ASSERT_EQ(tokens.size(), 2) << c.sql;
    EXPECT_EQ(tokens.last(), "_" + U(c.last)) << c.sql;
    EXPECT_EQ(formatter.Warning(), U(c.warning)) << c.sql;
  }
}

TEST(SqlTokenizerTest, CharacterClasses) {
  // The codes just outside A to Z (65 to 90) and a to z (97 to 122), plus an accented letter,
  // which does not count as a letter here.
  for (qint64 code : {64, 91, 96, 123, 0xE9}) EXPECT_FALSE(SqlFormatter::IsLetterCode(code)) << code;
  for (qint64 code : {65, 90, 97, 122}) EXPECT_TRUE(SqlFormatter::IsLetterCode(code)) << code;
  for (const char* space : {" ", "\t", "\n", "\r"}) EXPECT_TRUE(SqlFormatter::IsSpace(U(space)));
  for (const char* other : {"\xC2\xA0", "\f", "\v", "x"}) EXPECT_FALSE(SqlFormatter::IsSpace(U(other)));
}

// "text|upper|flags" per token after merging; flags: k keyword, f function.
QStringList Merged(const QString& sql) {
  SqlFormatter formatter;
  // Merging needs the loaded keywords and phrases. The tests that only cut text into tokens do
  // without this call.
  formatter.Load();
  QStringList out;
  for (const SqlTokenPtr& token : formatter.Merge(formatter.Tokenize(sql))) {
    out.append(QStringLiteral("%1|%2|%3%4%5")
                   .arg(token->Text, token->Upper, token->IsKeyword ? "k" : "", token->IsFunction ? "f" : "",
                        token->SpaceBefore ? "_" : ""));
  }
  return out;
}

TEST(SqlMergeTest, JoinsPhrasesAndClassifiesWords) {
  struct Case {
    const char* sql;
    QStringList tokens;
  };
  // A phrase keeps the case of its words but is joined with single spaces, and takes its white
  // space flag from its first word. A comment between the words prevents joining. "count" is a
  // keyword and a function only when a parenthesis follows, with or without a space; with a
  // comment between, it is neither. "left" before a parenthesis stays a plain keyword.
  const Case cases[] = {
      {"", {}},
      {" group\r\n  By x", {"group By|GROUP BY|k_", "x|X|_"}},
      {"a left outer join b left c", {"a|A|", "left outer join|LEFT OUTER JOIN|k_", "b|B|_", "left|LEFT|k_", "c|C|_"}},
      {"on duplicate key update", {"on duplicate key update|ON DUPLICATE KEY UPDATE|k"}},
      {"on conflict do nothing", {"on conflict|ON CONFLICT|k", "do nothing|DO NOTHING|k_"}},
      {"create table if not exists", {"create table|CREATE TABLE|k", "if not exists|IF NOT EXISTS|k_"}},
      {"x is not null", {"x|X|", "is not null|IS NOT NULL|k_"}},
      {"group /*c*/ by", {"group|GROUP|k", "/*c*/||_", "by|BY|k_"}},
      {"group", {"group|GROUP|k"}},
      {"'group' by", {"'group'||", "by|BY|k_"}},
      {"count (x) count, count", {"count|COUNT|kf", "(||_", "x|X|", ")||", "count|COUNT|_", ",||", "count|COUNT|_"}},
      {"exists(", {"exists|EXISTS|kf", "(||"}},
      {"not exists(", {"not exists|NOT EXISTS|k", "(||"}},
      {"left(", {"left|LEFT|k", "(||"}},
      {"count/**/(", {"count|COUNT|", "/**/||", "(||"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Merged(U(c.sql)), c.tokens) << c.sql;
}

// The seven tokens become six, because "order" and "by" at positions 4 and 5 turn into one. The
// others must be the same objects, so b moves from position 6 to 5. The number at position 3 gets
// neither an upper-case form nor the keyword flag.
TEST(SqlMergeTest, KeepsTheSameTokenObjects) {
  SqlFormatter formatter;
  formatter.Load();
  const QList<SqlTokenPtr> tokens = formatter.Tokenize(QStringLiteral("select a, 1 order by b"));
  const QList<SqlTokenPtr> merged = formatter.Merge(tokens);
  ASSERT_EQ(merged.size(), 6);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(merged.at(i).get(), tokens.at(i).get());
  EXPECT_EQ(merged.at(5).get(), tokens.at(6).get());
  EXPECT_TRUE(tokens.at(3)->Upper.isEmpty());
  EXPECT_FALSE(tokens.at(3)->IsKeyword);
}

}  // namespace
