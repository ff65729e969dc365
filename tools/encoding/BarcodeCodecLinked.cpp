/*
 * Hands drawing and reading straight to BarcodeZXing by direct calls, so both run in the calling
 * program.
 */
#include "tools/encoding/BarcodeZXing.h"

namespace BarcodeCodec {

QImage WriterImage(const QString& value, int width, int height, int type) {
  return BarcodeZXing::Image(value, width, height, type);
}

QStringList FromImage(const QImage& picture) { return BarcodeZXing::FromImage(picture); }

}  // namespace BarcodeCodec
