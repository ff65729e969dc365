#include "app/AppStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <functional>
#include <memory>

namespace {

// What `draw` paints with `style` on a transparent picture of `size` at
// `ratio` device pixels a pixel.
QImage Picture(QSize size, qreal ratio, const std::function<void(QPainter&)>& draw) {
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  draw(painter);
  return image;
}

struct Styles {
  std::unique_ptr<QStyle> base;
  std::unique_ptr<AppStyle> wrapped;
};

Styles Make(const QString& name) {
  Styles styles{std::unique_ptr<QStyle>(QStyleFactory::create(name)),
                std::make_unique<AppStyle>(QStyleFactory::create(name))};
  return styles;
}

// The styles Qt itself carries, one of which every desktop's style is, or
// draws like.
const char* const kStyleNames[] = {"Fusion", "Windows"};

// Header sections of every width, place and state draw as the style draws
// them, at one to two device pixels a pixel: the wide ones come from a
// narrow one with its middle stretched.
TEST(AppStyleTest, HeaderSectionsAreDrawnAsTheStyleDrawsThem) {
  const int widths[] = {20, 64, 65, 300, 1000};
  const QStyleOptionHeader::SectionPosition positions[] = {QStyleOptionHeader::Beginning, QStyleOptionHeader::Middle,
                                                           QStyleOptionHeader::End, QStyleOptionHeader::OnlyOneSection};
  const QStyle::State states[] = {QStyle::State_Enabled | QStyle::State_Raised,
                                  QStyle::State_Enabled | QStyle::State_Sunken,
                                  QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::State_None};
  for (const char* name : kStyleNames) {
    Styles styles = Make(name);
    ASSERT_TRUE(styles.base) << name;
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0})
      for (const int width : widths)
        for (const auto position : positions)
          for (const QStyle::State state : states) {
            QStyleOptionHeaderV2 option;
            option.rect = QRect(0, 0, width, 24);
            option.palette = QApplication::palette();
            option.orientation = Qt::Horizontal;
            option.position = position;
            option.state = state;
            const auto with = [&](const QStyle& style) {
              return Picture(option.rect.size(), ratio, [&](QPainter& painter) {
                style.drawControl(QStyle::CE_HeaderSection, &option, &painter, nullptr);
              });
            };
            EXPECT_EQ(with(*styles.wrapped), with(*styles.base))
                << name << " at " << ratio << ", " << width << " wide, place " << position << ", state "
                << state.toInt();
          }
  }
}

// A section placed away from the picture's corner, and a whole header
// (section and caption), land where the style puts them.
TEST(AppStyleTest, AWideSectionStaysWhereItIsPlaced) {
  for (const char* name : kStyleNames) {
    Styles styles = Make(name);
    QStyleOptionHeaderV2 option;
    option.rect = QRect(37, 11, 410, 23);
    option.palette = QApplication::palette();
    option.orientation = Qt::Horizontal;
    option.position = QStyleOptionHeader::Middle;
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    option.text = QStringLiteral("Heading");
    option.fontMetrics = QFontMetrics(QApplication::font());
    for (const auto element : {QStyle::CE_HeaderSection, QStyle::CE_Header}) {
      const auto with = [&](const QStyle& style) {
        return Picture(QSize(480, 40), 1, [&](QPainter& painter) {
          painter.setFont(QApplication::font());
          style.drawControl(element, &option, &painter, nullptr);
        });
      };
      EXPECT_EQ(with(*styles.wrapped), with(*styles.base)) << name << ", element " << element;
    }
  }
}

}  // namespace
