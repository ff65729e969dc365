/*
 * Checks which nodes of a parsed JSON document a text search lists, in document order, each as a
 * path of child indexes from the root, such as 1/0/2.
 */
#include "tools/jsontools/JSONFind.h"
#include "json/JSONParser.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The text must be valid JSON, as the parse result is dereferenced directly.
QStringList Find(const QString& json, const QString& query, int limit = JSONFind::kMaxMatches) {
  return JSONFind::CollectMatches(*JSONParser().Parse(json), query, limit);
}

}  // namespace

TEST(JSONFind, WhatMatches) {
  const QString doc =
      uR"({"Name":"x","list":[{"name":"NAMED","n":null},"nullable",null,true],
      "nested":{"name":{"deep":1}},"esc":"caf\u00e9","café":"Ünïcode","num":12.50})"_qs;
  struct Case {
    QString query;
    QStringList positions;
  } cases[] = {
      // Keys and scalar values, ignoring case; a node is listed once.
      {u"name"_qs, {u"0"_qs, u"1/0/0"_qs, u"2/0"_qs}},
      // Containers match by key only, array elements by value only.
      {u"list"_qs, {u"1"_qs}},
      {u"null"_qs, {u"1/0/1"_qs, u"1/1"_qs, u"1/2"_qs}},
      {u"true"_qs, {u"1/3"_qs}},
      // Raw text: escapes as written, numbers as written.
      {u"u00e9"_qs, {u"3"_qs}},
      {u"caf\u00e9"_qs, {u"4"_qs}},
      {u"\u00fcn\u00efcode"_qs, {u"4"_qs}},
      {u"2.50"_qs, {u"5"_qs}},
      {u"deep"_qs, {u"2/0/0"_qs}},
      {u"nothing"_qs, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(doc, c.query), c.positions) << c.query.toStdString();
}

TEST(JSONFind, ScalarRootAndLimit) {
  // The root has no steps, so its path is an empty string: one match, not none.
  EXPECT_EQ(Find(u"42"_qs, u"42"_qs), QStringList{QString()});
  QString many = u"["_qs;
  for (int i = 0; i < 1500; ++i) many += i ? u",\"ab\""_qs : u"\"ab\""_qs;
  many += u']';
  const QStringList matches = Find(many, u"ab"_qs);
  // The default limit cuts 1,500 matches to the first 1,000, indexes 0 to 999.
  ASSERT_EQ(matches.size(), 1000);
  EXPECT_EQ(matches.last(), u"999"_qs);
  EXPECT_EQ(JSONFind::Steps(u"0/3"_qs), (QList<qint64>{0, 3}));
  EXPECT_TRUE(JSONFind::Steps(QString()).isEmpty());
}
