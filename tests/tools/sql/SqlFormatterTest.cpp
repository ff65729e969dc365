// The printer's and the minifier's output for whole statements: layout,
// spacing, keyword case, statement counts and warnings.
#include "tools/sql/SqlFormatter.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <random>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QString Format(const QString& sql, qint64 caseChoice = 0, const QString& unit = QStringLiteral("  ")) {
  SqlFormatter formatter;
  return formatter.Format(sql, unit, caseChoice);
}

QString Minify(const QString& sql, qint64 caseChoice = 0) {
  SqlFormatter formatter;
  return formatter.Minify(sql, caseChoice);
}

struct Example {
  const char* sql;
  const char* formatted;
};

TEST(SqlFormatterTest, WorkedLayouts) {
  const Example examples[] = {
      {"create table items (id integer primary key, name text not null, price decimal(10, 2), unique (name));",
       "CREATE TABLE items (\n  id INTEGER PRIMARY KEY,\n  name TEXT NOT NULL,\n  price DECIMAL (10, 2),\n"
       "  UNIQUE (name)\n);"},
      {"select a, -- first column\nb from t; -- done\nselect 2",
       "SELECT\n  a,\n  -- first column\n  b\nFROM t;\n\n-- done\nSELECT\n  2"},
      {"select * from (select a, b from t where c = 1) s join u on u.id = s.a",
       "SELECT\n  *\nFROM (\n  SELECT\n    a,\n    b\n  FROM t\n  WHERE c = 1\n) s\nJOIN u\n  ON u.id = s.a"},
      {"select distinct top 10 a, b from t where b between 1 and 2 and c not between 3 and 4 or d is null "
       "order by a desc, b limit 5 offset 10",
       "SELECT DISTINCT TOP 10\n  a,\n  b\nFROM t\nWHERE b BETWEEN 1 AND 2\n  AND c NOT BETWEEN 3 AND 4\n"
       "  OR d IS NULL\nORDER BY a DESC, b\nLIMIT 5\nOFFSET 10"},
      {"select id, case when qty = 0 then 'none' when qty < 10 then 'few' else 'many' end as stock from items",
       "SELECT\n  id,\n  CASE\n    WHEN qty = 0 THEN 'none'\n    WHEN qty < 10 THEN 'few'\n    ELSE 'many'\n"
       "  END AS stock\nFROM items"},
      {"select u.name, count(*) as n from users u left join orders o on o.user_id = u.id and o.paid = 1 "
       "where u.id in (select id from vip) group by u.name having count(*) > 2",
       "SELECT\n  u.name,\n  COUNT(*) AS n\nFROM users u\nLEFT JOIN orders o\n  ON o.user_id = u.id\n"
       "  AND o.paid = 1\nWHERE u.id IN (\n  SELECT\n    id\n  FROM vip\n)\nGROUP BY u.name\nHAVING COUNT(*) > 2"},
      {"update t set a = 1, b = 'x' where id = 3 returning id; insert into t (id, a) select id, a from u "
       "on conflict (id) do update set a = 1",
       "UPDATE t\nSET\n  a = 1,\n  b = 'x'\nWHERE id = 3\nRETURNING id;\n\nINSERT INTO t (id, a)\nSELECT\n  id,\n"
       "  a\nFROM u\nON CONFLICT (id) DO UPDATE\nSET\n  a = 1"},
      {"select row_number() over (partition by a order by b) as n, count(distinct c), -d from t join u using (id) "
       "natural join v where (a = 1 and b = 2) or c = -1 for update",
       "SELECT\n  ROW_NUMBER() OVER (PARTITION BY a ORDER BY b) AS n,\n  COUNT(DISTINCT c),\n  -d\nFROM t\n"
       "JOIN u USING (id)\nNATURAL JOIN v\nWHERE (a = 1 AND b = 2)\n  OR c = -1 FOR UPDATE"},
  };
  for (const Example& e : examples) EXPECT_EQ(Format(U(e.sql)), U(e.formatted)) << e.sql;
}

