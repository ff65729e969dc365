/*
 * Checks how the undo manager groups, replays, drops and counts actions, using actions that write
 * to a log instead of editing anything. A test pushes actions with chosen event ids, calls Undo or
 * Redo, and compares the log with the expected order. The fixture also counts calls of the menu
 * refresher, which shows whether a call was ignored or took effect. That refresher is set on the
 * class, not on one manager, so it is installed before each test and removed after it.
 */
#include "editor/undo/UndoManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using UndoDeck::UndoManager;

namespace {

// A step that writes "u<name>" or "r<name>" into a shared log when it is
// undone or redone, so a test can read the order in which a group replays.
class LoggingAction : public UndoDeck::UndoableAction {
 public:
  // The log is borrowed and must outlive any replay. It may be null only for an action that is
  // never undone or redone, since both write to it unchecked.
  LoggingAction(std::string name, qint64 id, std::vector<std::string>* log)
      : mName(std::move(name)), mID(id), mLog(log) {}
  QString Description() const override { return mDescription; }
  void SetDescription(const QString& d) override { mDescription = d; }
  qint64 EventID() const override { return mID; }
  void SetEventID(qint64 id) override { mID = id; }
  // The entry is written before the throw, so a failed undo still shows in the log.
  void Undo() override {
    mLog->push_back("u" + mName);
    if (mThrow) throw std::runtime_error("undo failed");
  }
  void Redo() override { mLog->push_back("r" + mName); }
  bool mThrow = false;

 private:
  std::string mName;
  qint64 mID;
  std::vector<std::string>* mLog;
  QString mDescription;
};

class UndoManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UndoManager::SetMenuRefresher([this] { ++refreshes; });
  }
  // The refresher captures the fixture; left in place, it would point to a destroyed object once
  // the test ends.
  void TearDown() override { UndoManager::SetMenuRefresher(nullptr); }

  std::shared_ptr<LoggingAction> Action(const std::string& name, qint64 id) {
    return std::make_shared<LoggingAction>(name, id, &log);
  }
  void PushAll(std::initializer_list<std::pair<const char*, qint64>> actions) {
    for (auto& [name, id] : actions) manager.Push(Action(name, id));
  }

  // Destroyed after `log`, which is declared later, so actions still held here briefly point to a
  // dead log; they touch it only in Undo and Redo.
  UndoManager manager;
  std::vector<std::string> log;
  int refreshes = 0;
};

using Log = std::vector<std::string>;

// b and c share id 7 and go together, the newest first, while a with id 5 stays. Redo turns the
// order round, so that b is applied before c again.
TEST_F(UndoManagerTest, UndoTakesTheTopGroupAndRedoReplaysItInPushOrder) {
  PushAll({{"a", 5}, {"b", 7}, {"c", 7}});
  manager.Undo();
  EXPECT_EQ(log, (Log{"uc", "ub"}));
  EXPECT_EQ(manager.UndoCount(), 1u);
  EXPECT_EQ(manager.NextUndo()->EventID(), 5);
  manager.Redo();
  EXPECT_EQ(log, (Log{"uc", "ub", "rb", "rc"}));
  EXPECT_EQ(manager.UndoCount(), 3u);
  EXPECT_FALSE(manager.CanRedo());
}

