#include "app/ToolSidebar.h"

#include "app/Favorites.h"
#include "app/Settings.h"
#include "platform/Appearance.h"
#include "app/ToolBadges.h"
#include "app/ToolBase.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Reads the sidebar's row state, which is private to it.
class ToolSidebarProbe {
 public:
  static const QList<SidebarItem>& Items(const ToolSidebar& s) { return s.mItems; }
  static const QList<qint64>& Tops(const ToolSidebar& s) { return s.mTops; }
  static qint64 Scroll(const ToolSidebar& s) { return s.mScroll; }
  static void SetScroll(ToolSidebar& s, qint64 scroll) { s.mScroll = scroll; }
  static qint64 Selected(const ToolSidebar& s) { return s.mSelected; }
  static QString SelectedName(const ToolSidebar& s) { return s.mSelectedName; }
  static qint64 Hover(const ToolSidebar& s) { return s.mHover; }
  static bool DraggingThumb(const ToolSidebar& s) { return s.mDraggingThumb; }
  static qint64 ContentHeight(const ToolSidebar& s) { return s.ContentHeight(); }
  static qint64 MaxScroll(const ToolSidebar& s) { return s.MaxScroll(); }
  static qint64 ItemAt(const ToolSidebar& s, qint64 y) { return s.ItemAt(y); }
  static SidebarGeometry::Thumb Thumb(const ToolSidebar& s) {
    SidebarGeometry::Thumb t;
    s.ThumbMetrics(t.Top, t.Length);
    return t;
  }
};

namespace {

using Probe = ToolSidebarProbe;

// ---------------------------------------------------------------------------
// The arithmetic on its own.

TEST(SidebarGeometry, ScrollRangeAndThumb) {
  struct Case {
    qint64 content, height, scroll;
    qint64 maxScroll, track, thumbTop, thumbLength;
  };
  const Case cases[] = {
      // 1000 pixels of rows in a control 400 high: 308 * 308 / 1008 is 94.1.
      {1000, 400, 0, 692, 308, 84, 94},
      {1000, 400, 692, 692, 308, 298, 94},  // bottom edge at 392 = height - 8
      {1000, 400, 346, 692, 308, 191, 94},  // 214 * 346 / 692 = 107
      {1000, 400, 1, 692, 308, 84, 94},     // 214 / 692 truncates to 0
      {1000, 400, 691, 692, 308, 297, 94},  // 214 * 691 / 692 = 213.7
      // Long content: the thumb keeps its minimum length.
      {10000, 400, 0, 9692, 308, 84, 32},
      {10000, 400, 9692, 9692, 308, 360, 32},
      // Content that fits: no scrolling, the thumb fills the track.
      {200, 400, 0, 0, 308, 84, 308},
      {308, 400, 0, 0, 308, 84, 300},  // 308 * 308 / 316 = 300.2
      {309, 400, 0, 1, 308, 84, 299},
      {309, 400, 1, 1, 308, 93, 299},
      // A track shorter than the minimum thumb: the thumb is the track.
      {500, 110, 0, 482, 18, 84, 18},
      {500, 110, 482, 482, 18, 84, 18},
      // No room at all: the track is never shorter than 1.
      {500, 50, 0, 542, 1, 84, 1},
      {0, 50, 0, 42, 1, 84, 1},
      {0, 400, 0, 0, 308, 84, 308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "content " << c.content << " height " << c.height << " scroll " << c.scroll);
    EXPECT_EQ(SidebarGeometry::MaxScroll(c.content, c.height), c.maxScroll);
    EXPECT_EQ(SidebarGeometry::TrackHeight(c.height), c.track);
    const SidebarGeometry::Thumb thumb = SidebarGeometry::ThumbMetrics(c.content, c.height, c.scroll);
    EXPECT_EQ(thumb.Top, c.thumbTop);
    EXPECT_EQ(thumb.Length, c.thumbLength);
  }
}

TEST(SidebarGeometry, DraggingTheThumb) {
  struct Case {
    qint64 content, height, y, dragOffset;
    std::optional<qint64> scroll;
  };
  const Case cases[] = {
      // Range 214 over a largest offset of 692.
      {1000, 400, 84 + 10, 10, 0},          // pressed and not moved
      {1000, 400, 84 + 214 + 10, 10, 692},  // thumb at the end of the track
      {1000, 400, 84 + 107, 0, 346},
      {1000, 400, 84 + 1, 0, 3},      // 692 / 214 = 3.2
      {1000, 400, 84 + 213, 0, 688},  // 692 * 213 / 214 = 688.8
      {1000, 400, 0, 10, 0},          // above the track
      {1000, 400, -5000, 10, 0},
      {1000, 400, 5000, 10, 692},  // below its end
      // The thumb fills the track: it cannot move.
      {500, 110, 100, 0, std::nullopt},
      {200, 400, 300, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "content " << c.content << " height " << c.height << " y " << c.y);
    EXPECT_EQ(SidebarGeometry::DragScroll(c.content, c.height, c.y, c.dragOffset), c.scroll);
  }
}

TEST(SidebarGeometry, ScrollingARowIntoView) {
  struct Case {
    qint64 rowTop, scroll, content, height;
    qint64 expected;
  };
  const Case cases[] = {
      {200, 250, 1000, 400, 170},  // above: keep 30 pixels above the row
      {20, 250, 1000, 400, 0},     // ... but never below 0
      {1000, 0, 2000, 800, 324},   // below: bottom 8 pixels above the edge
      {1000, 0, 1020, 800, 312},   // ... but never past the largest offset
      {300, 100, 1000, 400, 100},  // in view: unchanged
      {250, 0, 1000, 400, 0},      // bottom at 366, fits
      {285, 0, 1000, 400, 9},      // bottom at 401: 285 + 124 - 400
      {100, 100, 1000, 400, 100},  // exactly at the top of the list area
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.rowTop << " scroll " << c.scroll);
    EXPECT_EQ(SidebarGeometry::EnsureVisibleScroll(c.rowTop, c.scroll, c.content, c.height), c.expected);
  }
}

