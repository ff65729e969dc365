#include "app/widgets/DeferredIcon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include <memory>

namespace {

QImage Picture(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }

// A red 16-pixel square, and how many times it was made.
QIcon Square(int* made) {
  return DeferredIcon::Make([made] {
    ++*made;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
  });
}

TEST(DeferredIconTest, MadeOnceAtTheFirstQuestionAndAnsweredAsMade) {
  int made = 0;
  const QIcon icon = Square(&made);
  QIcon copy = icon;
  QToolButton button;
  button.setIcon(copy);
  EXPECT_EQ(made, 0) << "made before anything looked at it";

  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
  EXPECT_EQ(icon.actualSize(QSize(32, 32)), QSize(16, 16));
  EXPECT_EQ(Picture(copy).pixelColor(8, 8), QColor(Qt::red));
  EXPECT_EQ(Picture(button.icon()).pixelColor(8, 8), QColor(Qt::red));
  EXPECT_EQ(made, 1) << "the copies share what was made";
}

TEST(DeferredIconTest, AChangedCopyLeavesTheOthersAsMade) {
  int made = 0;
  const QIcon icon = Square(&made);
  QIcon changed = icon;
  QPixmap blue(32, 32);
  blue.fill(Qt::blue);
  changed.addPixmap(blue);

  EXPECT_EQ(changed.availableSizes().size(), 2);
  EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
  EXPECT_EQ(made, 1);
}

// The application's style makes a menu bar's overflow icon when it is first
// shown, as the desktop's style would have made it.
TEST(DeferredIconTest, AMenuBarsOverflowIconIsTheStylesOwn) {
  QMenuBar bar;
  auto* overflow = bar.findChild<QToolButton*>();
  ASSERT_NE(overflow, nullptr);
  const QIcon made = overflow->icon();
  // The desktop's style alone, as the application would have it without
  // its own.
  const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
  ASSERT_NE(style, nullptr);
  const std::unique_ptr<QStyle> desktop(QStyleFactory::create(style->baseStyle()->name()));
  ASSERT_NE(desktop, nullptr);
  const QIcon own = desktop->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar);
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made.availableSizes(), own.availableSizes());
  EXPECT_EQ(Picture(made), Picture(own));
}

}  // namespace
