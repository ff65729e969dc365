/*
 * Fetches each entry point from the module by name and calls it at once with the caller's
 * arguments.
 */
#include "platform/LazyModule.h"
#include "tools/encoding/BarcodeZXing.h"

namespace BarcodeCodec {

QImage WriterImage(const QString& value, int width, int height, int type) {
  // The name carries no signature; the static_asserts in BarcodeModule.cpp keep it matching
  // ImageMaker.
  return LazyModule::Function<BarcodeZXing::ImageMaker>(QStringLiteral("mossglint_barcode.so"),
                                                        "MossglintBarcodeImage")(value, width, height, type);
}

QStringList FromImage(const QImage& picture) {
  return LazyModule::Function<BarcodeZXing::ImageReader>(QStringLiteral("mossglint_barcode.so"),
                                                         "MossglintBarcodeFromImage")(picture);
}

}  // namespace BarcodeCodec