// ---------------------------------------------------------------------------
// The widget, driven through real events.

class FakeTool : public ToolBase {
 public:
  FakeTool(const QString& name, const QString& category, const QString& icon = "Ab")
      : ToolBase(name, category, QString(), QString(), icon) {}
};

// Records what the sidebar raises, and answers the contextual menu with its
// first item (or none) instead of running a real popup.
class TestSidebar : public ToolSidebar {
 public:
  TestSidebar() {
    connect(this, &ToolSidebar::ToolChosen, [this](ITool* tool) { chosen.push_back(tool); });
    connect(this, &ToolSidebar::FavoriteToggled, [this](ITool* tool) { toggled.push_back(tool); });
  }

  std::vector<ITool*> chosen;
  std::vector<ITool*> toggled;
  QStringList menuCaptions;
  int menusShown = 0;
  bool pickFirstItem = true;

 protected:
  QAction* ExecContextMenu(QMenu& menu, const QPoint&) override {
    ++menusShown;
    menuCaptions.clear();
    for (QAction* action : menu.actions()) menuCaptions << action->text();
    return pickFirstItem && !menu.actions().isEmpty() ? menu.actions().first() : nullptr;
  }
};

class ToolSidebarTest : public testing::Test {
 protected:
  void SetUp() override {
    Settings::SetString("favorites", QString());
    window.resize(500, 400);
    sidebar.setParent(&window);
    sidebar.setGeometry(0, 0, 232, 400);
    other.move(300, 10);
    window.show();
    QApplication::setActiveWindow(&window);
  }
  void TearDown() override {
    Settings::SetString("favorites", QString());
    Settings::Save();
  }

  ITool* Make(const QString& name, const QString& category, const QString& icon = "Ab") {
    tools.push_back(std::make_unique<FakeTool>(name, category, icon));
    return tools.back().get();
  }

  // Twelve categories, eight of two tools and four of one: 12 headers and
  // 20 tool rows, 1000 pixels in all.
  QList<ITool*> TwelveCategories() {
    QList<ITool*> list;
    for (int c = 0; c < 12; ++c) {
      const QString category = QString("Category %1").arg(c, 2, 10, QChar('0'));
      for (int t = 0; t < (c < 8 ? 2 : 1); ++t) list << Make(QString("Tool %1.%2").arg(c).arg(t), category);
    }
    return list;
  }

  void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(x, y), sidebar.mapToGlobal(QPointF(x, y)), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(&sidebar, &event);
  }
  void Drag(int x, int y) {
    QMouseEvent event(QEvent::MouseMove, QPointF(x, y), sidebar.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&sidebar, &event);
  }
  void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(x, y), sidebar.mapToGlobal(QPointF(x, y)), button,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&sidebar, &event);
  }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  void Hover(int x, int y) {
    QMouseEvent event(QEvent::MouseMove, QPointF(x, y), sidebar.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&sidebar, &event);
  }
  void Leave() {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&sidebar, &event);
  }
  bool Wheel(QPoint angleDelta, QPoint pixelDelta = QPoint()) {
    QWheelEvent event(QPointF(100, 200), sidebar.mapToGlobal(QPointF(100, 200)), pixelDelta, angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setAccepted(false);
    QApplication::sendEvent(&sidebar, &event);
    return event.isAccepted();
  }
  bool Key(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&sidebar, &event);
    return event.isAccepted();
  }
  bool ContextClick(int x, int y) {
    Press(x, y, Qt::RightButton);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(x, y), sidebar.mapToGlobal(QPoint(x, y)));
    event.setAccepted(false);
    QApplication::sendEvent(&sidebar, &event);
    Release(x, y, Qt::RightButton);
    return event.isAccepted();
  }

  QStringList Titles() const {
    QStringList titles;
    for (const SidebarItem& item : Probe::Items(sidebar)) {
      titles << (item.IsHeader ? "# " : "") + item.Title;
    }
    return titles;
  }

  QWidget window;
  // Somewhere else for the keyboard focus to be.
  QLineEdit other{&window};
  std::vector<std::unique_ptr<FakeTool>> tools;
  TestSidebar sidebar;
};

