#include "tools/encoding/BarcodeCodec.h"

BarcodeException::BarcodeException(const QString& message) : std::runtime_error(message.toStdString()) {}

QString BarcodeException::Message() const { return QString::fromStdString(what()); }
