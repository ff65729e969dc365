#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A barcode that could not be made, or a picture that could not be read.
class BarcodeException : public std::runtime_error {
 public:
  explicit BarcodeException(const QString& message);
  QString Message() const;
};

// A code whose modules outnumber the pixels of the picture asked for.
class BarcodeSizeException : public BarcodeException {
 public:
  BarcodeSizeException(int neededWidth, int width);
  // The narrowest picture that holds the code at one pixel per module.
  int NeededWidth() const { return mNeededWidth; }

 private:
  int mNeededWidth;
};

// Drawing and reading barcodes. Pictures are black modules on white, exactly
// the size asked for, each module a whole number of pixels wide, the code
// centred with its quiet zone; a code is never stretched or cropped to size.
namespace BarcodeCodec {

enum Type { QRCode = 0, Code128 = 1 };

// How a code whose modules outnumber the pixels asked for is drawn.
enum class Fit {
  // It is not: BarcodeSizeException says how wide a picture it needs.
  WholeModules,
  // Scaled down to the picture, its modules blended into grey (a preview
  // that shows the code's shape, not one to scan).
  ScaleDown,
};

// The one message for every value the writer cannot turn into a picture.
inline constexpr const char* kCannotCreate = "Barcode could not be created with the supplied inputs.";

// A `width` by `height` picture of `value`: a QR Code (the text written as
// UTF-8) or a Code 128 barcode (ASCII only). Throws BarcodeException with
// kCannotCreate when the text is more than the code holds (BarcodeCapacity,
// checked before the writer sees it) or the writer cannot make it, and
// BarcodeSizeException when it does not fit and `fit` is WholeModules.
QImage Image(const QString& value, int width, int height, int type, Fit fit = Fit::WholeModules);

// The width in pixels `value` needs as a code of `type` at one pixel per
// module, quiet zones included. Throws as Image does for a value the code
// cannot hold or the writer cannot make.
int NeededWidth(const QString& value, int type);

// The writer's own picture: `width` by `height` when the code fits,
// otherwise as large as the code needs at one pixel per module. Throws
// BarcodeException with kCannotCreate when it cannot make the value.
QImage WriterImage(const QString& value, int width, int height, int type);

// The texts of every QR Code and barcode found in the picture, in the
// reader's order; empty when there is none. Throws BarcodeException when the
// picture is missing or cannot be prepared for reading.
QStringList FromImage(const QImage& picture);

}  // namespace BarcodeCodec