TEST_F(ToolSidebarTest, RowsGroupedByRunsOfCategory) {
  ITool* a1 = Make("One", "Alpha");
  ITool* a2 = Make("Two", "alpha");  // the same category, written otherwise
  ITool* b = Make("Three", "Beta");
  sidebar.SetTools({a1, a2, b}, nullptr, true, "");
  EXPECT_EQ(Titles(), QStringList({"# Alpha", "One", "Two", "# Beta", "Three"}));
  EXPECT_EQ(Probe::Tops(sidebar), QList<qint64>({0, 30, 62, 94, 124}));
  EXPECT_EQ(Probe::ContentHeight(sidebar), 156);
  EXPECT_EQ(Probe::Items(sidebar)[0].Tool, nullptr);
  EXPECT_EQ(Probe::Items(sidebar)[2].Tool, a2);

  sidebar.SetTools({a1, a2, b}, nullptr, false, "");
  EXPECT_EQ(Titles(), QStringList({"One", "Two", "Three"}));
  EXPECT_EQ(Probe::Tops(sidebar), QList<qint64>({0, 32, 64}));
  EXPECT_EQ(Probe::ContentHeight(sidebar), 96);

  // Only the tool before counts: a category that comes back gets a header again.
  sidebar.SetTools({a1, b, a2}, nullptr, true, "");
  EXPECT_EQ(Titles(), QStringList({"# Alpha", "One", "# Beta", "Three", "# alpha", "Two"}));

  sidebar.SetTools({}, nullptr, true, "No tools match");
  EXPECT_TRUE(Titles().isEmpty());
  EXPECT_EQ(Probe::ContentHeight(sidebar), 0);
  EXPECT_EQ(Probe::MaxScroll(sidebar), 0);
  EXPECT_EQ(Probe::ItemAt(sidebar, 84), -1);
}

TEST_F(ToolSidebarTest, HitTestingRows) {
  sidebar.SetTools({Make("One", "A"), Make("Two", "A"), Make("Three", "B")}, nullptr, true, "");
  struct Case {
    qint64 y, scroll, row;
  };
  const Case cases[] = {
      {83, 0, -1},
      {84, 0, 0},
      {113, 0, 0},
      {114, 0, 1},
      {145, 0, 1},
      {146, 0, 2},
      {239, 0, 4},
      {240, 0, -1},
      {0, 0, -1},
      {84, 30, 1},
      {145, 30, 2},
      // A row scrolled up under the filter field and the switch is hidden there.
      {54, 30, -1},
      {83, 30, -1},
      {53, 30, -1},
  };
  for (const Case& c : cases) {
    Probe::SetScroll(sidebar, c.scroll);
    EXPECT_EQ(Probe::ItemAt(sidebar, c.y), c.row) << "y " << c.y << " scroll " << c.scroll;
  }
}

TEST_F(ToolSidebarTest, CurrentToolSelectionAndScrolling) {
  const QList<ITool*> list = TwelveCategories();
  ASSERT_EQ(Probe::ContentHeight(sidebar), 0);
  sidebar.SetTools(list, list[0], true, "");
  EXPECT_EQ(Probe::ContentHeight(sidebar), 1000);
  EXPECT_EQ(Probe::Selected(sidebar), 1);
  EXPECT_EQ(Probe::Scroll(sidebar), 0);

  // Another current tool far down: its row is scrolled into view.
  sidebar.SetTools(list, list[19], true, "");
  EXPECT_EQ(Probe::Selected(sidebar), 31);
  EXPECT_EQ(Probe::Scroll(sidebar), 692);

  // The same current tool again (a new filter) keeps the offset, clamped
  // to what the new content allows.
  Probe::SetScroll(sidebar, 400);
  sidebar.SetTools(list, list[19], true, "");
  EXPECT_EQ(Probe::Scroll(sidebar), 400);
  sidebar.SetTools(list.mid(0, 14), list[19], true, "");
  EXPECT_EQ(Probe::Selected(sidebar), -1);
  EXPECT_EQ(Probe::SelectedName(sidebar), "Tool 11.0");
  EXPECT_EQ(Probe::Scroll(sidebar), 350);  // 658 pixels of rows now

  // The name matches without regard to case.
  FakeTool otherCase("TOOL 0.1", "Category 00");
  sidebar.SetTools(list, &otherCase, true, "");
  EXPECT_EQ(Probe::Selected(sidebar), 2);
  EXPECT_EQ(Probe::Scroll(sidebar), 62 - 30);  // the row, with 30 pixels above it

  sidebar.SetTools(list, nullptr, true, "");
  EXPECT_EQ(Probe::Selected(sidebar), -1);
  EXPECT_EQ(Probe::SelectedName(sidebar), "");
}

TEST_F(ToolSidebarTest, ClickingRows) {
  ITool* one = Make("One", "A");
  ITool* two = Make("Two", "A");
  sidebar.SetTools({one, two}, one, true, "");
  other.setFocus();
  ASSERT_TRUE(other.hasFocus());

  Click(100, 84 + 30 + 32 + 10);  // second tool row
  EXPECT_EQ(sidebar.chosen, std::vector<ITool*>({two}));
  EXPECT_EQ(Probe::Selected(sidebar), 2);
  EXPECT_EQ(Probe::SelectedName(sidebar), "Two");
  EXPECT_TRUE(sidebar.hasFocus());

  Click(100, 84 + 30 + 32 + 10);  // the selected row again
  EXPECT_EQ(sidebar.chosen, std::vector<ITool*>({two, two}));

  // The heart zone runs from Width - 36 up to the scroll-bar strip.
  Click(232 - 36, 84 + 40);
  Click(232 - 15, 84 + 40);
  EXPECT_EQ(sidebar.toggled, std::vector<ITool*>({one, one}));
  EXPECT_EQ(sidebar.chosen.size(), 2u);
  EXPECT_EQ(Probe::Selected(sidebar), 2);

  // Left of it, and in the strip while the list cannot scroll, the row is chosen.
  Click(232 - 37, 84 + 40);
  Click(232 - 14, 84 + 40);
  Click(231, 84 + 40);
  EXPECT_EQ(sidebar.chosen, std::vector<ITool*>({two, two, one, one, one}));
  EXPECT_EQ(sidebar.toggled.size(), 2u);

  // A header, the band above the rows and the space below them do nothing.
  Click(100, 84 + 5);
  Click(100, 40);
  Click(100, 350);
  EXPECT_EQ(sidebar.chosen.size(), 5u);
  EXPECT_EQ(sidebar.toggled.size(), 2u);
}

