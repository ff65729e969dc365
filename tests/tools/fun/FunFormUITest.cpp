// The strips of buttons on the fun tools' cards, at their designed places.
#include "tools/fun/AsciiArtUI.h"
#include "tools/fun/FractalUI.h"
#include "tools/fun/GameOfLifeUI.h"

#include "app/widgets/AnchorLayout.h"
#include "app/widgets/RoundedCard.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <vector>

namespace {

struct Placed {
  QPushButton* button;
  QRect designed;  // in the view's coordinates
  const char* caption;
};

// The places are read from the card's AnchorLayout, not from the buttons' live geometry, so no
// view has to be shown first. The cast is unchecked: a card handed in here must have an
// AnchorLayout. "Start", designed at (12, 12) in the view, must come out of DesignRect() at (8,
// 8).
void ExpectPlaces(QWidget* card, const std::vector<Placed>& strip) {
  const auto* cardLayout = static_cast<const AnchorLayout*>(card->layout());
  for (const Placed& p : strip) {
    // DesignRect() is asked of the card's own layout, so the button must be a child of that card.
    // A failed ASSERT leaves only this helper; the test goes on with the next card.
    ASSERT_EQ(p.button->parentWidget(), card) << p.caption;
    // The card stands at (4, 4) in the view.
    EXPECT_EQ(cardLayout->DesignRect(p.button).translated(4, 4), p.designed) << p.caption;
    EXPECT_EQ(p.button->text(), p.caption);
  }
}

TEST(FunFormUITest, ButtonStripsStandWhereDesigned) {
  GameOfLifeUI life;
  ExpectPlaces(life.Card1(), {{life.StartButton(), {12, 12, 70, 20}, "Start"},
                              {life.StepButton(), {90, 12, 60, 20}, "Step"},
                              {life.ClearButton(), {158, 12, 60, 20}, "Clear"},
                              {life.RandomButton(), {226, 12, 70, 20}, "Random"}});
  AsciiArtUI ascii;
  ExpectPlaces(ascii.Card1(), {{ascii.OpenButton(), {12, 12, 110, 20}, "Open Image..."},
                               {ascii.PasteButton(), {130, 12, 100, 20}, "Paste Image"},
                               {ascii.SampleButton(), {238, 12, 70, 20}, "Sample"}});
  // Here the buttons stand 6 apart (336 + 72 = 408, next at 414); on the two cards above the gap
  // is 8.
  FractalUI fractal;
  ExpectPlaces(fractal.Card1(), {{fractal.ZoomInButton(), {336, 45, 72, 20}, "Zoom In"},
                                 {fractal.ZoomOutButton(), {414, 45, 76, 20}, "Zoom Out"},
                                 {fractal.ResetButton(), {496, 45, 60, 20}, "Reset"},
                                 {fractal.SaveButton(), {562, 45, 100, 20}, "Save PNG..."}});
}

}  // namespace
