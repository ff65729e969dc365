#include "tools/preview/MarkdownConversion.h"

#include "markdown/render/ToHTML.h"
#include "tools/preview/MarkdownPage.h"
#include "tools/preview/PreviewCounts.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Documents that reach the engine's pooled nodes, its delimiter stack, its
// link references and raw HTML.
QStringList Documents() {
  QString nested;
  for (int depth = 0; depth < 12; ++depth)
    nested += QString(depth * 2, QLatin1Char(' ')) + "- item *" + QString::number(depth) + "*\n";
  return {
      "# Title\n\nSome *emphasis*, **strong** and `code`.\n",
      nested,
      "> quote\n> > inner [link][ref]\n\n[ref]: https://example.org \"title\"\n",
      "| a | b |\n|---|:-:|\n| 1 | 2 |\n",
      "<div>\nraw *html*\n</div>\n\n```cpp\nint main() {}\n```\n",
      QString("word ").repeated(20000),
  };
}

TEST(MarkdownConversionTest, AWholeConversionHoldsTheFragmentTheStatusAndTheCut) {
  const QString text = "# Title\n\nA paragraph with *emphasis*.\n";
  const MarkdownConversion counted = ConvertMarkdown(text, std::nullopt, false);
  EXPECT_FALSE(counted.Whole);
  EXPECT_TRUE(counted.Html.isEmpty());
  EXPECT_EQ(counted.Status, PreviewCounts::MarkdownStatus(text));

  const MarkdownConversion whole = ConvertMarkdown(text, std::nullopt, true);
  EXPECT_TRUE(whole.Whole);
  EXPECT_EQ(whole.Html, DuvavozeZiz::ToHTML(text));
  EXPECT_EQ(whole.Status, PreviewCounts::MarkdownStatus(text));
  EXPECT_FALSE(whole.Error.has_value());
  EXPECT_FALSE(whole.CutFrom.has_value());

  const QString shown = DuvavozeZiz::ToHTML("# Title\n\nA paragraph.\n");
  const MarkdownConversion edited = ConvertMarkdown(text, shown, true);
  ASSERT_TRUE(edited.CutFrom.has_value());
  EXPECT_EQ(*edited.CutFrom, shown);
  const std::optional<ParseCut::Cut> expected = MarkdownPage::EditCut(shown, edited.Html);
  ASSERT_EQ(edited.Cut.has_value(), expected.has_value());
}

// The view's worker converts while an older conversion may still be
// finishing on another thread, and the window's thread converts small texts
// itself: conversions running at once give what each gives alone.
TEST(MarkdownConversionTest, ConversionsOnSeveralThreadsAtOnceGiveWhatEachGivesAlone) {
  const QStringList documents = Documents();
  std::vector<QString> alone;
  for (const QString& text : documents) alone.push_back(ConvertMarkdown(text, std::nullopt, true).Html);

  constexpr int kThreads = 4;
  std::vector<std::vector<QString>> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round)
        for (int i = 0; i < int(documents.size()); ++i) {
          // Each thread starts at another document, so different texts
          // convert at the same moment.
          const int index = (i + t) % int(documents.size());
          const QString& shown = alone[size_t((index + 1) % alone.size())];
          const MarkdownConversion conversion = ConvertMarkdown(documents[index], shown, true);
          if (round == 0) results[size_t(t)].push_back(conversion.Html);
        }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < int(documents.size()); ++i)
      EXPECT_EQ(results[size_t(t)][size_t(i)], alone[size_t((i + t) % int(documents.size()))]) << t << " " << i;
}

}  // namespace
