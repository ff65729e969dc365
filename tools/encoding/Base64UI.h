#pragma once

#include "app/views/ToolView.h"

#include <QByteArray>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;

// The Base64 view: input above, output below, converted on every change.
class Base64UI : public ToolView {
  Q_OBJECT
 public:
  Base64UI();

  RoundedCard* Card1;
  QPushButton* PasteButton;
  QPushButton* ClearButton;
  SegmentedButton* ModeMenu;
  QCheckBox* UrlSafeCheck;
  QPushButton* SampleButton;
  QLabel* InputLabel;
  QPlainTextEdit* InputArea;
  QLabel* OutputLabel;
  QPlainTextEdit* OutputArea;
  QPushButton* CopyButton;
  QPushButton* SwapButton;
  QLabel* StatusLabel;

  void PasteButton_Pressed();
  void ClearButton_Pressed();
  void ModeMenu_Pressed(int segment);
  void UrlSafeCheck_ValueChanged();
  void SampleButton_Pressed();
  void InputArea_TextChanged();
  void CopyButton_Pressed();
  void SwapButton_Pressed();

 protected:
  void Opening() override;
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void Convert();
  void EncodeText(const QString& text);
  void DecodeText(const QString& text);
  void SetStatus(const QString& text, bool isError);
  // Replaces the input and converts once; `bytes`, when given, are what
  // the text stands for (see mSwappedBytes).
  void SetInput(const QString& text, const QByteArray* bytes = nullptr);
  void SetOutput(const QString& text);

  // The bytes of the last successful decode. Decoded bytes that are not
  // UTF-8 show with U+FFFD; when Swap moves such an output into the input,
  // encoding uses these bytes for as long as the input holds that text, so
  // a round trip gives back the original Base64.
  QByteArray mDecodedBytes;
  QByteArray mSwappedBytes;
  QString mSwappedText;
};