TEST_F(UndoManagerTest, GroupsStopAtAnotherIdAndIdZeroStandsAlone) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, qint64>> pushes;
    Log undone;
  };
  const Case cases[] = {
      {"a different id in between stops the group", {{"a", 7}, {"b", 0}, {"c", 7}}, {"uc"}},
      {"two id-0 actions are undone one at a time", {{"a", 0}, {"b", 0}}, {"ub"}},
      {"the whole stack when every id matches", {{"a", 3}, {"b", 3}, {"c", 3}}, {"uc", "ub", "ua"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager for each case, so that actions left by the one before cannot join a group.
    UndoManager m;
    Log local;
    for (auto& [name, id] : c.pushes) m.Push(std::make_shared<LoggingAction>(name, id, &local));
    m.Undo();
    EXPECT_EQ(local, c.undone);
  }
}

TEST_F(UndoManagerTest, IgnoredPushesKeepTheRedoStackAndDoNotRefresh) {
  PushAll({{"a", 1}});
  manager.Undo();
  ASSERT_TRUE(manager.CanRedo());
  // Compared again after both ignored pushes and both SetEnabled calls, so switching the manager
  // off and on must not refresh either.
  const int before = refreshes;

  manager.Push(nullptr);
  manager.SetEnabled(false);
  manager.Push(Action("x", 2));
  manager.SetEnabled(true);

  EXPECT_TRUE(manager.CanRedo());
  EXPECT_EQ(manager.UndoCount(), 0u);
  EXPECT_EQ(refreshes, before);

  // The contrast: a push that is accepted clears the redo stack and refreshes once.
  manager.Push(Action("y", 3));
  EXPECT_FALSE(manager.CanRedo());
  EXPECT_EQ(refreshes, before + 1);
}

TEST_F(UndoManagerTest, PushesMadeWhileAnActionReplaysAreDropped) {
  // The editor's steps replay through the editor, which tries to record
  // them again; the manager must drop those.
  class Recorder : public LoggingAction {
   public:
    using LoggingAction::LoggingAction;
    UndoManager* owner = nullptr;
    void Undo() override {
      EXPECT_TRUE(owner->IsUndoing());
      // Had this push been kept, the undo count below would be 1 instead of 0. Its log can be null
      // because it is never replayed.
      owner->Push(std::make_shared<LoggingAction>("echo", 9, nullptr));
    }
  };
  auto step = std::make_shared<Recorder>("a", 4, &log);
  step->owner = &manager;
  manager.Push(step);
  manager.Undo();
  EXPECT_FALSE(manager.IsUndoing());
  EXPECT_EQ(manager.UndoCount(), 0u);
  EXPECT_EQ(manager.RedoCount(), 1u);
}

TEST_F(UndoManagerTest, NothingToDoChangesNothingAndDoesNotRefresh) {
  manager.Undo();
  manager.Redo();
  EXPECT_EQ(refreshes, 0);
  PushAll({{"a", 1}});
  manager.SetEnabled(false);
  manager.Undo();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(refreshes, 1);
  // Disabling hides the history without discarding it: CanUndo is false now and true again once
  // the manager is enabled.
  EXPECT_FALSE(manager.CanUndo());
  EXPECT_EQ(manager.NextUndo(), nullptr);
  manager.SetEnabled(true);
  EXPECT_TRUE(manager.CanUndo());
}

TEST_F(UndoManagerTest, AnExplicitIdThatDoesNotMatchMovesNothingButRefreshes) {
  PushAll({{"a", 1}});
  const int before = refreshes;
  // The top action has id 1, so asking for id 2 undoes nothing; unlike an undo on an empty stack,
  // it still refreshes.
  manager.Undo(2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(manager.UndoCount(), 1u);
  EXPECT_EQ(refreshes, before + 1);
}

TEST_F(UndoManagerTest, DirtyCounterCountsNotPositions) {
  PushAll({{"a", 0}});
  EXPECT_TRUE(manager.IsDirty());
  manager.Undo();
  EXPECT_FALSE(manager.IsDirty());
  manager.Redo();
  EXPECT_TRUE(manager.IsDirty());

  // Makes the present state the clean one by setting the counter to 0. The undo that follows takes
  // it to -1, and any value but 0 is dirty.
  manager.ResetDirtyFlag();
  manager.Undo();
  EXPECT_EQ(manager.DirtyCounter(), -1);
  EXPECT_TRUE(manager.IsDirty());
  // A push after an undo lands the counter on 0 again although the text
  // differs from the clean state: it counts, it does not remember.
  PushAll({{"b", 0}});
  EXPECT_FALSE(manager.IsDirty());
}

TEST_F(UndoManagerTest, ResetEmptiesBothStacksEvenWhenDisabled) {
  PushAll({{"a", 1}, {"b", 2}});
  manager.Undo();
  manager.SetEnabled(false);
  const int before = refreshes;
  manager.Reset();
  // Needed before the checks: CanUndo is false on a disabled manager, even one with actions left.
  manager.SetEnabled(true);
  EXPECT_FALSE(manager.CanUndo());
  EXPECT_FALSE(manager.CanRedo());
  EXPECT_EQ(manager.DirtyCounter(), 0);
  EXPECT_EQ(refreshes, before + 1);
}

TEST_F(UndoManagerTest, AnActionThatThrowsDoesNotLeaveTheManagerUndoing) {
  auto bad = Action("bad", 1);
  bad->mThrow = true;
  manager.Push(bad);
  EXPECT_THROW(manager.Undo(), std::runtime_error);
  // A manager still marked as undoing would take later pushes for echoes of a replay and drop
  // them.
  EXPECT_FALSE(manager.IsUndoing());
  // Later pushes are recorded again.
  manager.Push(Action("ok", 2));
  EXPECT_EQ(manager.NextUndo()->EventID(), 2);
}

TEST_F(UndoManagerTest, NothingFallsOffTheBottomOfALongHistory) {
  // Ids run from 1 to 20000, so no two actions share a group. The log is null because none is
  // replayed.
  for (int i = 0; i < 20000; ++i) manager.Push(std::make_shared<LoggingAction>("x", i + 1, nullptr));
  EXPECT_EQ(manager.UndoCount(), 20000u);
  EXPECT_EQ(manager.DirtyCounter(), 20000);
}

}  // namespace
