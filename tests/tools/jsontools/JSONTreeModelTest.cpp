/*
 * Parses small documents, loads them into the tree model and compares the flat list of visible
 * rows with what is expected. Rows turns the model into text lines, so one comparison covers
 * depth, expansion mark, key, value, type and path together. Row numbers shift whenever a
 * container above them is expanded or collapsed, so the order of SetExpanded calls matters
 * throughout.
 */
#include "tools/jsontools/JSONTreeModel.h"
#include "json/JSONParser.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

JSONNodePtr Parse(const QString& json) { return JSONParser().Parse(json); }

// Each row as "depth key | value | type | path", with "+" or "-" for an
// expandable row (expanded or not).
QStringList Rows(const JSONTreeModel& model) {
  QStringList rows;
  for (int r = 0; r < model.Count(); ++r) {
    // Info is null for the row that stands for children not shown, so the path column falls back
    // to "-".
    const JSONRowInfo* info = model.Info(r);
    QString mark = model.IsExpandable(r) ? (model.IsExpanded(r) ? u"-"_qs : u"+"_qs) : u" "_qs;
    rows << QString::number(model.Depth(r)) + mark + model.data(model.index(r, 0)).toString() + u" | "_qs +
                model.data(model.index(r, 1)).toString() + u" | "_qs + model.data(model.index(r, 2)).toString() +
                u" | "_qs + (info ? info->Path : u"-"_qs);
  }
  return rows;
}

QString Numbers(int n) {
  QString out = u"["_qs;
  for (int i = 0; i < n; ++i) out += (i ? u","_qs : QString()) + QString::number(i);
  return out + u']';
}

}  // namespace

TEST(JSONTreeModel, RowsExpandLazilyAndCollapse) {
  JSONTreeModel model;
  model.Load(Parse(uR"({"items":[1,"s",{}],"a\u0041":{"b c":true},"n":null,"k":[]})"_qs));
  EXPECT_EQ(Rows(model), QStringList{u"0+(root) | {4 keys} | object | $"_qs});
  model.SetExpanded(0, true);
  // Row 1 exists only once the root is expanded, so the two calls cannot be swapped.
  model.SetExpanded(1, true);
  EXPECT_EQ(Rows(model), (QStringList{
                             u"0-(root) | {4 keys} | object | $"_qs,
                             u"1-items | [3 items] | array | $.items"_qs,
                             u"2 [0] | 1 | number | $.items[0]"_qs,
                             u"2 [1] | \"s\" | string | $.items[1]"_qs,
                             u"2 [2] | {0 keys} | object | $.items[2]"_qs,
                             u"1+a\\u0041 | {1 key} | object | $[\"a\\u0041\"]"_qs,
                             u"1 n | null | null | $.n"_qs,
                             u"1 k | [0 items] | array | $.k"_qs,
                         }));
  // Collapsing removes the descendants; expanding again builds them anew.
  const QStringList expanded = Rows(model);
  model.SetExpanded(1, false);
  // The root and its four members remain; the three rows under "items" are gone.
  EXPECT_EQ(model.Count(), 5);
  model.SetExpanded(1, true);
  EXPECT_EQ(Rows(model), expanded);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"Key"_qs);
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), u"Type"_qs);
}

TEST(JSONTreeModel, AtMost5000ChildRows) {
  JSONTreeModel model;
  model.Load(Parse(Numbers(12345)));
  model.SetExpanded(0, true);
  // The root, the first 5,000 elements and one closing row that counts the rest: 12,345 - 5,000 =
  // 7,345.
  ASSERT_EQ(model.Count(), 1 + 5000 + 1);
  // The root takes row 0, so row n holds element n - 1.
  EXPECT_EQ(model.KeyText(5000), u"[4999]"_qs);
  EXPECT_EQ(Rows(model).last(), u"1 \u2026 7,345 more not shown |  |  | -"_qs);
  EXPECT_EQ(model.Info(5001), nullptr);
  EXPECT_FALSE(model.data(model.index(5001, 0), JSONTreeModel::KindRole).isValid());
}

TEST(JSONTreeModel, ExpandAllAndCollapseAll) {
  JSONTreeModel model;
  model.Load(Parse(uR"([{"a":[1,[2]]},{"b":{}},3])"_qs));
  model.SetExpanded(0, true);
  // The result tells whether the row limit cut the walk short; false means everything was
  // expanded.
  EXPECT_FALSE(model.ExpandAll());
  // Depth first, in display order: every container is expanded.
  EXPECT_EQ(Rows(model), (QStringList{
                             u"0-(root) | [3 items] | array | $"_qs,
                             u"1-[0] | {1 key} | object | $[0]"_qs,
                             u"2-a | [2 items] | array | $[0].a"_qs,
                             u"3 [0] | 1 | number | $[0].a[0]"_qs,
                             u"3-[1] | [1 item] | array | $[0].a[1]"_qs,
                             u"4 [0] | 2 | number | $[0].a[1][0]"_qs,
                             u"1-[1] | {1 key} | object | $[1]"_qs,
                             u"2 b | {0 keys} | object | $[1].b"_qs,
                             u"1 [2] | 3 | number | $[2]"_qs,
                         }));
  // The root stays expanded, so its direct children remain visible.
  model.CollapseAll();
  EXPECT_EQ(Rows(model), (QStringList{
                             u"0-(root) | [3 items] | array | $"_qs,
                             u"1+[0] | {1 key} | object | $[0]"_qs,
                             u"1+[1] | {1 key} | object | $[1]"_qs,
                             u"1 [2] | 3 | number | $[2]"_qs,
                         }));
}

TEST(JSONTreeModel, ExpandAllStopsAt20000Rows) {
  // 30 arrays of 1,000 numbers: the walk stops once the list holds 20,000
  // rows; the expansion that crosses the limit completes.
  QString doc = u"["_qs;
  for (int i = 0; i < 30; ++i) doc += (i ? u","_qs : QString()) + Numbers(1000);
  doc += u']';
  JSONTreeModel model;
  model.Load(Parse(doc));
  EXPECT_TRUE(model.ExpandAll());
  // With the root open there are 31 rows, and each expanded array adds 1,000. After 19 arrays the
  // list holds 19,031 rows, still under the limit; the 20th brings it to 20,031 and ends the walk.
  EXPECT_EQ(model.Count(), 1 + 30 + 20 * 1000);
  // An expanded array takes 1,001 rows, so the 20th array sits at 1 + 19 * 1,001 = 19,020 and the
  // 21st at 1 + 20 * 1,001 = 20,021.
  EXPECT_TRUE(model.IsExpanded(20 * 1001 - 1000));
  EXPECT_FALSE(model.IsExpanded(20 * 1001 + 1));
}

TEST(JSONTreeModel, ScalarAndEmptyRoots) {
  JSONTreeModel model;
  model.Load(Parse(u"42"_qs));
  // Expanding a scalar is accepted and changes nothing.
  model.SetExpanded(0, true);
  EXPECT_EQ(Rows(model), QStringList{u"0 (root) | 42 | number | $"_qs});
  model.Load(Parse(u"[]"_qs));
  EXPECT_FALSE(model.IsExpandable(0));
  // A null document clears the rows left by the previous one.
  model.Load(nullptr);
  EXPECT_EQ(model.Count(), 0);
}
