#pragma once

#include "app/widgets/ColorPair.h"

#include <QWidget>

// A panel drawn as a rounded rectangle with a fill and a border line that
// follow the appearance. Controls placed on it are its children.
class RoundedCard : public QWidget {
  Q_OBJECT
 public:
  // Fill and border default to the shared panel colours.
  explicit RoundedCard(QWidget* parent = nullptr);

  void SetFill(const ColorPair& fill);
  void SetBorder(const ColorPair& border);
  // Diameter of the corner arcs, in pixels.
  void SetCornerSize(int pixels);

  const ColorPair& Fill() const { return mFill; }
  const ColorPair& Border() const { return mBorder; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorPair mFill;
  ColorPair mBorder;
  static constexpr int mBorderThickness = 1;
  int mCornerSize = 14;
};
