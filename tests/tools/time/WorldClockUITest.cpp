/*
 * Drives a shown WorldClockUI with a fixed time source and fresh settings, then checks what it
 * lists, paints and stores. Each test puts its settings in place first, calls Open to build and
 * show a view, and then acts through the view's controls or through clicks on its canvas. Painting
 * is checked by rendering the cards into an image and sampling single pixels. Those sample points
 * and the click points come from the 736 pixel layout, where the cards start at x 0, 249 and 498.
 */
#include "tools/time/WorldClockUI.h"

#include "platform/Appearance.h"
#include "app/widgets/Canvas.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/tools/time/TimeTesting.h"
#include "tools/time/TimeZones.h"
#include "tools/time/WorldClockCards.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <memory>

namespace {

using namespace TimeTesting;

class WorldClockUITest : public ::testing::Test {
 protected:
  void SetUp() override { FreshSettings(); }
  // The appearance override is not part of the view, so it is cleared here to keep a dark setting
  // out of the next test.
  void TearDown() override { Appearance::SetDarkForTesting(std::nullopt); }

  // Each call replaces the previous view, so a reference from an earlier Open is dead afterwards.
  // SelectRow and Paint use mView and need Open to have run.
  WorldClockUI& Open() {
    mView = std::make_unique<WorldClockUI>(mTime.Source());
    ViewTesting::Show(*mView);
    return *mView;
  }
  // Relies on the menu listing "local" first and then the identifiers in their own order. The
  // lookup is case-sensitive, and an unknown id gives -1, which leaves no row selected.
  void SelectRow(const QString& id) {
    QStringList ids = TimeZones::Identifiers();
    ids.prepend("local");
    mView->AddMenu()->setCurrentIndex(static_cast<int>(ids.indexOf(id)));
  }
  // The image starts fully transparent, so alpha 0 at a pixel means that nothing was painted
  // there.
  QImage Paint(int width = 736, int height = 654) const {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    mView->PaintCards(painter, width);
    return image;
  }