TEST(SqlFormatterTest, FurtherLayouts) {
  const Example examples[] = {
      // Each row of VALUES and a parenthesised item take the list's own line.
      {"insert into t values (1, 2), (3, 4)", "INSERT INTO t\nVALUES\n  (1, 2),\n  (3, 4)"},
      {"select (a + b) as c, d from t", "SELECT\n  (a + b) AS c,\n  d\nFROM t"},
      {"select top (5) a from t", "SELECT TOP (5)\n  a\nFROM t"},
      {"select from t", "SELECT\n  FROM t"},
      {"select a from t union all select b from u", "SELECT\n  a\nFROM t\nUNION ALL\nSELECT\n  b\nFROM u"},
      {"with x as (select 1), y as (select 2) select * from x",
       "WITH x AS (\n  SELECT\n    1\n),\ny AS (\n  SELECT\n    2\n)\nSELECT\n  *\nFROM x"},
      {"alter table t add (a int, b text)", "ALTER TABLE t ADD (\n  a INT,\n  b TEXT\n)"},
      {"create index i on t (a)", "CREATE INDEX i ON t (a)"},
      {"select ( /* c */ select 1)", "SELECT\n  ( /* c */ SELECT 1)"},
      {"select a) from t", "SELECT\n  a)\nFROM t"},
      {"select a from t -- end", "SELECT\n  a\nFROM t -- end"},
      {"select a -- c\n;", "SELECT\n  a -- c\n  ;"},
      {"select a;;", "SELECT\n  a;\n\n;"},
      {";", ";"},
      {"select /* one\n   two */ a", "SELECT /* one\n   two */\n  a"},
      {"/* head */ select a", "/* head */\nSELECT\n  a"},
      {"select case when a then case when b then 1 else 2 end else 3 end x",
       "SELECT\n  CASE\n    WHEN a THEN CASE\n      WHEN b THEN 1\n      ELSE 2\n    END\n    ELSE 3\n  END x"},
      {"select f(case when a then 1 end) from t", "SELECT\n  f(CASE\n    WHEN a THEN 1\n  END)\nFROM t"},
      {"begin; select 1; end", "BEGIN;\n\nSELECT\n  1;\n\nEND"},
      {"select a, b or c from t where x = 1 and (y or z)",
       "SELECT\n  a,\n  b OR c\nFROM t\nWHERE x = 1\n  AND (y OR z)"},
  };
  for (const Example& e : examples) EXPECT_EQ(Format(U(e.sql)), U(e.formatted)) << e.sql;
}