// Rows scrolled up under the band are painted over by the filter field and
// the all/favourites switch: a click there, heart zone included, reaches no
// row, and neither hover nor the contextual menu finds one.
TEST_F(ToolSidebarTest, RowsUnderTheBandTakeNoClicks) {
  const QList<ITool*> list = TwelveCategories();
  sidebar.SetTools(list, nullptr, true, "");
  Probe::SetScroll(sidebar, 200);
  for (const qint64 y : {2, 30, 62, 79, 83}) {
    Click(232 - 30, y);  // heart zone
    Click(100, y);
  }
  EXPECT_TRUE(sidebar.toggled.empty());
  EXPECT_TRUE(sidebar.chosen.empty());
  Hover(100, 62);
  EXPECT_EQ(Probe::Hover(sidebar), -1);
  // The first row wholly in the list area still takes both.
  Click(232 - 30, 84 + 20);
  Click(100, 84 + 20);
  EXPECT_EQ(sidebar.toggled.size(), 1u);
  EXPECT_EQ(sidebar.chosen.size(), 1u);
}

// Return in the filter prefers the listed tool named exactly as the filter
// (letter case and outer blanks aside), then the first whose name holds
// every word of the filter, then the first row.
TEST_F(ToolSidebarTest, ChoosingFromTheFilterPrefersTheNames) {
  ITool* escape = Make("Backslash Escape", "Encoding");
  ITool* csv = Make("JSON and CSV", "JSON");
  ITool* formatter = Make("JSON Formatter", "JSON");
  ITool* sqlFormatter = Make("SQL Formatter", "Database");
  ITool* query = Make("SQL Query", "Database");
  const QList<ITool*> listed = {sqlFormatter, query, escape, csv, formatter};
  sidebar.SetTools(listed, nullptr, true, "");
  struct Case {
    const char* filter;
    ITool* chosen;
  };
  const Case cases[] = {
      {"sql query", query}, {"  SQL Query ", query},       {"sql", sqlFormatter},         {"SQL Quer", query},
      {"json", csv},        {"Json Formatter", formatter}, {"formatter json", formatter}, {"  json   form ", formatter},
      {"escape", escape},   {"quote", sqlFormatter},       {"json quote", sqlFormatter},  {"", sqlFormatter},
  };
  for (const Case& c : cases) {
    sidebar.chosen.clear();
    EXPECT_TRUE(sidebar.ChooseFirstTool(c.filter));
    EXPECT_EQ(sidebar.chosen, std::vector<ITool*>({c.chosen})) << c.filter;
    EXPECT_EQ(Probe::Items(sidebar)[Probe::Selected(sidebar)].Tool, c.chosen) << c.filter;
  }
  sidebar.SetTools({}, nullptr, true, "");
  EXPECT_FALSE(sidebar.ChooseFirstTool("SQL Query"));
}

TEST_F(ToolSidebarTest, ClickOnANonRowTakesTheFocus) {
  sidebar.SetTools({Make("One", "A")}, nullptr, true, "");
  other.setFocus();
  ASSERT_TRUE(other.hasFocus());
  ASSERT_FALSE(sidebar.hasFocus());
  Click(100, 300);
  EXPECT_TRUE(sidebar.hasFocus());
  EXPECT_TRUE(sidebar.chosen.empty());
}

TEST_F(ToolSidebarTest, ScrollBarPagesAndDrags) {
  const QList<ITool*> list = TwelveCategories();
  sidebar.SetTools(list, nullptr, true, "");
  ASSERT_EQ(Probe::MaxScroll(sidebar), 692);
  const int strip = 232 - 5;

  // Below the thumb (84 to 178): page down by 300, then clamp at the end.
  Click(strip, 300);
  EXPECT_EQ(Probe::Scroll(sidebar), 300);
  Click(strip, 390);
  EXPECT_EQ(Probe::Scroll(sidebar), 600);
  Click(strip, 390);
  EXPECT_EQ(Probe::Scroll(sidebar), 692);
  EXPECT_EQ(Probe::Thumb(sidebar).Top, 298);
  // Above it: page up, never below 0.
  Click(strip, 100);
  EXPECT_EQ(Probe::Scroll(sidebar), 392);
  Click(strip, 90);
  Click(strip, 90);
  EXPECT_EQ(Probe::Scroll(sidebar), 0);
  EXPECT_TRUE(sidebar.chosen.empty());

  // Press on the thumb (both ends count) and release without moving: no change.
  Press(strip, 84 + 94);
  EXPECT_TRUE(Probe::DraggingThumb(sidebar));
  Release(strip, 84 + 94);
  EXPECT_FALSE(Probe::DraggingThumb(sidebar));
  EXPECT_EQ(Probe::Scroll(sidebar), 0);

  // Drag it by half its range, then beyond either end.
  Press(strip, 100);
  Drag(strip, 100 + 107);
  EXPECT_EQ(Probe::Scroll(sidebar), 346);
  Drag(150, 399);
  EXPECT_EQ(Probe::Scroll(sidebar), 692);
  Drag(150, -300);
  EXPECT_EQ(Probe::Scroll(sidebar), 0);
  Release(150, -300);
  EXPECT_FALSE(Probe::DraggingThumb(sidebar));

  // A drag that did not start on the thumb scrolls nothing.
  Press(100, 200);
  Drag(100, 380);
  Release(100, 380);
  EXPECT_EQ(Probe::Scroll(sidebar), 0);
}

