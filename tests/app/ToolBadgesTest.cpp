#include "app/ToolBadges.h"

#include "app/ToolBase.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

namespace {

class BadgeTool : public ToolBase {
 public:
  BadgeTool(const QString& name, const QString& category, const QString& iconText)
      : ToolBase(name, category, QString(), QString(), iconText) {}
};

const QColor kWhite(255, 255, 255);

QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kWhite);
  return image;
}

// On black, so that only the badge's text is light.
QImage PaintBadge(int size, BadgeTool& tool, const QColor& background = Qt::black) {
  QImage image(size + 20, size + 20, QImage::Format_RGB32);
  image.fill(background);
  QPainter g(&image);
  ToolBadges::Draw(g, 10, 10, size, tool);
  return image;
}

// Bounding box of the pixels that match `pick` inside `area`.
template <typename Pick>
QRect InkBox(const QImage& image, const QRect& area, Pick pick) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (pick(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

bool IsLight(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }

TEST(ToolBadges, CategoryColors) {
  struct Case {
    const char* category;
    QColor expected;
  };
  const Case cases[] = {
      {"JSON", QColor(10, 132, 255)},
      {"Encoding", QColor(175, 82, 222)},
      {"Converters", QColor(48, 176, 199)},
      {"Design", QColor(255, 55, 95)},
      {"Security", QColor(52, 199, 89)},
      {"Text", QColor(88, 86, 214)},
      {"Generators", QColor(255, 149, 0)},
      {"Time", QColor(50, 173, 230)},
      {"System", QColor(120, 120, 128)},
      {"Fun Stuff", QColor(255, 204, 0)},
      // Names match without regard to case.
      {"json", QColor(10, 132, 255)},
      {"FUN STUFF", QColor(255, 204, 0)},
      // Two categories of the program have no colour of their own.
      {"Network", QColor(142, 142, 147)},
      {"Database", QColor(142, 142, 147)},
      {"Texts", QColor(142, 142, 147)},
      {"", QColor(142, 142, 147)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToolBadges::CategoryColor(QString::fromUtf8(c.category)), c.expected) << c.category;
  }
}

TEST(ToolBadges, BadgeIsARoundedSquareInTheCategoryColour) {
  BadgeTool tool("Base64", "Encoding", "64");
  const QImage image = PaintBadge(22, tool, kWhite);
  const QColor purple(175, 82, 222);
  // Inside the square, away from the text, along its edges.
  EXPECT_EQ(image.pixelColor(11, 21), purple);
  EXPECT_EQ(image.pixelColor(30, 11), purple);
  EXPECT_EQ(image.pixelColor(21, 30), purple);
  // Outside the square nothing is drawn, and the corners are rounded off.
  EXPECT_EQ(image.pixelColor(9, 21), kWhite);
  EXPECT_EQ(image.pixelColor(32, 21), kWhite);
  EXPECT_NE(image.pixelColor(10, 10), purple);
  EXPECT_NE(image.pixelColor(31, 31), purple);
}

TEST(ToolBadges, BadgeTextIsWhiteAndCentredInTheSquare) {
  for (const char* icon : {"64", "SQL", "{ }", "?"}) {
    BadgeTool tool("Tool", "JSON", icon);
    const QImage image = PaintBadge(36, tool);
    const QRect badge(10, 10, 36, 36);
    const QRect ink = InkBox(image, QRect(0, 0, 56, 56), IsLight);
    ASSERT_FALSE(ink.isEmpty()) << icon;
    EXPECT_TRUE(badge.adjusted(1, 1, -1, -1).contains(ink)) << icon;
    const int leftGap = ink.left() - badge.left();
    const int rightGap = badge.right() - ink.right();
    EXPECT_LE(std::abs(leftGap - rightGap), 3) << icon;
    // The ink sits around the middle row of the square.
    EXPECT_LT(ink.top(), 28) << icon;
    EXPECT_GT(ink.bottom(), 28) << icon;
  }
}

TEST(ToolBadges, ThreeCharacterTextIsSetSmaller) {
  // Same letters, so the height of the ink follows the font size alone:
  // 0.34 of the badge for three characters or more, 0.44 below that.
  const auto inkHeight = [](const char* icon) {
    BadgeTool tool("Tool", "JSON", icon);
    const QImage image = PaintBadge(100, tool);
    return InkBox(image, QRect(0, 0, 120, 120), IsLight).height();
  };
  const double two = inkHeight("HH");
  const double three = inkHeight("HHH");
  const double four = inkHeight("HHHH");
  EXPECT_NEAR(three / two, 0.34 / 0.44, 0.06);
  EXPECT_EQ(three, four);
}

TEST(ToolBadges, EmptyIconTextShowsTheFirstLetterOfTheName) {
  BadgeTool withoutIcon("Base64", "Encoding", "");
  BadgeTool withLetter("Other", "Encoding", "B");
  EXPECT_EQ(PaintBadge(22, withoutIcon), PaintBadge(22, withLetter));
}

TEST(ToolBadges, HeartFilledOrOutlinedAndCentred) {
  const QColor red(255, 69, 58);
  const auto isRed = [](const QColor& c) { return c.red() > 200 && c.green() < 150 && c.blue() < 150; };
  for (const bool filled : {true, false}) {
    QImage image = Blank(48, 48);
    {
      QPainter g(&image);
      ToolBadges::DrawHeart(g, 10, 10, 28, filled, red);
    }
    const QRect square(10, 10, 28, 28);
    const QRect ink = InkBox(image, QRect(0, 0, 48, 48), isRed);
    ASSERT_FALSE(ink.isEmpty()) << filled;
    EXPECT_TRUE(square.contains(ink)) << filled;
    EXPECT_LE(std::abs((ink.left() - square.left()) - (square.right() - ink.right())), 3) << filled;
    // A filled heart is solid in its middle; an outline is hollow there.
    const QColor middle = image.pixelColor(ink.center());
    if (filled) {
      EXPECT_EQ(middle, red);
    } else {
      EXPECT_EQ(middle, kWhite);
    }
  }
}

}  // namespace