// A name in square brackets is one name, kept as written in both outputs
// and spaced as a quoted name is; a "[" written against a name, a type, ")"
// or "]" is a subscript and keeps its own spacing.
TEST(SqlFormatterTest, BracketedNamesAreKeptWhole) {
  struct Case {
    const char* sql;
    const char* formatted;
    const char* minified;
  };
  const Case cases[] = {
      {"select [from] from t", "SELECT\n  [from]\nFROM t", "SELECT [from] FROM t"},
      {"select [order id], [select] from [my table]", "SELECT\n  [order id],\n  [select]\nFROM [my table]",
       "SELECT [order id], [select] FROM [my table]"},
      // Typed against keywords, as generated SQL often is.
      {"select[x]from[t]where[y]=1", "SELECT\n  [x]\nFROM [t]\nWHERE [y] = 1", "SELECT [x] FROM [t] WHERE [y] = 1"},
      {"select [a]]b], [dbo].[t].[c] from [dbo].[t]", "SELECT\n  [a]]b],\n  [dbo].[t].[c]\nFROM [dbo].[t]",
       "SELECT [a]]b], [dbo].[t].[c] FROM [dbo].[t]"},
      {"select count([x]) as [n], [f] (1) from t where [a b] in ([c])",
       "SELECT\n  COUNT([x]) AS [n],\n  [f] (1)\nFROM t\nWHERE [a b] IN ([c])",
       "SELECT COUNT([x]) AS [n], [f] (1) FROM t WHERE [a b] IN ([c])"},
      // A short word typed against a comment that stood before the name
      // keeps a space: "a[x]" would be a subscript.
      {"select a/**/[x]", "SELECT\n  a /**/ [x]", "SELECT a [x]"},
      {"select arr[1], (f(x))[2], m[1][2], \"q\"[1], :p[1] from t where a = ARRAY[1,2]",
       "SELECT\n  arr[1],\n  (f(x))[2],\n  m[1][2],\n  \"q\"[1],\n  :p[1]\nFROM t\nWHERE a = ARRAY[1, 2]",
       "SELECT arr[1], (f(x))[2], m[1][2], \"q\"[1], :p[1] FROM t WHERE a = ARRAY[1, 2]"},
      {"create table t (tags text[], n int[3])", "CREATE TABLE t (\n  tags TEXT[],\n  n INT[3]\n)",
       "CREATE TABLE t (tags TEXT[], n INT[3])"},
      // The subscript after TOP's number stays on its line.
      {"select top (5)[x] from t", "SELECT TOP (5)[x]\nFROM t", "SELECT TOP (5)[x] FROM t"},
      // Written together these would read as other tokens: "[a]]" one name,
      // ")[a]" a subscript.
      {"select [a] ], (-) [b]", "SELECT\n  [a] ],\n  (-) [b]", "SELECT [a] ], (-) [b]"},
      // A "[" that never closes is one character, as before.
      {"select [a from t", "SELECT\n  [a\nFROM t", "SELECT[a FROM t"},
      {"select a]]", "SELECT\n  a]]", "SELECT a]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    SqlFormatter formatter;
    EXPECT_EQ(formatter.Format(U(c.sql), QStringLiteral("  "), 0), U(c.formatted));
    EXPECT_EQ(formatter.Warning(), QString());
    EXPECT_EQ(formatter.Minify(U(c.sql), 0), U(c.minified));
  }
  // Lower-casing keywords leaves the names as typed.
  EXPECT_EQ(Minify(QStringLiteral("SELECT [Select] FROM [My Table]"), 1), U("select [Select] from [My Table]"));
}

// A file saved with a byte-order mark: the mark neither glues itself to the
// first keyword nor reaches the output.
TEST(SqlFormatterTest, AByteOrderMarkAtTheStartIsSkipped) {
  const QString bom(QChar(0xFEFF));
  EXPECT_EQ(Format(bom + "select a from t"), U("SELECT\n  a\nFROM t"));
  EXPECT_EQ(Minify(bom + "select a from t"), U("SELECT a FROM t"));
  EXPECT_EQ(Format(bom), U(""));
  // Only the first: a mark further in is text.
  EXPECT_TRUE(Minify(bom + bom + "select 1").startsWith(bom));
}

TEST(SqlFormatterTest, IndentUnitAndKeywordCase) {
  const QString sql = QStringLiteral("Select Count(x), \"Select\" from T Group\nBy a where s = 'select'");
  EXPECT_EQ(Format(sql, 0, QStringLiteral("\t")),
            U("SELECT\n\tCOUNT(x),\n\t\"Select\"\nFROM T\nGROUP BY a\nWHERE s = 'select'"));
  EXPECT_EQ(Format(sql, 1, QStringLiteral("    ")),
            U("select\n    count(x),\n    \"Select\"\nfrom T\ngroup by a\nwhere s = 'select'"));
  for (qint64 asTyped : {2, 7, -1}) {
    EXPECT_EQ(Format(sql, asTyped), U("Select\n  Count(x),\n  \"Select\"\nfrom T\nGroup By a\nwhere s = 'select'"));
  }
  EXPECT_EQ(Minify(sql, 1), U("select count(x), \"Select\" from T group by a where s = 'select'"));
  EXPECT_EQ(Minify(sql, 2), U("Select Count(x), \"Select\" from T Group By a where s = 'select'"));
}

TEST(SqlFormatterTest, SpacingRules) {
  const Example examples[] = {
      {"select a.b , f ( x ,y ) from t", "SELECT a.b, f (x, y) FROM t"},
      {"select f(x), f (x), \"q\"(x), \"q\" (x), count (x), exists (x), not exists(x), in(1)",
       "SELECT f(x), f (x), \"q\"(x), \"q\" (x), COUNT(x), EXISTS(x), NOT EXISTS (x), IN (1)"},
      {"select x :: int, a[1], b + [2], (a)(b)", "SELECT x::INT, a[1], b + [2], (a) (b)"},
      {"select a = -1, 1 - 2, b - c, (-3), -4, then -5, end - 6, null - 7, is null -8",
       "SELECT a = -1, 1 - 2, b - c, (-3), -4, THEN -5, END - 6, NULL - 7, IS NULL -8"},
      {"select n'x', n 'x', abc'x', x\"y\"", "SELECT n'x', n 'x', abc 'x', x\"y\""},
      {"x = - -1; y - -2; z = + -3", "x = - -1; y - -2; z = +-3"},
      // Another operator after a sign keeps its space: "-~" or "-&" would read as one.
      {"select - ~1, - & x, -(2), a - ~b", "SELECT - ~ 1, - & x, -(2), a - ~ b"},
      // So does an operator that only begins with a sign: "++%" would read as
      // one operator; an operator made of signs alone may follow directly.
      {"select + +%+ 1, - +* x, + -% y", "SELECT + +%+ 1, - +* x, + -% y"},
      {"select + ++ 1, - +- x", "SELECT +++ 1, -+- x"},
      // Written together these would read as other tokens: "2.x" a number,
      // ":::" a cast and a parameter.
      {"select 2 .x, 1 ., t.a, x : :: y, a::int", "SELECT 2 .x, 1 ., t.a, x : ::y, a::INT"},
  };
  for (const Example& e : examples) EXPECT_EQ(Minify(U(e.sql)), U(e.formatted)) << e.sql;
  // Signs in the printer: after "=" and at the start of an item.
  EXPECT_EQ(Format(QStringLiteral("select -a, b where x = - -1")), U("SELECT\n  -a,\n  b\nWHERE x = - -1"));
  EXPECT_EQ(Format(QStringLiteral("select - &a")), U("SELECT\n  - & a"));
  EXPECT_EQ(Format(QStringLiteral("where x = + +%+ 1")), U("WHERE x = + +%+ 1"));
}

TEST(SqlFormatterTest, MinifyDropsCommentsAndCountsStatements) {
  struct Case {
    const char* sql;
    const char* minified;
    qint64 count;
  };
  const Case cases[] = {
      {"", "", 0},
      {" \n\t", "", 0},
      {"-- only\n/* comments */", "", 0},
      {"select 1", "SELECT 1", 1},
      {"select 1;", "SELECT 1;", 1},
      {"select 1; -- done", "SELECT 1;", 1},
      {"select 1;\nselect 2", "SELECT 1; SELECT 2", 2},
      {";", ";", 1},
      {";;", ";;", 2},
      {"select a -- c\nfrom t", "SELECT a FROM t", 1},
      {"a/**/b", "a b", 1},
      {"f/**/(x) f/**/ (x)", "f(x) f (x)", 1},
      {"x = /* c */ -1", "x = -1", 1},
      {"select 'a\nb'", "SELECT 'a\nb'", 1},
  };
  for (const Case& c : cases) {
    SqlFormatter formatter;
    EXPECT_EQ(formatter.Minify(U(c.sql), 0), U(c.minified)) << c.sql;
    EXPECT_EQ(formatter.StatementCount(), c.count) << c.sql;
    SqlFormatter printer;
    printer.Format(U(c.sql), QStringLiteral("  "), 0);
    EXPECT_EQ(printer.StatementCount(), c.count) << c.sql;
  }
}

TEST(SqlFormatterTest, OutputHasNoTrailingOrBlankLines) {
  const QString sql = QStringLiteral("select a ,\n\n b from t ;\n\n\n update t set x = 1 ; ; -- x\n");
  const QString out = Format(sql);
  EXPECT_FALSE(out.endsWith('\n'));
  for (const QString& line : out.split('\n')) {
    EXPECT_FALSE(line.endsWith(' ')) << line.toStdString();
    if (!line.isEmpty()) {
      EXPECT_FALSE(line.trimmed().isEmpty()) << line.toStdString();
    }
  }
  EXPECT_EQ(out, U("SELECT\n  a,\n  b\nFROM t;\n\nUPDATE t\nSET\n  x = 1;\n\n;\n\n-- x"));
}

// Only the tokenizer's blanks are trimmed or make a line blank; other space
// characters belong to tokens and are kept.
TEST(SqlFormatterTest, OtherSpaceCharactersAreKept) {
  const Example examples[] = {
      {"\f", "\f"},
      {"select 1;\f", "SELECT\n  1;\n\n\f"},
      {"select a\u00A0", "SELECT\n  a\u00A0"},
      {"select \u3000 from t", "SELECT\n  \u3000\nFROM t"},
  };
  for (const Example& e : examples) EXPECT_EQ(Format(U(e.sql)), U(e.formatted)) << e.sql;
}

// A long script is read as a stream; it must come out as its statements do
// one by one, and a second run of the same object must start afresh.
TEST(SqlFormatterTest, ALongScriptComesOutAsItsStatementsDo) {
  const QStringList kinds = {
      "insert into orders (id, name) values (%1, 'Mira %1'), (-%1, null);",
      "select a, count(*) -- n%1\n from t left outer join u on u.id = t.id where a is not null group by a;",
      "update t set b = b + %1 where id in (select id from u where c between 1 and %1);",
      "create table t%1 (id integer /* %1 */ primary key, v decimal(10, 2));",
  };
  QStringList statements;
  for (int k = 0; k < 4000; ++k) statements << kinds[k % kinds.size()].arg(k);
  QStringList formatted;
  QStringList minified;
  SqlFormatter single;
  for (const QString& statement : statements) {
    formatted << single.Format(statement, QStringLiteral("  "), 0);
    minified << single.Minify(statement, 0);
  }
  const QString script = statements.join(' ');
  SqlFormatter formatter;
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(formatter.Format(script, QStringLiteral("  "), 0), formatted.join("\n\n"));
    EXPECT_EQ(formatter.StatementCount(), statements.size());
  }
  EXPECT_EQ(formatter.Minify(script, 0), minified.join(' '));
  EXPECT_EQ(formatter.StatementCount(), statements.size());
}

