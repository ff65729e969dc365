#include "tools/preview/OutsideOpenings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class Step { Press, Page, Navigate };

// Each navigation's answer in a run of presses, new pages and navigations.
std::vector<bool> Answers(const std::vector<std::pair<Step, qint64>>& steps, bool scriptsRun) {
  OutsideOpenings openings;
  std::vector<bool> answers;
  for (const auto& [step, at] : steps) {
    if (step == Step::Press) openings.UserInput(at);
    if (step == Step::Page) openings.NewPage();
    if (step == Step::Navigate) answers.push_back(openings.Take(at, scriptsRun));
  }
  return answers;
}

// How many of `clicks` presses, each followed by its navigation, open.
int Opened(OutsideOpenings& openings, int clicks, bool scriptsRun) {
  int opened = 0;
  for (int i = 0; i < clicks; ++i) {
    openings.UserInput(i * 10);
    opened += openings.Take(i * 10 + 1, scriptsRun) ? 1 : 0;
  }
  return opened;
}

TEST(OutsideOpeningsTest, OnlyANavigationSoonAfterAPressOpensOutside) {
  constexpr qint64 w = OutsideOpenings::kPressWindow;
  const struct {
    const char* name;
    std::vector<std::pair<Step, qint64>> steps;
    std::vector<bool> answers;
  } cases[] = {
      {"no press", {{Step::Navigate, 10}}, {false}},
      {"a press", {{Step::Press, 100}, {Step::Navigate, 150}}, {true}},
      {"at the window's end", {{Step::Press, 100}, {Step::Navigate, 100 + w}}, {true}},
      {"past it", {{Step::Press, 100}, {Step::Navigate, 101 + w}}, {false}},
      {"one opening a press", {{Step::Press, 100}, {Step::Navigate, 110}, {Step::Navigate, 120}}, {true, false}},
      {"a press for each",
       {{Step::Press, 100}, {Step::Navigate, 110}, {Step::Press, 200}, {Step::Navigate, 210}},
       {true, true}},
      {"a new page forgets the press", {{Step::Press, 100}, {Step::Page, 0}, {Step::Navigate, 110}}, {false}},
      {"a clock that went back", {{Step::Press, 100}, {Step::Navigate, 50}}, {false}},
  };
  // The press rules hold whether the page's scripts run or not.
  for (const bool scriptsRun : {true, false})
    for (const auto& c : cases) EXPECT_EQ(Answers(c.steps, scriptsRun), c.answers) << c.name << " " << scriptsRun;
}

// A script can follow each of the user's presses with a click of its own,
// so a page whose scripts run opens a few at most per load.
TEST(OutsideOpeningsTest, APageWithScriptsOpensAFewPerLoad) {
  OutsideOpenings openings;
  EXPECT_EQ(Opened(openings, 3 * OutsideOpenings::kPerPage, true), OutsideOpenings::kPerPage);
  openings.NewPage();
  openings.UserInput(1000);
  EXPECT_TRUE(openings.Take(1001, true));
}

// Without scripts only the user clicks links: every one opens.
TEST(OutsideOpeningsTest, APageWithoutScriptsOpensEveryClickedLink) {
  OutsideOpenings openings;
  EXPECT_EQ(Opened(openings, 4 * OutsideOpenings::kPerPage, false), 4 * OutsideOpenings::kPerPage);
}

}  // namespace
