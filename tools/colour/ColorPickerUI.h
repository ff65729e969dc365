#pragma once

#include "app/views/ToolView.h"

#include <QList>
#include <QString>

class Canvas;
class ColorPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class RoundedCard;

// The Color Picker view: a swatch, four notation rows with Copy buttons and
// three channel sliders with value fields, all kept in step with one colour
// through SetColor. The status line shows the colour's contrast with white
// and black text; the swatch and "Pick…" open the colour panel.
class ColorPickerUI : public ToolView {
  Q_OBJECT
 public:
  explicit ColorPickerUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QLabel* HexLabel() const { return mHexLabel; }
  QLineEdit* HexField() const { return mHexField; }
  QPushButton* CopyHexButton() const { return mCopyHexButton; }
  QLabel* RgbLabel() const { return mRgbLabel; }
  QLineEdit* RgbField() const { return mRgbField; }
  QPushButton* CopyRgbButton() const { return mCopyRgbButton; }
  QLabel* HslLabel() const { return mHslLabel; }
  QLineEdit* HslField() const { return mHslField; }
  QPushButton* CopyHslButton() const { return mCopyHslButton; }
  QLabel* HsvLabel() const { return mHsvLabel; }
  QLineEdit* HsvField() const { return mHsvField; }
  QPushButton* CopyHsvButton() const { return mCopyHsvButton; }
  RoundedCard* Card2() const { return mCard2; }
  QLabel* RedLabel() const { return mRedLabel; }
  QSlider* RedSlider() const { return mRedSlider; }
  QLineEdit* RedValue() const { return mRedValue; }
  QLabel* GreenLabel() const { return mGreenLabel; }
  QSlider* GreenSlider() const { return mGreenSlider; }
  QLineEdit* GreenValue() const { return mGreenValue; }
  QLabel* BlueLabel() const { return mBlueLabel; }
  QSlider* BlueSlider() const { return mBlueSlider; }
  QLineEdit* BlueValue() const { return mBlueValue; }
  RoundedCard* Swatch() const { return mSwatch; }
  QLabel* SwatchLabel() const { return mSwatchLabel; }
  Canvas* SwatchClick() const { return mSwatchClick; }
  QPushButton* PickButton() const { return mPickButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }
  ColorPanel* SystemColorPicker() const { return mSystemColorPicker; }

  // Stores the colour and writes it into every control but the notation
  // field named by `source` ("hex", "rgb", "hsl", "hsv"; empty for none).
  void SetColor(qint64 r, qint64 g, qint64 b, const QString& source);

 protected:
  void Opening() override;
  void TextReceived(const QString& text) override;

 private:
  void CreateControls();

  void Changed(const QString& source);
  void SliderMoved();
  void ValueTyped();
  void OpenPanel();
  void PanelCancelled();
  void ShowPickerStatus(const QString& text, bool isError);
  QList<QLineEdit*> TextFields() const;
  void Copy(QLineEdit* field);

  void HexField_TextChanged();
  void CopyHexButton_Pressed();
  void RgbField_TextChanged();
  void CopyRgbButton_Pressed();
  void HslField_TextChanged();
  void CopyHslButton_Pressed();
  void HsvField_TextChanged();
  void CopyHsvButton_Pressed();
  void RedSlider_ValueChanged();
  void RedValue_TextChanged();
  void GreenSlider_ValueChanged();
  void GreenValue_TextChanged();
  void BlueSlider_ValueChanged();
  void BlueValue_TextChanged();
  void SwatchClick_Opening();
  bool SwatchClick_MouseDown(QPoint point);
  void PickButton_Pressed();
  void SystemColorPicker_ColorSelected(const QColor& color);

  qint64 mRed = 0;
  qint64 mGreen = 0;
  qint64 mBlue = 0;
  // True only while SetColor writes the controls, whose change events then
  // do nothing.
  bool mUpdating = false;

  // The status line's text and kind, as last shown.
  QString mStatus;
  bool mStatusIsError = false;
  // What the view showed when the colour panel last opened: Cancel puts it
  // back exactly, the text typed into each field included.
  struct AtOpen {
    qint64 red = 0, green = 0, blue = 0;
    QStringList texts;
    QString status;
    bool statusIsError = false;
  };
  AtOpen mAtOpen;

  RoundedCard* mCard1 = nullptr;
  QLabel* mHexLabel = nullptr;
  QLineEdit* mHexField = nullptr;
  QPushButton* mCopyHexButton = nullptr;
  QLabel* mRgbLabel = nullptr;
  QLineEdit* mRgbField = nullptr;
  QPushButton* mCopyRgbButton = nullptr;
  QLabel* mHslLabel = nullptr;
  QLineEdit* mHslField = nullptr;
  QPushButton* mCopyHslButton = nullptr;
  QLabel* mHsvLabel = nullptr;
  QLineEdit* mHsvField = nullptr;
  QPushButton* mCopyHsvButton = nullptr;
  RoundedCard* mCard2 = nullptr;
  QLabel* mRedLabel = nullptr;
  QSlider* mRedSlider = nullptr;
  QLineEdit* mRedValue = nullptr;
  QLabel* mGreenLabel = nullptr;
  QSlider* mGreenSlider = nullptr;
  QLineEdit* mGreenValue = nullptr;
  QLabel* mBlueLabel = nullptr;
  QSlider* mBlueSlider = nullptr;
  QLineEdit* mBlueValue = nullptr;
  RoundedCard* mSwatch = nullptr;
  QLabel* mSwatchLabel = nullptr;
  Canvas* mSwatchClick = nullptr;
  QPushButton* mPickButton = nullptr;
  QLabel* mStatusLabel = nullptr;
  ColorPanel* mSystemColorPicker = nullptr;
};