TEST_F(ToolSidebarTest, ThumbThatFillsATinyTrackCannotBeDragged) {
  sidebar.resize(232, 110);
  sidebar.SetTools(TwelveCategories(), nullptr, true, "");
  ASSERT_EQ(Probe::Thumb(sidebar).Length, 18);
  Press(228, 90);
  EXPECT_TRUE(Probe::DraggingThumb(sidebar));
  Drag(228, 200);
  Release(228, 200);
  EXPECT_EQ(Probe::Scroll(sidebar), 0);
}

TEST_F(ToolSidebarTest, WheelScrollsTwelvePixelsAUnit) {
  sidebar.SetTools(TwelveCategories(), nullptr, true, "");
  EXPECT_TRUE(Wheel(QPoint(0, -120)));  // one notch toward the end
  EXPECT_EQ(Probe::Scroll(sidebar), 12);
  EXPECT_TRUE(Wheel(QPoint(0, 360)));
  EXPECT_EQ(Probe::Scroll(sidebar), 0);
  // Half notches of a fine wheel add up.
  Wheel(QPoint(0, -60));
  EXPECT_EQ(Probe::Scroll(sidebar), 0);
  Wheel(QPoint(0, -60));
  EXPECT_EQ(Probe::Scroll(sidebar), 12);
  // A trackpad's pixels move the list by as many pixels, in whole units.
  Wheel(QPoint(0, -240), QPoint(0, -24));
  EXPECT_EQ(Probe::Scroll(sidebar), 36);
  Wheel(QPoint(0, -12000));
  EXPECT_EQ(Probe::Scroll(sidebar), 692);
  // Horizontal motion is not used; the event is taken at the ends too.
  EXPECT_TRUE(Wheel(QPoint(-120, 0)));
  EXPECT_TRUE(Wheel(QPoint(0, -120)));
  EXPECT_EQ(Probe::Scroll(sidebar), 692);

  sidebar.SetTools({Make("Alone", "A")}, nullptr, true, "");
  EXPECT_TRUE(Wheel(QPoint(0, -120)));
  EXPECT_EQ(Probe::Scroll(sidebar), 0);
}

TEST_F(ToolSidebarTest, ArrowKeysStepOverHeaders) {
  ITool* one = Make("One", "A");
  ITool* two = Make("Two", "B");
  ITool* three = Make("Three", "C");
  ITool* missing = Make("Missing", "D");
  sidebar.SetTools({one, two, three}, missing, true, "");

  // With no selected row, Up does nothing and Down takes the first tool.
  EXPECT_TRUE(Key(Qt::Key_Up));
  EXPECT_TRUE(sidebar.chosen.empty());
  EXPECT_TRUE(Key(Qt::Key_Down));
  EXPECT_TRUE(Key(Qt::Key_Down));
  EXPECT_TRUE(Key(Qt::Key_Down));
  EXPECT_TRUE(Key(Qt::Key_Down));  // no wrapping past the last row
  EXPECT_EQ(sidebar.chosen, std::vector<ITool*>({one, two, three}));
  EXPECT_EQ(Probe::Selected(sidebar), 5);
  EXPECT_TRUE(Key(Qt::Key_Up));
  EXPECT_EQ(sidebar.chosen.back(), two);

  for (const int key : {Qt::Key_Return, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_A, Qt::Key_Left}) {
    EXPECT_FALSE(Key(key)) << key;
  }
  EXPECT_EQ(sidebar.chosen.size(), 4u);

  sidebar.SetTools({}, nullptr, false, "Nothing");
  EXPECT_TRUE(Key(Qt::Key_Down));
  EXPECT_TRUE(Key(Qt::Key_Up));
  EXPECT_EQ(sidebar.chosen.size(), 4u);
}

TEST_F(ToolSidebarTest, ArrowKeysScrollTheChosenRowIntoView) {
  const QList<ITool*> list = TwelveCategories();
  sidebar.SetTools(list, list[6], true, "");  // Tool 3.0: row 10, top 312
  ASSERT_EQ(Probe::Scroll(sidebar), 312 + 124 - 400);
  Key(Qt::Key_Down);  // Tool 3.1: top 344, bottom 460 > 400
  EXPECT_EQ(Probe::Scroll(sidebar), 344 + 124 - 400);
  Key(Qt::Key_Down);  // Tool 4.0 below a header: top 406
  EXPECT_EQ(Probe::Scroll(sidebar), 406 + 124 - 400);
  Probe::SetScroll(sidebar, 500);
  Key(Qt::Key_Up);  // back to Tool 3.1, now above the list area
  EXPECT_EQ(Probe::Scroll(sidebar), 344 - 30);
}

TEST_F(ToolSidebarTest, HoverFollowsThePointer) {
  sidebar.SetTools({Make("One", "A"), Make("Two", "A")}, nullptr, true, "");
  Hover(100, 84 + 40);
  EXPECT_EQ(Probe::Hover(sidebar), 1);
  Hover(231, 84 + 70);  // any x, also over the heart zone
  EXPECT_EQ(Probe::Hover(sidebar), 2);
  Hover(100, 84 + 5);  // a header is no hover
  EXPECT_EQ(Probe::Hover(sidebar), -1);
  Hover(100, 84 + 70);
  Leave();
  EXPECT_EQ(Probe::Hover(sidebar), -1);
  Hover(100, 84 + 70);
  sidebar.SetTools({Make("Three", "A")}, nullptr, true, "");
  EXPECT_EQ(Probe::Hover(sidebar), -1);
}

