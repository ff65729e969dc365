/*
 * Drives the contrast checker's view as a user would, by typing, clicking and choosing colours,
 * and reads the outcome back from its labels, cards and fields. A readable colour in either field
 * of a pair updates that pair's ratio, rating, result rows and sample, while an unreadable one
 * reports an error and leaves the earlier rating standing. The light and dark pairs are rated
 * separately but share one status line and one colour panel, which writes to whichever field was
 * last chosen. Several tests therefore change one pair and check that the other has stayed put.
 */
#include "tools/contrast/ContrastCheckerTool.h"
#include "tools/contrast/ContrastCheckerUI.h"

#include "platform/Appearance.h"
#include "app/widgets/ColorPanel.h"
#include "app/widgets/RoundedCard.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using ViewTesting::ShowsError;
using ViewTesting::TextColour;
using ViewTesting::Type;

// The exact text colours that Marks() expects on a result row; a shade changed in the view has to
// be changed here too.
const QColor kPass(40, 170, 70);
const QColor kFail(225, 60, 50);

// The shared fixture supplies the tool's view as mUI. Each test runs on a fresh fixture object, so
// tests may leave fields changed, though state held outside the view has to be put back by hand.
class ContrastCheckerUITest : public ViewTesting::ToolViewFixture<ContrastCheckerTool, ContrastCheckerUI> {
 protected:
  // "Pass"/"Fail" of the five rows, each checked for its colour.
  QStringList Marks(bool dark) const {
    QStringList marks;
    for (QLabel* label : dark ? mUI->DarkResults() : mUI->LightResults()) {
      marks << label->text();
      // An expectation inside a const helper: a wrong colour fails the calling test, yet the
      // remaining rows are still read, so the returned list keeps its full length.
      EXPECT_EQ(TextColour(label), label->text() == "Pass" ? kPass : kFail);
    }
    return marks;
  }
  QString Status() const { return mUI->StatusLabel()->text(); }
};

const QStringList kAllPass = {"Pass", "Pass", "Pass", "Pass", "Pass"};
const QStringList kAllFail = {"Fail", "Fail", "Fail", "Fail", "Fail"};

TEST_F(ContrastCheckerUITest, OpensRatingBothDefaultPairs) {
  EXPECT_EQ(mUI->LightRatio()->text(), "7.00 : 1");
  EXPECT_EQ(mUI->DarkRatio()->text(), "7.08 : 1");
  EXPECT_EQ(mUI->LightRating()->text(), "Excellent. Passes every level.");
  EXPECT_EQ(mUI->DarkRating()->text(), "Excellent. Passes every level.");
  EXPECT_EQ(Marks(false), kAllPass);
  EXPECT_EQ(Marks(true), kAllPass);
  EXPECT_EQ(Status(), "Light #595959 on #FFFFFF.   Dark #9F9F9F on #121212.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  EXPECT_EQ(mUI->DarkRect()->Fill().Current(), QColor(18, 18, 18));
  EXPECT_EQ(TextColour(mUI->DarkLarge()), QColor(159, 159, 159));
  EXPECT_EQ(TextColour(mUI->LightTiny()), QColor(89, 89, 89));
  // The order matters, because Marks() returns the rows in list order and the tests compare them
  // by position.
  EXPECT_EQ(mUI->LightResults(),
            (QList<QLabel*>{mUI->LightRes0(), mUI->LightRes1(), mUI->LightRes2(), mUI->LightRes3(), mUI->LightRes4()}));
  EXPECT_EQ(mUI->DarkName3()->text(), "Large text, AAA (4.5:1)");
  EXPECT_EQ(mUI->LightName4()->text(), "Graphics and UI (3:1)");
  // No field is targeted until a choose button is clicked; opening the view does not pick one.
  EXPECT_EQ(mUI->Target(), nullptr);
}

// Uses a bare TEST and creates the view itself, so nothing has opened it. An update must then
// leave the labels as built, and the list of result rows is still empty.
TEST(ContrastCheckerBeforeOpening, UpdatesChangeNothing) {
  ContrastCheckerTool tool;
  std::unique_ptr<ToolView> view(tool.CreateView());
  auto* ui = dynamic_cast<ContrastCheckerUI*>(view.get());
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->LightResults().isEmpty());
  // Black on the default background would rate far above zero, so a ratio text still reading 0.00
  // shows that neither the edit nor the direct Update call did any rating.
  ui->LightFore()->setText("#000000");
  ui->Update(true);
  EXPECT_EQ(ui->LightRatio()->text(), "0.00 : 1");
  EXPECT_EQ(ui->DarkRating()->text(), "");
  EXPECT_EQ(ui->StatusLabel()->text(), "");
  // The tool gives no score even to a well-formed hex colour.
  EXPECT_EQ(tool.Detect("#336699"), 0);
}

