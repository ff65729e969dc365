#pragma once

#include "app/App.h"
#include "platform/Dialogs.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/views/ToolView.h"
#include "platform/Ticks.h"
#include "tests/app/FakeTool.h"
#include "tests/support/ShellTesting.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QStringList>

// A tool view that records what it is handed, how often it is laid out and
// when it opened.
class RecordingToolView : public ToolView {
 public:
  explicit RecordingToolView(bool openButton = false) {
    if (openButton) new QPushButton("Open File\u2026", this);
  }
  QStringList Received;
  int Arranged = 0;
  int Opened = 0;
  bool VisibleWhenOpened = false;
  int ArrangedWhenOpened = -1;

 protected:
  void Opening() override {
    ++Opened;
    VisibleWhenOpened = isVisible();
    ArrangedWhenOpened = Arranged;
  }
  void TextReceived(const QString& text) override { Received << text; }
  void Arrange() override { ++Arranged; }
};

// Every test starts with no settings, no main window, a fresh menu bar and
// the 42 tools as fakes (each with a recording view; scores set per test).
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShellTesting::Start(&Messages);
    UseTools(FortyTwoFakeTools());
  }

  void TearDown() override {
    ShellTesting::Finish();
    Ticks::SetSourceForTesting({});
  }

  // Registers the table; every fake tool gets a recording view.
  void UseTools(std::vector<ToolRegistry::ToolFactory> table) {
    for (auto& make : table)
      make = [inner = make] {
        auto tool = inner();
        if (auto* fake = dynamic_cast<FakeTool*>(tool.get()); fake != nullptr && !fake->MakeView)
          fake->MakeView = [] { return new RecordingToolView(); };
        return tool;
      };
    ToolRegistry::SetToolTable(std::move(table));
  }

  FakeTool* Fake(const QString& name) { return dynamic_cast<FakeTool*>(ToolRegistry::Find(name)); }

  RecordingToolView* ViewOf(const QString& name) {
    return dynamic_cast<RecordingToolView*>(MainWindow::Instance()->CachedView(name));
  }

  QStringList Messages;
};