TEST_F(ToolSidebarTest, ContextualMenuTogglesTheFavourite) {
  ITool* one = Make("One", "A");
  ITool* two = Make("Two", "A");
  sidebar.SetTools({one, two}, one, true, "");
  other.setFocus();
  ASSERT_TRUE(other.hasFocus());

  EXPECT_TRUE(ContextClick(100, 84 + 70));
  EXPECT_EQ(sidebar.menuCaptions, QStringList({"Add to Favorites"}));
  EXPECT_EQ(sidebar.toggled, std::vector<ITool*>({two}));
  // Neither the focus, the selection nor the hover moves.
  EXPECT_FALSE(sidebar.hasFocus());
  EXPECT_TRUE(sidebar.chosen.empty());
  EXPECT_EQ(Probe::Selected(sidebar), 1);

  Favorites::Toggle("Two");
  EXPECT_TRUE(ContextClick(100, 84 + 70));
  EXPECT_EQ(sidebar.menuCaptions, QStringList({"Remove from Favorites"}));
  EXPECT_EQ(sidebar.toggled, std::vector<ITool*>({two, two}));

  // Dismissed without a choice: nothing is raised.
  sidebar.pickFirstItem = false;
  ContextClick(100, 84 + 40);
  EXPECT_EQ(sidebar.menuCaptions, QStringList({"Add to Favorites"}));
  EXPECT_EQ(sidebar.toggled.size(), 2u);

  // No menu on a header or below the rows.
  const int shown = sidebar.menusShown;
  EXPECT_FALSE(ContextClick(100, 84 + 5));
  EXPECT_FALSE(ContextClick(100, 300));
  EXPECT_EQ(sidebar.menusShown, shown);
}

// ---------------------------------------------------------------------------
// Painting, checked at chosen pixels of an offscreen image.

struct Colours {
  QColor background, divider, secondary, hover, thumb, thumbDragged;
};
const Colours kLight{QColor(240, 240, 243), QColor(215, 215, 220), QColor(120, 120, 128),
                     QColor(226, 226, 231), QColor(168, 168, 176), QColor(110, 110, 118)};
const Colours kDark{QColor(34, 34, 36), QColor(62, 62, 66),    QColor(150, 150, 158),
                    QColor(52, 52, 56), QColor(112, 112, 120), QColor(170, 170, 178)};
const QColor kSelection(10, 132, 255);
const QColor kRed(255, 69, 58);
const QColor kWhite(255, 255, 255);

class SidebarPaintTest : public ToolSidebarTest {
 protected:
  void SetUp() override {
    ToolSidebarTest::SetUp();
    Appearance::SetDarkForTesting(false);
  }
  void TearDown() override {
    Appearance::SetDarkForTesting(std::nullopt);
    ToolSidebarTest::TearDown();
  }

  QImage Render() {
    QImage image(sidebar.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    sidebar.render(&image);
    return image;
  }

  // Whether any pixel of the area is close to the colour.
  static bool Has(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 12) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
            std::abs(c.blue() - colour.blue()) <= tolerance) {
          return true;
        }
      }
    }
    return false;
  }
  static bool AllOf(const QImage& image, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (image.pixelColor(x, y) != colour) return false;
      }
    }
    return true;
  }
};

TEST_F(SidebarPaintTest, EmptyListShowsItsMessageLineByLine) {
  // A scroll bar before the list empties must not survive it.
  sidebar.SetTools(TwelveCategories(), nullptr, true, "");
  sidebar.SetTools({}, nullptr, false, "No favorites yet.|Click the heart on a tool|to add it here.");
  const QImage image = Render();
  EXPECT_EQ(image.pixelColor(5, 300), kLight.background);
  EXPECT_EQ(image.pixelColor(231, 300), kLight.divider);
  // Text on the baselines 106, 124 and 142, starting at x 18.
  for (const int baseline : {106, 124, 142}) {
    EXPECT_TRUE(Has(image, QRect(18, baseline - 9, 60, 9), kLight.secondary, 20)) << baseline;
  }
  EXPECT_FALSE(Has(image, QRect(0, 0, 17, 400), kLight.secondary, 40));
  EXPECT_TRUE(AllOf(image, QRect(0, 146, 230, 254), kLight.background));
  EXPECT_TRUE(AllOf(image, QRect(0, 0, 230, 90), kLight.background));

  sidebar.SetTools({}, nullptr, false, "No tools match");
  const QImage one = Render();
  EXPECT_TRUE(Has(one, QRect(18, 97, 60, 9), kLight.secondary, 20));
  EXPECT_TRUE(AllOf(one, QRect(0, 110, 230, 290), kLight.background));
}

