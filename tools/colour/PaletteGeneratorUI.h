#pragma once

#include "app/views/ToolView.h"
#include "tools/colour/HexColor.h"

#include <QList>

class Canvas;
class ColorPanel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;

// The Color Palette Generator view: a base colour field and a scheme menu,
// the palette as clickable swatches (a click copies the swatch's hex value)
// and as CSS variables. Every change of the base or the scheme regenerates.
class PaletteGeneratorUI : public ToolView {
  Q_OBJECT
 public:
  explicit PaletteGeneratorUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QLabel* BaseLabel() const { return mBaseLabel; }
  QLineEdit* BaseField() const { return mBaseField; }
  QPushButton* ChooseButton() const { return mChooseButton; }
  QLabel* SchemeLabel() const { return mSchemeLabel; }
  QComboBox* SchemeMenu() const { return mSchemeMenu; }
  Canvas* PaletteCanvas() const { return mPaletteCanvas; }
  QLabel* CssLabel() const { return mCssLabel; }
  QPlainTextEdit* CssArea() const { return mCssArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }
  ColorPanel* SystemColorPicker() const { return mSystemColorPicker; }

  // The palette the swatches show, left to right.
  const QList<Rgb>& Colors() const { return mColors; }

  // Reads the base and the scheme and shows the palette, or says why not.
  void Generate();
  // Draws the swatches for a canvas of `size`.
  void PaintSwatches(QPainter& painter, QSize size) const;

 protected:
  void Opening() override;
  void TextReceived(const QString& text) override;

 private:
  void CreateControls();
  void BaseField_TextChanged();
  void ChooseButton_Pressed();
  void SchemeMenu_SelectionChanged();
  void PaletteCanvas_Paint(QPainter& painter);
  bool PaletteCanvas_MouseDown(QPoint point);
  void CopyButton_Pressed();
  void SystemColorPicker_ColorSelected(const QColor& color);

  QList<Rgb> mColors;
  // False until the opening has filled the scheme menu.
  bool mReady = false;

  RoundedCard* mCard1 = nullptr;
  QLabel* mBaseLabel = nullptr;
  QLineEdit* mBaseField = nullptr;
  QPushButton* mChooseButton = nullptr;
  QLabel* mSchemeLabel = nullptr;
  QComboBox* mSchemeMenu = nullptr;
  Canvas* mPaletteCanvas = nullptr;
  QLabel* mCssLabel = nullptr;
  QPlainTextEdit* mCssArea = nullptr;
  QPushButton* mCopyButton = nullptr;
  QLabel* mStatusLabel = nullptr;
  ColorPanel* mSystemColorPicker = nullptr;
  // The base field's text when the colour panel opened, for Cancel.
  QString mBaseAtOpen;
};