TEST(SqlFormatterTest, WarningAndCountBelongToTheLastRun) {
  SqlFormatter formatter;
  EXPECT_EQ(formatter.StatementCount(), 0);
  EXPECT_EQ(formatter.Format(QStringLiteral("select 'open"), QStringLiteral("  "), 0), U("SELECT\n  'open"));
  EXPECT_EQ(formatter.Warning(), U("A quoted string or name is not closed."));
  EXPECT_EQ(formatter.StatementCount(), 1);
  EXPECT_TRUE(formatter.IsLoaded());
  EXPECT_EQ(formatter.Minify(QStringLiteral("a; b /* open"), 0), U("a; b"));
  EXPECT_EQ(formatter.Warning(), U("A comment is not closed."));
  EXPECT_EQ(formatter.StatementCount(), 2);
  EXPECT_EQ(formatter.Format(QString(), QStringLiteral("  "), 0), QString());
  EXPECT_EQ(formatter.Warning(), QString());
  EXPECT_EQ(formatter.StatementCount(), 0);
}

// The widest indentation of a layout, in units.
qsizetype WidestIndent(const QString& out, const QString& unit) {
  qsizetype widest = 0;
  for (const QString& line : out.split('\n')) {
    qsizetype indent = 0;
    while (QStringView(line).mid(indent).startsWith(unit)) indent += unit.size();
    widest = std::max(widest, indent / unit.size());
  }
  return widest;
}

