#include "tools/preview/ScriptDialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a page that asks for dialogs without end gets: which are shown, and
// which of those offer to stop the rest.
std::string Ask(ScriptDialogs& dialogs, int asked) {
  std::string shown;
  for (int i = 0; i < asked; ++i) shown += dialogs.Take() ? (dialogs.OfferStop() ? 'S' : 'y') : '-';
  return shown;
}

TEST(ScriptDialogsTest, APageShowsAFewThenNoMore) {
  ScriptDialogs dialogs;
  EXPECT_EQ(Ask(dialogs, 8), "ySS-----");
  // The next page starts afresh.
  dialogs.NewPage();
  EXPECT_EQ(Ask(dialogs, 4), "ySS-");
}

TEST(ScriptDialogsTest, AStoppedPageShowsNoneUntilTheNextPage) {
  ScriptDialogs dialogs;
  EXPECT_EQ(Ask(dialogs, 1), "y");
  dialogs.Stop();
  EXPECT_TRUE(dialogs.Stopped());
  EXPECT_EQ(Ask(dialogs, 3), "---");
  dialogs.NewPage();
  EXPECT_FALSE(dialogs.Stopped());
  EXPECT_EQ(Ask(dialogs, 1), "y");
  // Stopped before its first dialog (left, or scripts turned off).
  dialogs.NewPage();
  dialogs.Stop();
  EXPECT_EQ(Ask(dialogs, 2), "--");
}

}  // namespace
