/*
 * Declares the view that shows a picture as text. The controls hold the settings and the view
 * holds the current picture with its name and size; the private slots change one or the other and
 * finish in Render, which reads both. Opening, Arrange, FileError and the two event overrides are
 * the points where the surrounding program and Qt call in.
 */
#pragma once

#include "app/views/ToolView.h"

#include <QImage>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class RoundedCard;

// The ASCII Art view: a picture from a file, a drop, the clipboard or the
// built-in sample, rendered as characters whenever a control changes. The
// output's font size follows the area's width so the lines fit.
class AsciiArtUI : public ToolView {
  Q_OBJECT
 public:
  explicit AsciiArtUI(QWidget* parent = nullptr);

  // The accessors hand out the view's own controls; a change made through them fires the same
  // signals as one made by the user.
  RoundedCard* Card1() const { return mCard1; }
  QPushButton* OpenButton() const { return mOpenButton; }
  QPushButton* PasteButton() const { return mPasteButton; }
  QPushButton* SampleButton() const { return mSampleButton; }
  QLabel* WidthLabel() const { return mWidthLabel; }
  QSlider* WidthSlider() const { return mWidthSlider; }
  QLabel* WidthValue() const { return mWidthValue; }
  QLabel* CharsLabel() const { return mCharsLabel; }
  QComboBox* CharsMenu() const { return mCharsMenu; }
  QCheckBox* InvertCheck() const { return mInvertCheck; }
  QLabel* ContrastLabel() const { return mContrastLabel; }
  QSlider* ContrastSlider() const { return mContrastSlider; }
  QPlainTextEdit* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QPushButton* SaveButton() const { return mSaveButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  // May be smaller than the source, as a large JPEG is decoded reduced.
  const QImage& Picture() const { return mPicture; }
  // The file name without its folder, or "clipboard image" or "sample".
  const QString& SourceName() const { return mName; }

 protected:
  void Opening() override;
  void Arrange() override;
  void FileError(const QString& message) override;
  void resizeEvent(QResizeEvent* event) override;
  // Watches the output area's viewport for dropped files.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();

  void OpenButton_Pressed();
  void PasteButton_Pressed();
  void SampleButton_Pressed();
  void WidthSlider_ValueChanged();
  void CharsMenu_SelectionChanged();
  void InvertCheck_ValueChanged();
  void ContrastSlider_ValueChanged();
  void CopyButton_Pressed();
  void SaveButton_Pressed();
  // Shares LoadImageFile with the Open button, so both routes give the same checks and messages.
  void HandleFileDrop(const QString& path);
  void LoadImageFile(const QString& path);

  void Render();
  // Changes the font size only; Render and every resize call it.
  void FitFont();

  // Opens the status line after each rendering.
  QString mName;
  QImage mPicture;
  // The source's own size; a large file's mPicture is a reduction of it.
  QSize mPictureSize;

  // The pointers are null until BuildForm, called from the constructor, sets them.
  RoundedCard* mCard1 = nullptr;
  QPushButton* mOpenButton = nullptr;
  QPushButton* mPasteButton = nullptr;
  QPushButton* mSampleButton = nullptr;
  QLabel* mWidthLabel = nullptr;
  QSlider* mWidthSlider = nullptr;
  QLabel* mWidthValue = nullptr;
  QLabel* mCharsLabel = nullptr;
  QComboBox* mCharsMenu = nullptr;
  QCheckBox* mInvertCheck = nullptr;
  QLabel* mContrastLabel = nullptr;
  QSlider* mContrastSlider = nullptr;
  QPlainTextEdit* mOutputArea = nullptr;
  QPushButton* mCopyButton = nullptr;
  QPushButton* mSaveButton = nullptr;
  QLabel* mStatusLabel = nullptr;
};
