// The entry points of the module that holds the barcode drawing and reading
// on zxing.
#include "tools/encoding/BarcodeZXing.h"

#include <QtGlobal>

#include <type_traits>

extern "C" {

Q_DECL_EXPORT QImage MossglintBarcodeImage(const QString& value, int width, int height, int type) {
  return BarcodeZXing::Image(value, width, height, type);
}

Q_DECL_EXPORT QStringList MossglintBarcodeFromImage(const QImage& picture) { return BarcodeZXing::FromImage(picture); }

}  // extern "C"

static_assert(std::is_same_v<decltype(MossglintBarcodeImage), BarcodeZXing::ImageMaker>);
static_assert(std::is_same_v<decltype(MossglintBarcodeFromImage), BarcodeZXing::ImageReader>);
