#pragma once

#include "tools/encoding/BarcodeCodec.h"

// BarcodeCodec's drawing and reading, on zxing. zxing's library takes long to
// load and relocate, so the application keeps this code in the module
// mossglint_barcode.so, loaded with the first barcode drawn or read
// (BarcodeCodecLoaded.cpp); tests and every other program link it in
// (BarcodeCodecLinked.cpp). Which file defines BarcodeCodec::WriterImage and
// FromImage is chosen at link time, by the linking target's
// MOSSGLINT_APPLICATION property. The names differ from BarcodeCodec's so that
// the module, whose calls bind to the executable's exported names first, runs
// its own code rather than the application's forwarders.
namespace BarcodeZXing {

// As BarcodeCodec::WriterImage and BarcodeCodec::FromImage.
QImage Image(const QString& value, int width, int height, int type);
QStringList FromImage(const QImage& picture);

// The module's entry points have these types.
using ImageMaker = QImage(const QString& value, int width, int height, int type);
using ImageReader = QStringList(const QImage& picture);

}  // namespace BarcodeZXing