const QString kTooDeep =
    U("The SQL nests more than 100 levels deep (sub-queries, CASE), too deep to indent; "
      "Minify writes it on one line.");

// Format indents at most 100 levels: text that needs a deeper line is not
// laid out, and says so; statements are still counted, and Minify, which
// writes no indentation, takes any depth.
TEST(SqlFormatterTest, NestingDeeperThanTheIndentLimit) {
  const auto subqueries = [](int depth) {
    return QString("select * from (").repeated(depth) + "select 1" + QString(")").repeated(depth);
  };
  const auto cases = [](int depth) {
    return "select " + QString("case when a then ").repeated(depth) + "1" + QString(" end").repeated(depth);
  };
  struct Case {
    QString sql;
    bool tooDeep;
    qint64 statements;
  };
  const Case table[] = {
      {subqueries(90), false, 1},
      {subqueries(20000), true, 1},
      {cases(60), false, 1},
      {cases(200000), true, 1},
      {subqueries(500) + "; select 2; select 3", true, 3},
      // Parentheses that stay on their line add no indentation.
      {"select " + QString("(").repeated(200000) + "1" + QString(")").repeated(200000), false, 1},
  };
  for (const Case& c : table) {
    for (const QString& unit : {QString("  "), QString("\t")}) {
      SqlFormatter formatter;
      const QString out = formatter.Format(c.sql, unit, 0);
      EXPECT_EQ(formatter.Fault(), c.tooDeep ? kTooDeep : QString()) << c.sql.left(60).toStdString();
      EXPECT_EQ(out.isEmpty(), c.tooDeep);
      EXPECT_LE(WidestIndent(out, unit), SqlFormatter::kMaxIndentDepth);
      EXPECT_EQ(formatter.StatementCount(), c.statements);
    }
    SqlFormatter minifier;
    EXPECT_FALSE(minifier.Minify(c.sql, 0).isEmpty());
    EXPECT_EQ(minifier.Fault(), QString());
  }
  // A later run on the same object starts without the fault.
  SqlFormatter formatter;
  formatter.Format(subqueries(200), "  ", 0);
  EXPECT_EQ(formatter.Format("select 1", "  ", 0), U("SELECT\n  1"));
  EXPECT_EQ(formatter.Fault(), QString());
}

