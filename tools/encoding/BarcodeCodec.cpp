// The reader returns UTF-8 text from Result::text().
#define ZX_USE_UTF8 1

#include "tools/encoding/BarcodeZXing.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/Result.h>

#include <string>

namespace BarcodeZXing {

using namespace BarcodeCodec;

namespace {

bool IsAscii(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() > 127) return false;
  }
  return true;
}

ZXing::BitMatrix Encode(const QString& value, int width, int height, int type) {
  if (type == Code128) {
    // Code 128 has no way to carry other characters; the writer would
    // otherwise substitute or reject them in ways the user cannot see.
    if (!IsAscii(value)) throw BarcodeException(QString::fromLatin1(kCannotCreate));
    return ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).encode(value.toStdString(), width, height);
  }
  return ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
      .setEncoding(ZXing::CharacterSet::UTF8)
      .encode(value.toStdString(), width, height);
}

}  // namespace

QImage Image(const QString& value, int width, int height, int type) {
  if (width <= 0 || height <= 0) throw BarcodeException(QString::fromLatin1(kCannotCreate));
  ZXing::BitMatrix matrix;
  try {
    matrix = Encode(value, width, height, type);
  } catch (const BarcodeException&) {
    throw;
  } catch (const std::exception&) {
    // The writer's own messages ("Data too big", "Bad character in input")
    // are not meant for users.
    throw BarcodeException(QString::fromLatin1(kCannotCreate));
  }
  // A code with more modules than pixels comes back larger than asked for,
  // at one pixel per module.
  QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
  if (image.isNull()) throw BarcodeException(QString::fromLatin1(kCannotCreate));
  for (int y = 0; y < image.height(); ++y) {
    uchar* row = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) row[x] = matrix.get(x, y) ? 0 : 255;
  }
  return image;
}

QStringList FromImage(const QImage& picture) {
  if (picture.isNull()) throw BarcodeException(QStringLiteral("There is no picture to read."));
  const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
  if (gray.isNull()) throw BarcodeException(QStringLiteral("image failed to convert to PNG."));
  const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                              static_cast<int>(gray.bytesPerLine()));
  ZXing::Results results;
  try {
    results = ZXing::ReadBarcodes(view, ZXing::DecodeHints());
  } catch (const std::exception& e) {
    throw BarcodeException(QString::fromStdString(e.what()));
  }
  QStringList texts;
  for (const ZXing::Result& result : results) {
    if (result.isValid()) texts << QString::fromStdString(result.text());
  }
  return texts;
}

}  // namespace BarcodeZXing
