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

// Drawing and reading barcodes. Pictures are black modules on white, exactly
// the size asked for; a code that does not fit is a failure, never a picture
// stretched or cropped to size.
namespace BarcodeCodec {

enum Type { QRCode = 0, Code128 = 1 };

// The one message for every value the writer cannot turn into a picture.
inline constexpr const char* kCannotCreate = "Barcode could not be created with the supplied inputs.";

// A `width` by `height` picture of `value`: a QR Code (the text written as
// UTF-8) or a Code 128 barcode (ASCII only). Throws BarcodeException with
// kCannotCreate when the value cannot be drawn at that size.
QImage Image(const QString& value, int width, int height, int type);

// The texts of every QR Code and barcode found in the picture, in the
// reader's order; empty when there is none. Throws BarcodeException when the
// picture is missing or cannot be prepared for reading.
QStringList FromImage(const QImage& picture);

}  // namespace BarcodeCodec
