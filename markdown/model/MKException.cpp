#include "markdown/model/MKException.h"

namespace DuvavozeZiz {

MKException::MKException(const QString& message, qint64 errorNumber)
    : std::runtime_error(message.toStdString()), mMessage(message), mErrorNumber(errorNumber) {}

MKEdgeCase::MKEdgeCase() : std::runtime_error(std::string()) {}

}  // namespace DuvavozeZiz
