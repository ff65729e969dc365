/*
 * Checks the tool registry against fake tools: the order of its list, when its tools are made, and
 * how lookup and search pick among them. The registry is reached through static calls, so its
 * table is state shared by the whole process; the fixture installs a table before each test and
 * empties it afterwards. Most checks turn the returned tools into names and compare those with a
 * list, so order counts as well as content. The last test needs no registry and works on a single
 * fake tool.
 */
#include "app/ToolRegistry.h"

#include "tests/app/FakeTool.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QStringList Names(const std::vector<ITool*>& tools) {
  QStringList names;
  for (const ITool* tool : tools) names << tool->ToolName();
  return names;
}

class ToolRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ToolRegistry::SetToolTable(FortyTwoFakeTools()); }
  void TearDown() override { ToolRegistry::SetToolTable({}); }
};

TEST_F(ToolRegistryTest, AllIsSortedByCategoryThenName) {
  // Category decides first, which is why "ASCII Art" comes after "URL Tools". Within a category
  // case is ignored: "JSON and CSV" precedes "JSON Formatter" and "cURL to Code" precedes "IP /
  // Subnet Calculator", and plain character codes would reverse both pairs.
  const QStringList expected = {"Cron Parser",
                                "Number Base",
                                "Unix Time",
                                "SQL Formatter",
                                "SQL Query",
                                "Color Palette Generator",
                                "Color Picker",
                                "Contrast Checker",
                                "Backslash Escape",
                                "Barcodes",
                                "Base64",
                                "HTML Entities",
                                "URL Tools",
                                "ASCII Art",
                                "Fractal Explorer",
                                "Game of Life",
                                "Dice Roller",
                                "GUID Generator",
                                "Lorem Ipsum",
                                "Random Numbers",
                                "Random String Generator",
                                "JSON and CSV",
                                "JSON Formatter",
                                "JSON Viewer",
                                "cURL to Code",
                                "IP / Subnet Calculator",
                                "REST Client",
                                "Hash Generator",
                                "JWT Debugger",
                                "Clipboard Inspector",
                                "System Info",
                                "HTML Preview",
                                "Line Sort and Dedupe",
                                "Markdown Preview",
                                "RegExp Tester",
                                "String Case Converter",
                                "String Inspector",
                                "Text Diff",
                                "XML Formatter",
                                "Date Calculator",
                                "Time Zone Converter",
                                "World Clock"};
  EXPECT_EQ(Names(ToolRegistry::All()), expected);
}

TEST_F(ToolRegistryTest, ToolsAreMadeOnceInCreationOrderAndShared) {
  // The factories hold a reference to this local list, so none may run once the test body has
  // ended; TearDown swaps the table for an empty one.
  std::vector<QString> made;
  std::vector<ToolRegistry::ToolFactory> table;
  for (const char* name : {"Zeta", "Alpha", "Mid"})
    table.push_back([&made, name] {
      made.push_back(name);
      return std::make_unique<FakeTool>(name, "Same");
    });
  ToolRegistry::SetToolTable(std::move(table));
  // Keeps the list's address: the lookup and search that follow must neither rebuild the list nor
  // run a factory again, or the address or the record in `made` would differ.
  const auto* first = &ToolRegistry::All();
  ToolRegistry::Find("Alpha");
  ToolRegistry::Search("a");
  EXPECT_EQ(first, &ToolRegistry::All());
  EXPECT_EQ(made, (std::vector<QString>{"Zeta", "Alpha", "Mid"}));
  EXPECT_EQ(Names(ToolRegistry::All()), (QStringList{"Alpha", "Mid", "Zeta"}));
}

TEST_F(ToolRegistryTest, FindIgnoresCaseButNotSpaces) {
  // Stops the test on a null result, since the next line dereferences it.
  ASSERT_NE(ToolRegistry::Find("json viewer"), nullptr);
  EXPECT_EQ(ToolRegistry::Find("json viewer")->ToolName(), "JSON Viewer");
  EXPECT_EQ(ToolRegistry::Find(""), nullptr);
  EXPECT_EQ(ToolRegistry::Find(" JSON Viewer"), nullptr);
  EXPECT_EQ(ToolRegistry::Find("nothing"), nullptr);
}

TEST_F(ToolRegistryTest, SearchMatchesEveryWordAnywhereInTheTexts) {
  struct Case {
    const char* query;
    QStringList expected;
  };
  // Results keep the order of the full list. "json" also finds tools without it in their names, so
  // other texts are searched too. "base 64" finds "Base64", since each word may match inside a
  // longer one, while "Number Base" drops out for lack of "64".
  const Case cases[] = {
      {"json", {"Backslash Escape", "JSON and CSV", "JSON Formatter", "JSON Viewer", "REST Client", "JWT Debugger"}},
      {"  JSON   csv ", {"JSON and CSV"}},
      {"time", {"Cron Parser", "Unix Time", "System Info", "Date Calculator", "Time Zone Converter", "World Clock"}},
      {"url", {"Base64", "URL Tools", "cURL to Code", "REST Client"}},
      {"base 64", {"Base64"}},
      {"xyz", {}},
      {"\\\\n", {"Backslash Escape"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(ToolRegistry::Search(c.query)), c.expected) << c.query;
}

TEST_F(ToolRegistryTest, EmptyOrBlankQueryMatchesEveryTool) {
  EXPECT_EQ(Names(ToolRegistry::Search("")), Names(ToolRegistry::All()));
  EXPECT_EQ(Names(ToolRegistry::Search("    ")), Names(ToolRegistry::All()));
  // Without this count, two empty lists would pass the comparisons above.
  EXPECT_EQ(ToolRegistry::Search("").size(), 42u);
}

TEST_F(ToolRegistryTest, TextsComeBackUnchanged) {
  const ITool* tool = ToolRegistry::Find("backslash escape");
  ASSERT_NE(tool, nullptr);
  // The literal is two backslash characters.
  EXPECT_EQ(tool->IconText(), "\\\\");
  EXPECT_EQ(tool->Category(), "Encoding");
  EXPECT_EQ(tool->Detect("anything"), 0);
  EXPECT_EQ(tool->Detect(""), 0);
}

TEST(ToolBaseTest, ReceiveTextWithoutViewDoesNothing) {
  FakeTool tool("Name", "Category");
  tool.ReceiveText(nullptr, "text");
  EXPECT_EQ(tool.CreateView(), nullptr);
}

}  // namespace
