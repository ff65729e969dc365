/*
 * Checks, on plain strings with no database opened, how SQL text is cut into statements, how a
 * statement's leading word is found and what is left once comments are taken out. The first two
 * tests run tables that pair an input with the exact expected result, so a new edge case is one
 * more row. The last test calls its two helpers directly on short fragments.
 */
#include "tools/sql/SqlSplitter.h"

#include <gtest/gtest.h>

// Pieces come back trimmed and without their closing semicolon, and a piece of only blanks or
// comments is dropped, so "SELECT 1;;; ;" gives one statement. Single, double and backtick quotes
// shield a semicolon, but square brackets do not. An unclosed quote keeps the rest as one
// statement, while an unclosed comment swallows it. A lone CR ends a "--" comment: otherwise the
// last semicolon of that row would stay in the text.
TEST(SqlSplitterTest, Split) {
  // Holds two inner semicolons: the first is followed by DELETE and the second by END, so only the
  // second closes the trigger. It serves as both input and expected piece, to show that it comes
  // back unchanged.
  const QString trigger = "CREATE TRIGGER tr AFTER INSERT ON a BEGIN INSERT INTO b VALUES (new.x); DELETE FROM c; END";
  struct Case {
    QString sql;
    QStringList statements;
  } cases[] = {
      {"SELECT 1; SELECT 2", {"SELECT 1", "SELECT 2"}},
      {"SELECT 1;", {"SELECT 1"}},
      {"SELECT 1", {"SELECT 1"}},
      {"SELECT 1;;; ;", {"SELECT 1"}},
      {" ;\n; -- note\n/* c */;", {}},
      {"", {}},
      {"-- first\nSELECT 1 /* one */;", {"-- first\nSELECT 1 /* one */"}},
      {"SELECT 'a;b' FROM t; SELECT 2", {"SELECT 'a;b' FROM t", "SELECT 2"}},
      {"SELECT \"a;b\" FROM t; SELECT `c;d`", {"SELECT \"a;b\" FROM t", "SELECT `c;d`"}},
      {"SELECT 'it''s; fine'", {"SELECT 'it''s; fine'"}},
      {"SELECT \"x\"\"; y\";2", {"SELECT \"x\"\"; y\"", "2"}},
      {"SELECT [a;b] FROM t", {"SELECT [a", "b] FROM t"}},
      {"SELECT 1 -- note; more\nSELECT 2;", {"SELECT 1 -- note; more\nSELECT 2"}},
      {"SELECT 1 -- note; more\rSELECT 2;", {"SELECT 1 -- note; more\rSELECT 2"}},
      {"SELECT 'open; SELECT 2;", {"SELECT 'open; SELECT 2;"}},
      {"SELECT 1; /* open; SELECT 2;", {"SELECT 1"}},
      {"/* only; a comment", {}},
      {"SELECT 1 /*/ still; comment */; SELECT 2", {"SELECT 1 /*/ still; comment */", "SELECT 2"}},
      {trigger + "; SELECT 1;", {trigger, "SELECT 1"}},
      {"/* log */ create temp trigger t after delete on a begin delete from b; end;select 1",
       {"/* log */ create temp trigger t after delete on a begin delete from b; end", "select 1"}},
      {"CREATE TEMPORARY TRIGGER t AFTER DELETE ON a BEGIN DELETE FROM b;END; SELECT 1",
       {"CREATE TEMPORARY TRIGGER t AFTER DELETE ON a BEGIN DELETE FROM b;END", "SELECT 1"}},
      {"CREATE  TRIGGER t AFTER DELETE ON a BEGIN DELETE FROM b; END;",
       {"CREATE  TRIGGER t AFTER DELETE ON a BEGIN DELETE FROM b", "END"}},
      // CASE ... END inside the body stays in the trigger; only "; END" ends it.
      {"CREATE TRIGGER t AFTER UPDATE ON a BEGIN UPDATE b SET x = CASE WHEN y THEN 1 ELSE 0 END; END; SELECT 2",
       {"CREATE TRIGGER t AFTER UPDATE ON a BEGIN UPDATE b SET x = CASE WHEN y THEN 1 ELSE 0 END; END", "SELECT 2"}},
      {"CREATE TRIGGER t AFTER INSERT ON a BEGIN DELETE FROM backend; END; SELECT 3",
       {"CREATE TRIGGER t AFTER INSERT ON a BEGIN DELETE FROM backend; END", "SELECT 3"}},
      {"CREATE TRIGGER t AFTER INSERT ON a BEGIN SELECT ';'; END -- done\n; SELECT 4",
       {"CREATE TRIGGER t AFTER INSERT ON a BEGIN SELECT ';'; END -- done", "SELECT 4"}},
      {"CREATE TABLE t(a); SELECT 5", {"CREATE TABLE t(a)", "SELECT 5"}},
      {"SELECT '\u00e9;\U0001F600'; SELECT 6", {"SELECT '\u00e9;\U0001F600'", "SELECT 6"}},
      // A file's byte-order mark is not part of its first statement; a
      // second mark, or one further in, is the statement's own text.
      // (UTF-16 literals: reading UTF-8 would drop a leading mark already.)
      {u"\uFEFFSELECT 1; SELECT 2"_qs, {"SELECT 1", "SELECT 2"}},
      {u"\uFEFF\r\nSELECT 1"_qs, {"SELECT 1"}},
      {u"\uFEFF"_qs, {}},
      {u"\uFEFF\uFEFFSELECT 1"_qs, {u"\uFEFFSELECT 1"_qs}},
      {u"SELECT 1;\uFEFFSELECT 2"_qs, {"SELECT 1", u"\uFEFFSELECT 2"_qs}},
  };
  for (const Case& c : cases) EXPECT_EQ(SqlSplitter::Split(c.sql), c.statements) << c.sql.toStdString();
}

TEST(SqlSplitterTest, FirstKeyword) {
  struct Case {
    QString sql;
    QString keyword;
  } cases[] = {
      {"  /* c */ -- d\n select * from t", "SELECT"},
      {"WITH x AS (SELECT 1) SELECT * FROM x", "WITH"},
      {"VALUES(1)", "VALUES"},
      {"explain query plan select 1", "EXPLAIN"},
      {"pragma_x", "PRAGMA"},
      {"(SELECT 1)", ""},
      {"'abc'", ""},
      {"", ""},
      {"-- only", ""},
      {"\u00e9t\u00e9", ""},
      {u"\uFEFFselect 1"_qs, "SELECT"},
      {u"\uFEFF -- c\n with x"_qs, "WITH"},
      {u"\uFEFF\uFEFFselect 1"_qs, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SqlSplitter::FirstKeyword(c.sql), c.keyword) << c.sql.toStdString();
}

TEST(SqlSplitterTest, CommentsAndContent) {
  // Nothing is put in the comment's place, so the words on either side of it join.
  EXPECT_EQ(SqlSplitter::StripComments(u"a/*x*/b"), "ab");
  // Quotes are not recognised here, unlike in Split: the "--" inside the literal cuts off its
  // closing quote too.
  EXPECT_EQ(SqlSplitter::StripComments(u"SELECT '--x'"), "SELECT '");
  // The line end is not part of the comment and stays.
  EXPECT_EQ(SqlSplitter::StripComments(u"a -- x\nb"), "a \nb");
  EXPECT_TRUE(SqlSplitter::HasContent(u"'x'"));
  EXPECT_FALSE(SqlSplitter::HasContent(u"  -- only a note"));
  EXPECT_FALSE(SqlSplitter::HasContent(u"/* c */"));
}
