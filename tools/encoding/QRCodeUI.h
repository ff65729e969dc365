#pragma once

#include "app/views/ToolView.h"
#include "tools/encoding/BarcodeCodec.h"

#include <QImage>

class BarcodeScanner;
class QLabel;
class QPainter;
class QPushButton;
class RoundedCard;
class SegmentedButton;

namespace DerizeVizo {
class Editor;
}

// Barcodes: the upper card makes a QR Code or Code 128 picture of the typed
// text, to copy or save as PNG; the lower card reads codes from a picture
// file, the clipboard's picture or the camera. Both texts live in plain
// editors, which lay out only what is in sight.
class QRCodeUI : public ToolView {
  Q_OBJECT

 public:
  explicit QRCodeUI(QWidget* parent = nullptr);
  ~QRCodeUI() override;

  RoundedCard* Card1() const { return mCard1; }
  QLabel* CreateLabel() const { return mCreateLabel; }
  DerizeVizo::Editor* InputArea() const { return mInputArea; }
  QWidget* QRCanvas() const { return mQRCanvas; }
  QLabel* TypeLabel() const { return mTypeLabel; }
  SegmentedButton* TypeMenu() const { return mTypeMenu; }
  QLabel* SizeLabel() const { return mSizeLabel; }
  SegmentedButton* SizeMenu() const { return mSizeMenu; }
  QPushButton* CopyImageButton() const { return mCopyImageButton; }
  QPushButton* SaveButton() const { return mSaveButton; }
  QLabel* CreateStatus() const { return mCreateStatus; }
  RoundedCard* Card2() const { return mCard2; }
  QLabel* ReadLabel() const { return mReadLabel; }
  QPushButton* OpenImageButton() const { return mOpenImageButton; }
  QPushButton* PasteImageButton() const { return mPasteImageButton; }
  QPushButton* ScanButton() const { return mScanButton; }
  DerizeVizo::Editor* ResultArea() const { return mResultArea; }
  QPushButton* CopyResultButton() const { return mCopyResultButton; }
  QLabel* ReadStatus() const { return mReadStatus; }
  BarcodeScanner* Scanner() const { return mScanner; }

  // The preview picture now drawn on the canvas; null while there is none.
  const QImage& Preview() const { return mQR; }

  void InputArea_TextChanged();
  void QRCanvas_Paint(QPainter& g);
  void TypeMenu_Pressed(int index);
  void CopyImageButton_Pressed();
  void SaveButton_Pressed();
  void OpenImageButton_Pressed();
  void PasteImageButton_Pressed();
  void ScanButton_Pressed();
  void CopyResultButton_Pressed();
  void Scanner_ScanCancelled();
  void Scanner_ScanCompleted(const QString& value);
  void Scanner_ScanFailed();

 protected:
  void TextReceived(const QString& text) override;

 private:
  void Opening() override;
  void UpdateQR();
  QImage MakeBarcode(const QString& text, int size, BarcodeCodec::Fit fit) const;
  int ExportSize() const;
  // The picture to copy or save: at the export size, or at the next size
  // offered when the code's modules need more pixels; `size` gets the size
  // made. Throws BarcodeSizeException when no size offered holds the code.
  QImage MakeExport(const QString& text, int& size) const;
  void ReadPicture(const QImage& picture);

  QImage mQR;

  RoundedCard* mCard1;
  QLabel* mCreateLabel;
  DerizeVizo::Editor* mInputArea;
  QWidget* mQRCanvas;
  QLabel* mTypeLabel;
  SegmentedButton* mTypeMenu;
  QLabel* mSizeLabel;
  SegmentedButton* mSizeMenu;
  QPushButton* mCopyImageButton;
  QPushButton* mSaveButton;
  QLabel* mCreateStatus;
  RoundedCard* mCard2;
  QLabel* mReadLabel;
  QPushButton* mOpenImageButton;
  QPushButton* mPasteImageButton;
  QPushButton* mScanButton;
  DerizeVizo::Editor* mResultArea;
  QPushButton* mCopyResultButton;
  QLabel* mReadStatus;
  BarcodeScanner* mScanner;
  // While TextReceived replaces the input: its change event makes no
  // barcode, TextReceived makes one afterwards.
  bool mSettingInput = false;
};