  // Declared before mView so that it is destroyed after the view that was given its source.
  FixedTime mTime;
  std::unique_ptr<WorldClockUI> mView;
};

const QStringList kDefault = {"local",        "America/New_York", "Europe/London",
                              "Asia/Kolkata", "Asia/Tokyo",       "Australia/Sydney"};

TEST_F(WorldClockUITest, OpensOnTheDefaultListWithTheTimerRunning) {
  // This view is built but not shown: the menu is still empty and the timer idle, which the shown
  // view below contrasts with.
  WorldClockUI view(mTime.Source());
  EXPECT_FALSE(view.ClockTimer()->isActive());
  EXPECT_EQ(view.AddMenu()->count(), 0);

  auto& opened = Open();
  EXPECT_EQ(opened.Zones(), kDefault);
  EXPECT_EQ(opened.AddMenu()->count(), 64);
  EXPECT_EQ(opened.AddMenu()->currentIndex(), 0);
  EXPECT_FALSE(opened.Hour24Check()->isChecked());
  EXPECT_TRUE(opened.ClockTimer()->isActive());
  EXPECT_EQ(opened.ClockTimer()->interval(), 1000);
  EXPECT_EQ(opened.StatusLabel()->text(), "");
  EXPECT_EQ(opened.ClockCanvas()->focusPolicy(), Qt::NoFocus);
  opened.ReceiveText("Europe/Paris");
  EXPECT_EQ(opened.Zones(), kDefault);
}

// Only a stored 1 ticks the box here; 2 and -1 leave it clear. Empty entries in the list are
// dropped and the spelling "asia/tokyo" is kept.
TEST_F(WorldClockUITest, StoredChoicesAreReadAsTheyStand) {
  for (const auto& [stored, checked] : {std::pair{1, true}, std::pair{2, false}, std::pair{-1, false}}) {
    FreshSettings({{"worldClockList", ";UTC;;asia/tokyo;"}}, {{"worldClock24", stored}});
    auto& view = Open();
    EXPECT_EQ(view.Hour24Check()->isChecked(), checked) << stored;
    EXPECT_EQ(view.Zones(), (QStringList{"UTC", "asia/tokyo"}));
    // Opening stored nothing back.
    EXPECT_EQ(StoredInteger("worldClock24"), stored);
  }
  // The list holds "asia/tokyo", so the refusal shows that duplicates are found regardless of
  // case.
  SelectRow("Asia/Tokyo");
  ViewTesting::Click(mView->AddButton());
  EXPECT_EQ(mView->StatusLabel()->text(), "Tokyo is already showing.");
  FreshSettings({{"worldClockList", ""}});
  EXPECT_EQ(Open().Zones(), QStringList{});
}

TEST_F(WorldClockUITest, AddResetAndTheCheckBoxAreStored) {
  auto& view = Open();
  SelectRow("local");
  ViewTesting::Click(view.AddButton());
  EXPECT_EQ(view.StatusLabel()->text(), "This computer is already showing.");
  // Adding a zone twice is reported as a plain message, not in the error style.
  EXPECT_FALSE(ViewTesting::ShowsError(view.StatusLabel()));
  SelectRow("Pacific/Fiji");
  ViewTesting::Click(view.AddButton());
  EXPECT_EQ(view.StatusLabel()->text(), "");
  EXPECT_EQ(view.Zones().last(), "Pacific/Fiji");
  EXPECT_EQ(StoredString("worldClockList"), WorldClockCards::kDefaultList + ";Pacific/Fiji");

  view.Hour24Check()->click();
  EXPECT_EQ(StoredInteger("worldClock24"), 1);
  view.Hour24Check()->click();
  EXPECT_EQ(StoredInteger("worldClock24"), 0);

  ViewTesting::Click(view.ResetButton());
  EXPECT_EQ(view.Zones(), kDefault);
  EXPECT_EQ(StoredString("worldClockList"), WorldClockCards::kDefaultList);
}

TEST_F(WorldClockUITest, TheRemoveMarkRemovesItsCardAndUnknownZonesKeepTheirPlace) {
  FreshSettings({{"worldClockList", "Europe/London;Mars/Base;Asia/Tokyo"}});
  auto& view = Open();
  // The click and sample points below hold only for this canvas width.
  ASSERT_EQ(view.ClockCanvas()->width(), 736);
  // The empty second place (x 249 to 486) shows nothing...
  QImage image = Paint();
  EXPECT_EQ(image.pixelColor(300, 128).alpha(), 0);
  EXPECT_EQ(image.pixelColor(200, 128), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(700, 128), QColor(255, 255, 255));
  // ...and its mark's square still removes it; the Tokyo card moves up.
  QTest::mouseClick(view.ClockCanvas(), Qt::LeftButton, {}, QPoint(486 - 20, 20));
  EXPECT_EQ(view.Zones(), (QStringList{"Europe/London", "Asia/Tokyo"}));
  EXPECT_EQ(StoredString("worldClockList"), "Europe/London;Asia/Tokyo");
  // A press elsewhere on a card does nothing.
  QTest::mouseClick(view.ClockCanvas(), Qt::LeftButton, {}, QPoint(100, 60));
  EXPECT_EQ(view.Zones().size(), 2);
  // Card 0 has its right edge at 237, so (232, 34) lies on the bottom row of its mark's square,
  // which still counts.
  QTest::mouseClick(view.ClockCanvas(), Qt::LeftButton, {}, QPoint(236 - 4, 34));
  EXPECT_EQ(view.Zones(), QStringList{"Asia/Tokyo"});
}

TEST_F(WorldClockUITest, CardsFollowTheAppearanceAndShowDayOrNight) {
  FreshSettings({{"worldClockList", "Asia/Tokyo;America/New_York"}});
  Open();
  // Tokyo at 14:30 shows the sun, New York at 01:30 the moon, each centred
  // 46 in from the card's right edge and 22 down.
  QImage light = Paint();
  EXPECT_EQ(light.pixelColor(237 - 46, 22), QColor(255, 190, 20));
  // The moon is sampled 4 left of and 2 below its centre, at (436, 24).
  EXPECT_EQ(light.pixelColor(486 - 46 - 4, 22 + 2), QColor(190, 195, 225));
  EXPECT_EQ(light.pixelColor(200, 128), QColor(255, 255, 255));

  Appearance::SetDarkForTesting(true);
  // The same view is painted again without reopening, so the card colour must be looked up at
  // paint time. The sun keeps its colour.
  QImage dark = Paint();
  EXPECT_EQ(dark.pixelColor(200, 128), QColor(44, 44, 46));
  EXPECT_EQ(dark.pixelColor(237 - 46, 22), QColor(255, 190, 20));
  // Empty list: nothing at all.
  FreshSettings({{"worldClockList", ""}});
  Open();
  const QImage blank = Paint();
  for (int y = 0; y < 300; y += 7)
    for (int x = 0; x < 736; x += 7) ASSERT_EQ(blank.pixelColor(x, y).alpha(), 0);
}

// Each tick repaints while the view is shown, and only then.
TEST_F(WorldClockUITest, TimerTicksRepaintOnlyAVisibleView) {
  auto& view = Open();
  int paints = 0;
  struct Counter : QObject {
    int* count;
    explicit Counter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++*count;
      return false;
    }
  } counter(&paints);
  view.ClockCanvas()->installEventFilter(&counter);
  // 1300 ms leaves room for one tick of the 1000 ms timer, and qWait runs the event loop that
  // delivers both ticks and paint events.
  QTest::qWait(1300);
  EXPECT_GE(paints, 1);
  view.hide();
  // Reset after hiding, so that only paints arriving while hidden are counted.
  paints = 0;
  QTest::qWait(1300);
  EXPECT_EQ(paints, 0);
  // The counter dies with this test body while the canvas lives on in the fixture, so the filter
  // is taken off first.
  view.ClockCanvas()->removeEventFilter(&counter);
}

}  // namespace