// Random mixes of sub-queries, CASE and inline parentheses around the
// limit: either the layout keeps every token with no line deeper than 100
// levels, or it is refused with the depth message; a deeper mix of the same
// shape is never laid out when a shallower one was refused.
TEST(SqlFormatterTest, IndentationOfRandomNestingStaysWithinTheLimit) {
  std::mt19937_64 random(6519);
  const QStringList openers = {"select * from (", "select case when a then ", "select f(", "select x in ("};
  const QStringList closers = {")", " end", ")", ")"};
  for (int round = 0; round < 200; ++round) {
    const int depth = std::uniform_int_distribution<int>(30, 130)(random);
    QString sql;
    QStringList closing;
    for (int level = 0; level < depth; ++level) {
      const int k = int(random() % openers.size());
      sql += openers[k];
      closing.prepend(closers[k]);
    }
    sql += "1" + closing.join(QString());
    SqlFormatter formatter;
    const QString out = formatter.Format(sql, "  ", 2);
    if (!formatter.Fault().isEmpty()) {
      EXPECT_EQ(formatter.Fault(), kTooDeep);
      EXPECT_TRUE(out.isEmpty());
      continue;
    }
    EXPECT_LE(WidestIndent(out, "  "), SqlFormatter::kMaxIndentDepth) << sql.toStdString();
    QString written = out, read = sql;
    written.remove(QRegularExpression("\\s"));
    read.remove(QRegularExpression("\\s"));
    EXPECT_EQ(written, read);
  }
}

TEST(SqlFormatterTest, ACancelledRunStopsWithItsFault) {
  const QString sql = QString("select a, b from t where c = 1;").repeated(5000);
  for (bool minify : {false, true}) {
    int asked = 0;
    SqlFormatter formatter;
    formatter.SetCancel([&asked] { return ++asked == 2; });
    EXPECT_EQ(minify ? formatter.Minify(sql, 0) : formatter.Format(sql, "  ", 0), QString());
    EXPECT_EQ(formatter.Fault(), U("Cancelled."));
    EXPECT_EQ(asked, 2);
  }
}

}  // namespace
