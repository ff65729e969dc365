// Fitting the writer's pictures to the size asked for. The writer itself
// draws each module as a whole number of pixels and centres the code; it
// only ever answers with a larger picture, when the code has more modules
// than the picture has pixels.
#include "tools/encoding/BarcodeCodec.h"

#include "tools/encoding/BarcodeCapacity.h"

#include <QPainter>

namespace BarcodeCodec {

namespace {

QImage ScaledDown(const QImage& drawn, int width, int height, int type) {
  QImage out(width, height, QImage::Format_RGB32);
  if (out.isNull()) throw BarcodeException(QString::fromLatin1(kCannotCreate));
  out.fill(Qt::white);
  // A Code 128's bars run the picture's full height whatever its width; a
  // QR Code stays square, centred.
  QSize size(width, height);
  if (type != Code128) size = drawn.size().scaled(width, height, Qt::KeepAspectRatio);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(QRect(QPoint((width - size.width()) / 2, (height - size.height()) / 2), size), drawn);
  p.end();
  return out.convertToFormat(QImage::Format_Grayscale8);
}

// Text beyond what the code can hold never reaches the writer, which would
// convert all of it before it refused it with the same message.
void RefuseExcess(const QString& value, int type) {
  if (BarcodeCapacity::Exceeds(value, type)) throw BarcodeException(QString::fromLatin1(kCannotCreate));
}

}  // namespace

QImage Image(const QString& value, int width, int height, int type, Fit fit) {
  if (width <= 0 || height <= 0) throw BarcodeException(QString::fromLatin1(kCannotCreate));
  RefuseExcess(value, type);
  const QImage drawn = WriterImage(value, width, height, type);
  if (drawn.width() == width && drawn.height() == height) return drawn;
  if (fit == Fit::WholeModules) throw BarcodeSizeException(drawn.width(), width);
  return ScaledDown(drawn, width, height, type);
}

int NeededWidth(const QString& value, int type) {
  RefuseExcess(value, type);
  return WriterImage(value, 1, 1, type).width();
}

}  // namespace BarcodeCodec