// Ratios compared unrounded: a two-decimal text may read as the threshold
// while the rows fail.
TEST_F(ContrastCheckerUITest, RowsAndRatingFollowTheUnroundedRatio) {
  // The marks run in row order against the limits 4.5, 7, 3, 4.5 and 3. For example 4.496 fails
  // the first, second and fourth rows and passes the two that ask for 3, although its text reads
  // 4.50.
  const struct {
    const char* text;
    const char* ratio;
    QStringList marks;
    const char* rating;
  } cases[] = {
      {"#007FB1", "4.50 : 1", {"Fail", "Fail", "Pass", "Fail", "Pass"}, "Only suitable for large text and graphics."},
      {"#00AD22", "3.00 : 1", kAllFail, "Too low for text."},
      {"#767676", "4.54 : 1", {"Pass", "Fail", "Pass", "Pass", "Pass"}, "Good. Passes AA for all text."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Type(mUI->LightFore(), QString::fromLatin1(c.text));
    EXPECT_EQ(mUI->LightRatio()->text(), c.ratio);
    EXPECT_EQ(Marks(false), c.marks);
    EXPECT_EQ(mUI->LightRating()->text(), c.rating);
    EXPECT_EQ(mUI->DarkRatio()->text(), "7.08 : 1");  // the other pair is left alone
  }
  // The status line drops the surrounding spaces but does not rewrite the colour: it says abc, not
  // #AABBCC, while the sample card is filled with the expanded value 170, 187, 204.
  Type(mUI->DarkBack(), " abc ");
  EXPECT_EQ(Status(), "Light #767676 on #FFFFFF.   Dark #9F9F9F on abc.");
  EXPECT_EQ(mUI->DarkRect()->Fill().Current(), QColor(170, 187, 204));
}

TEST_F(ContrastCheckerUITest, UnreadableColoursReportAndKeepThePairsLastRating) {
  Type(mUI->DarkFore(), "#12");
  EXPECT_EQ(Status(), "Enter colors as hex, like #336699.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  // The ratio still belongs to the last readable pair, #9F9F9F on #121212.
  EXPECT_EQ(mUI->DarkRatio()->text(), "7.08 : 1");
  // Fixing does nothing while the pair is unreadable.
  ViewTesting::Click(mUI->DarkFixButton());
  EXPECT_EQ(mUI->DarkFore()->text(), "#12");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  // A good update of the other pair names the unreadable text as typed.
  Type(mUI->LightBack(), "#FFF");
  // The message covers both pairs, but only the updated one has to be readable. That is why the
  // error is gone even though the dark text field still holds #12.
  EXPECT_EQ(Status(), "Light #595959 on #FFF.   Dark #12 on #121212.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
}

TEST_F(ContrastCheckerUITest, SwapExchangesTheTextsAndShowsTheMiddleStateOnFailure) {
  // Swapping cannot change the ratio, since contrast does not depend on which colour is the text;
  // only the sample's colours trade places.
  ViewTesting::Click(mUI->LightSwapButton());
  EXPECT_EQ(mUI->LightFore()->text(), "#FFFFFF");
  EXPECT_EQ(mUI->LightBack()->text(), "#595959");
  EXPECT_EQ(mUI->LightRatio()->text(), "7.00 : 1");
  EXPECT_EQ(TextColour(mUI->LightLarge()), QColor(255, 255, 255));
  EXPECT_EQ(mUI->LightRect()->Fill().Current(), QColor(89, 89, 89));
  ViewTesting::Click(mUI->LightSwapButton());
  EXPECT_EQ(mUI->LightFore()->text(), "#595959");
  EXPECT_EQ(mUI->LightBack()->text(), "#FFFFFF");

  // The text field is written first and updates the pair while the background is still #FFFFFF.
  // White on white gives 1.00 and fails every row. Then nope arrives in the background, reports
  // the error and leaves that middle rating on show. Writing the fields in the other order would
  // leave a different result.
  Type(mUI->LightFore(), "nope");
  ViewTesting::Click(mUI->LightSwapButton());
  EXPECT_EQ(mUI->LightFore()->text(), "#FFFFFF");
  EXPECT_EQ(mUI->LightBack()->text(), "nope");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  EXPECT_EQ(mUI->LightRatio()->text(), "1.00 : 1");
  EXPECT_EQ(Marks(false), kAllFail);
  EXPECT_EQ(mUI->LightRating()->text(), "Too low for text.");
}

TEST_F(ContrastCheckerUITest, FixTextColorWritesTheSearchResult) {
  Type(mUI->LightFore(), "#1E90FF");
  ViewTesting::Click(mUI->LightFixButton());
  EXPECT_EQ(mUI->LightFore()->text(), "#1877D3");
  EXPECT_EQ(mUI->LightRatio()->text(), "4.55 : 1");
  // The second click finds a colour that passes at 4.55, so it only reports this, and not as an
  // error.
  ViewTesting::Click(mUI->LightFixButton());
  EXPECT_EQ(Status(), "That text color already passes AA.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));

  // Text equal to its background starts at ratio 1. The background is dark, so the search goes
  // toward white: 18 + 237 * 0.46 = 127.02, cut to 127, which is 7F.
  Type(mUI->DarkFore(), "#121212");
  ViewTesting::Click(mUI->DarkFixButton());
  EXPECT_EQ(mUI->DarkFore()->text(), "#7F7F7F");  // toward white, step 46
}

// Cancel puts back the text the target field had when the panel opened.
TEST_F(ContrastCheckerUITest, CancelInTheColourPanelPutsBackTheField) {
  ColorPanel* panel = mUI->SystemColorPicker();
  // A short form is used on purpose: cancelling must bring back #123 as typed, not the same colour
  // written out as #112233.
  Type(mUI->DarkBack(), "#123");
  const QString ratio = mUI->DarkRatio()->text();
  ViewTesting::Click(mUI->DarkBackButton());
  ASSERT_TRUE(panel->IsOpen());
  // The panel writes to the field at once, before it is accepted, so cancelling has something to
  // undo.
  panel->Dialog()->setCurrentColor(QColor(250, 250, 250));
  ASSERT_EQ(mUI->DarkBack()->text(), "#FAFAFA");
  panel->Dialog()->reject();
  EXPECT_EQ(mUI->DarkBack()->text(), "#123");
  EXPECT_EQ(mUI->DarkRatio()->text(), ratio);
  EXPECT_EQ(mUI->LightFore()->text(), "#595959");
}

// The bold captions "Light mode" and "Dark mode" measure differently; the
// two rows still line up control for control.
TEST_F(ContrastCheckerUITest, TheLightAndDarkRowsLineUp) {
  // Equal caption widths are what let the controls after them start at the same x in both rows.
  EXPECT_EQ(mUI->LightName()->width(), mUI->DarkName()->width());
  const std::pair<QWidget*, QWidget*> pairs[] = {{mUI->LightTextLabel(), mUI->DarkTextLabel()},
                                                 {mUI->LightFore(), mUI->DarkFore()},
                                                 {mUI->LightForeButton(), mUI->DarkForeButton()},
                                                 {mUI->LightBackLabel(), mUI->DarkBackLabel()},
                                                 {mUI->LightBack(), mUI->DarkBack()},
                                                 {mUI->LightBackButton(), mUI->DarkBackButton()},
                                                 {mUI->LightSwapButton(), mUI->DarkSwapButton()},
                                                 {mUI->LightFixButton(), mUI->DarkFixButton()}};
  for (const auto& [light, dark] : pairs) {
    EXPECT_EQ(light->x(), dark->x()) << light->objectName().toStdString();
    EXPECT_EQ(light->width(), dark->width()) << light->objectName().toStdString();
    EXPECT_EQ(dark->y() - light->y(), 34) << light->objectName().toStdString();
  }
}

TEST_F(ContrastCheckerUITest, ChooseTargetsAFieldUntilAnotherChooseAndReceivedTextGoesToLightText) {
  ColorPanel* panel = mUI->SystemColorPicker();
  // An unreadable field gives the panel no colour to start from, so it opens on black; a readable
  // one, as with the light text below, opens on its own colour.
  Type(mUI->DarkBack(), "zz");
  ViewTesting::Click(mUI->DarkBackButton());
  ASSERT_TRUE(panel->IsOpen());
  EXPECT_EQ(mUI->Target(), mUI->DarkBack());
  EXPECT_EQ(panel->Dialog()->currentColor(), QColor(0, 0, 0));
  EXPECT_EQ(panel->Dialog()->windowTitle(), "Choose the background color:");
  panel->Dialog()->setCurrentColor(QColor(1, 2, 3));
  EXPECT_EQ(mUI->DarkBack()->text(), "#010203");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  panel->Dialog()->close();
  // Still the dark background after the panel has closed.
  panel->Dialog()->setCurrentColor(QColor(4, 5, 6));
  // Closing the panel leaves the target set, so a later colour change still reaches the dark
  // background.
  EXPECT_EQ(mUI->DarkBack()->text(), "#040506");

  ViewTesting::Click(mUI->LightForeButton());
  EXPECT_EQ(panel->Dialog()->currentColor(), QColor(89, 89, 89));
  EXPECT_EQ(panel->Dialog()->windowTitle(), "Choose the text color:");
  panel->Dialog()->setCurrentColor(QColor(0, 0, 0));
  EXPECT_EQ(mUI->LightFore()->text(), "#000000");
  EXPECT_EQ(mUI->LightRatio()->text(), "21.00 : 1");

  // Received text is trimmed but otherwise kept as it came, so the field shows #1aF while the
  // sample uses the expanded 17, 170, 255. Both backgrounds stay as they were.
  mUI->ReceiveText("  #1aF\n");
  EXPECT_EQ(mUI->LightFore()->text(), "#1aF");
  EXPECT_EQ(TextColour(mUI->LightSmall()), QColor(17, 170, 255));
  EXPECT_EQ(mUI->LightBack()->text(), "#FFFFFF");
  EXPECT_EQ(mUI->DarkBack()->text(), "#040506");
}

TEST_F(ContrastCheckerUITest, LayoutFollowsTheWidthAndTheCardTheAppearance) {
  mUI->resize(844, 876);
  // Laid out explicitly after the resize, so the geometry below is that of the new width.
  mView->ArrangeControls();
  EXPECT_EQ(mUI->Card1()->geometry(), QRect(4, 4, 836, 76));
  EXPECT_EQ(mUI->NoteLabel()->geometry(), QRect(12, 456, 820, 20));
  EXPECT_EQ(mUI->StatusLabel()->geometry(), QRect(12, 814, 820, 20));
  // The two columns share the width: (844 - 36) / 2 each, 12 apart.
  EXPECT_EQ(mUI->LightRect()->geometry(), QRect(12, 92, 404, 140));
  EXPECT_EQ(mUI->DarkRect()->geometry(), QRect(428, 92, 404, 140));
  EXPECT_EQ(mUI->DarkRes4()->geometry(), QRect(718, 420, 100, 20));
  // Designed at (534, 46); the captions to its left push it aside by the
  // few pixels their text needs in the machine's font, never off its row
  // nor out of the card at the window's narrowest.
  const QPoint fix = mUI->DarkFixButton()->mapTo(mUI, QPoint());
  EXPECT_EQ(fix.y(), 46);
  EXPECT_GE(fix.x(), 534);
  EXPECT_LE(fix.x(), 570);

  Appearance::SetDarkForTesting(true);
  EXPECT_EQ(mUI->Card1()->Fill().Current(), QColor(47, 47, 50));
  EXPECT_EQ(mUI->Card1()->Border().Current(), QColor(71, 71, 76));
  // The sample's border stays black in dark mode, unlike the border of the surrounding card.
  EXPECT_EQ(mUI->LightRect()->Border().Current(), QColor(0, 0, 0));
  // Labels on the window stay readable on the dark fill.
  EXPECT_NE(TextColour(mUI->LightRating()), QColor(0, 0, 0));
  // The override is static and would outlast this view, so it is dropped before the next test. The
  // checks above are all EXPECT, which never leave the test early, so this line is reached even
  // when one of them fails.
  Appearance::SetDarkForTesting(std::nullopt);
}

}  // namespace