TEST_F(SidebarPaintTest, RowsBadgesSelectionHoverAndHearts) {
  ITool* one = Make("One", "JSON", "{ }");
  ITool* two = Make("Two", "JSON");
  ITool* three = Make("Three", "JSON");
  Favorites::Toggle("One");
  Favorites::Toggle("Three");
  sidebar.SetTools({one, two, three}, one, true, "");
  // Rows: header 84, One 114 (selected, favourite), Two 146, Three 178 (favourite).
  Hover(100, 146 + 10);
  const QImage image = Render();

  // The header's text is the category in capitals, in the secondary colour.
  EXPECT_TRUE(Has(image, QRect(18, 84 + 12, 40, 10), kLight.secondary, 20));
  // Selected row: blue from x 8 to 222, white name and heart.
  EXPECT_EQ(image.pixelColor(9, 114 + 15), kSelection);
  EXPECT_EQ(image.pixelColor(222, 114 + 15), kSelection);
  EXPECT_EQ(image.pixelColor(7, 114 + 15), kLight.background);
  EXPECT_EQ(image.pixelColor(223, 114 + 15), kLight.background);
  EXPECT_EQ(image.pixelColor(120, 114 + 2), kSelection);
  EXPECT_TRUE(Has(image, QRect(46, 114 + 8, 40, 16), kWhite, 10));
  EXPECT_TRUE(Has(image, QRect(196, 114 + 7, 18, 18), kWhite, 10));
  EXPECT_FALSE(Has(image, QRect(196, 114 + 7, 18, 18), kRed, 30));
  // Badge in the category colour at 16, top + 5, 22 square.
  EXPECT_EQ(image.pixelColor(17, 114 + 16), QColor(10, 132, 255));
  EXPECT_EQ(image.pixelColor(17, 146 + 16), QColor(10, 132, 255));
  EXPECT_EQ(image.pixelColor(15, 146 + 16), kLight.hover);
  // Hovered row, no favourite: hover fill, dark name, outline heart.
  EXPECT_EQ(image.pixelColor(120, 146 + 2), kLight.hover);
  EXPECT_TRUE(Has(image, QRect(46, 146 + 8, 40, 16), QColor(30, 30, 32), 20));
  // (The outline's strokes are thin and blend into the fill: near is enough.)
  EXPECT_TRUE(Has(image, QRect(196, 146 + 7, 18, 18), kLight.secondary, 60));
  // Plain favourite row: no fill, red heart.
  EXPECT_EQ(image.pixelColor(120, 178 + 2), kLight.background);
  EXPECT_TRUE(Has(image, QRect(196, 178 + 7, 18, 18), kRed, 10));
  // Below the rows nothing; no scroll bar while nothing scrolls.
  EXPECT_TRUE(AllOf(image, QRect(0, 211, 230, 189), kLight.background));
  EXPECT_EQ(image.pixelColor(231, 300), kLight.divider);
}

TEST_F(SidebarPaintTest, HeartsOnlyForFavouritesOrTheHoveredRow) {
  ITool* one = Make("One", "Text");
  ITool* two = Make("Two", "Text");
  sidebar.SetTools({one, two}, two, false, "");
  // Not hovered, not a favourite: the heart area is plain.
  const QImage plain = Render();
  EXPECT_TRUE(AllOf(plain, QRect(196, 84 + 7, 18, 18), kLight.background));
  // Hovering the selected row gives a white outline heart on blue only.
  Hover(50, 116 + 10);
  const QImage hovered = Render();
  EXPECT_TRUE(AllOf(hovered, QRect(196, 84 + 7, 18, 18), kLight.background));
  // The outline is thin: its white shows as a mix with the blue below.
  EXPECT_TRUE(Has(hovered, QRect(196, 116 + 7, 18, 18), QColor(110, 180, 255), 30));
  EXPECT_FALSE(Has(hovered, QRect(196, 116 + 7, 18, 18), kLight.secondary, 60));
  EXPECT_EQ(hovered.pixelColor(120, 116 + 2), kSelection);
}

// A name too long for its row ends before the heart's room, cut short with
// an ellipsis, and shows whole in the row's tool tip; a name that fits is
// drawn whole and has no tool tip. Hearts stand beside the names (filled,
// or the outline of the hovered row), but the name's ink is told apart by
// its colour.
TEST_F(SidebarPaintTest, LongNamesEndBeforeTheHeart) {
  const QStringList names = {"Random String Generator", "Color Palette Generator", "IP / Subnet Calculator",
                             "A Tool Whose Name Is Far Too Long For Any Sidebar", "Base64"};
  QList<ITool*> list;
  for (const QString& name : names) {
    list << Make(name, "Generators");
    if (name != names[1] && name != names[2]) Favorites::Toggle(name);
  }
  sidebar.SetTools(list, list[2], false, "");
  const auto rowTop = [](int row) { return 84 + 32 * row; };
  Hover(100, rowTop(1) + 10);
  const int heartLeft = sidebar.width() - 36;
  for (const bool dark : {false, true}) {
    Appearance::SetDarkForTesting(dark);
    const QImage image = Render();
    for (int row = 0; row < names.size(); ++row) {
      // The name's ink: near the name's colour, far from the hearts' and
      // from every fill (white on the selected row).
      const auto ink = [&](const QColor& c) {
        return row == 2 ? c.lightness() > 235 && c.blue() > 235 : dark ? c.lightness() > 190 : c.lightness() < 100;
      };
      int inkEnd = -1;
      for (int x = 46; x < sidebar.width() - 14; ++x) {
        for (int y = rowTop(row) + 4; y < rowTop(row) + 28; ++y)
          if (ink(image.pixelColor(x, y))) inkEnd = x;
      }
      SCOPED_TRACE(QString("%1, %2").arg(names[row], dark ? "dark" : "light").toStdString());
      EXPECT_GT(inkEnd, 46);
      EXPECT_LT(inkEnd, heartLeft);
      const double width =
          QFontMetricsF(ToolBadges::SystemFont(&image, 13, false), &image).horizontalAdvance(names[row]);
      // Cut short, a name still takes its room, less at most a letter.
      if (width > SidebarGeometry::NameRoom(sidebar.width())) {
        EXPECT_GT(inkEnd, heartLeft - 4 - 16);
      }
    }
  }

  const auto tip = [&](int x, int y) {
    QHelpEvent event(QEvent::ToolTip, QPoint(x, y), sidebar.mapToGlobal(QPoint(x, y)));
    QApplication::sendEvent(&sidebar, &event);
    return event.isAccepted() ? QToolTip::text() : QString("<none>");
  };
  EXPECT_EQ(tip(100, rowTop(4) + 10), "<none>");
  EXPECT_EQ(tip(100, 40), "<none>");  // the band above the rows
  EXPECT_EQ(tip(100, rowTop(3) + 10), names[3]);
  EXPECT_EQ(tip(heartLeft + 5, rowTop(3) + 10), "<none>");
}

