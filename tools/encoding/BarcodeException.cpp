/*
 * Carries messages as UTF-8 inside std::runtime_error, so Message() gives back the text the
 * constructor took.
 */
#include "tools/encoding/BarcodeCodec.h"

BarcodeException::BarcodeException(const QString& message) : std::runtime_error(message.toStdString()) {}

QString BarcodeException::Message() const { return QString::fromStdString(what()); }

// Needing 120 pixels with 80 asked for, both numbers enter the message.
BarcodeSizeException::BarcodeSizeException(int neededWidth, int width)
    : BarcodeException(QStringLiteral("The code needs a picture %1 pixels wide, more than the %2 asked for.")
                           .arg(neededWidth)
                           .arg(width)),
      mNeededWidth(neededWidth) {}
