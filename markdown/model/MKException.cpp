/*
 * Stores an error's text twice, as UTF-8 for what() and as a QString.
 */
#include "markdown/model/MKException.h"

namespace DuvavozeZiz {

MKException::MKException(const QString& message) : std::runtime_error(message.toStdString()), mMessage(message) {}

MKEdgeCase::MKEdgeCase() : std::runtime_error(std::string()) {}

}  // namespace DuvavozeZiz