TEST_F(SidebarPaintTest, TopBandCoversRowsScrolledUnderIt) {
  sidebar.SetTools(TwelveCategories(), nullptr, true, "");
  Hover(100, 84 + 40);            // Tool 0.0, row top 114
  Probe::SetScroll(sidebar, 60);  // the hovered row now starts at 54
  const QImage image = Render();
  EXPECT_TRUE(AllOf(image, QRect(0, 0, 231, 80), kLight.background));
  EXPECT_TRUE(AllOf(image, QRect(231, 0, 1, 80), kLight.divider));
  // Its lower part shows between the band and the list area.
  EXPECT_EQ(image.pixelColor(120, 81), kLight.hover);
}

TEST_F(SidebarPaintTest, ScrollThumb) {
  sidebar.SetTools(TwelveCategories(), nullptr, true, "");
  const QImage atTop = Render();
  // Thumb 6 wide at x 223, from 84 to 178.
  EXPECT_EQ(atTop.pixelColor(225, 130), kLight.thumb);
  EXPECT_EQ(atTop.pixelColor(225, 87), kLight.thumb);
  EXPECT_EQ(atTop.pixelColor(225, 175), kLight.thumb);
  EXPECT_EQ(atTop.pixelColor(225, 200), kLight.background);
  EXPECT_EQ(atTop.pixelColor(221, 130), kLight.background);
  EXPECT_EQ(atTop.pixelColor(230, 130), kLight.background);
  EXPECT_NE(atTop.pixelColor(223, 84), kLight.thumb);  // rounded end

  Wheel(QPoint(0, -120 * 100));
  const QImage atEnd = Render();
  EXPECT_EQ(atEnd.pixelColor(225, 345), kLight.thumb);
  EXPECT_EQ(atEnd.pixelColor(225, 389), kLight.thumb);
  EXPECT_EQ(atEnd.pixelColor(225, 290), kLight.background);
  EXPECT_EQ(atEnd.pixelColor(225, 395), kLight.background);

  Press(227, 340);
  EXPECT_EQ(Render().pixelColor(225, 345), kLight.thumbDragged);
  Release(227, 340);
  EXPECT_EQ(Render().pixelColor(225, 345), kLight.thumb);
}

TEST_F(SidebarPaintTest, DarkAppearanceChangesAllButTheFixedColours) {
  ITool* one = Make("One", "Design");
  ITool* two = Make("Two", "Design");
  Favorites::Toggle("Two");
  QList<ITool*> list = TwelveCategories();
  list.prepend(two);
  list.prepend(one);
  sidebar.SetTools(list, one, true, "");
  // Header 84, One 114 (selected), Two 146 (hovered, favourite).
  Hover(100, 146 + 10);
  Press(227, 100);  // grab the thumb

  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    Appearance::SetDarkForTesting(dark);
    const Colours& c = dark ? kDark : kLight;
    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(100, 40), c.background);
    EXPECT_EQ(image.pixelColor(231, 40), c.divider);
    EXPECT_EQ(image.pixelColor(231, 300), c.divider);
    EXPECT_EQ(image.pixelColor(225, 130), c.thumbDragged);
    EXPECT_EQ(image.pixelColor(120, 146 + 2), c.hover);
    EXPECT_TRUE(Has(image, QRect(18, 84 + 12, 40, 10), c.secondary, 20));
    EXPECT_TRUE(Has(image, QRect(46, 146 + 8, 40, 16), dark ? QColor(235, 235, 240) : QColor(30, 30, 32), 20));
    // Fixed in both: the selection, the white on it, hearts and badges.
    EXPECT_EQ(image.pixelColor(120, 114 + 2), kSelection);
    EXPECT_TRUE(Has(image, QRect(46, 114 + 8, 40, 16), kWhite, 10));
    EXPECT_TRUE(Has(image, QRect(196, 146 + 7, 18, 18), kRed, 10));
    EXPECT_EQ(image.pixelColor(17, 146 + 16), QColor(255, 55, 95));
  }
  Release(227, 100);
  const QImage released = Render();
  EXPECT_EQ(released.pixelColor(225, 130), kDark.thumb);

  sidebar.SetTools({}, nullptr, false, "No tools match");
  const QImage empty = Render();
  EXPECT_EQ(empty.pixelColor(100, 300), kDark.background);
  EXPECT_TRUE(Has(empty, QRect(18, 97, 60, 9), kDark.secondary, 20));
}

}  // namespace
