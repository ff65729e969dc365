#pragma once

// Every fault in TOML text: one sentence, naming the row (and the byte
// column where one is known).

#include <QString>

#include <stdexcept>

namespace TOMLDeck {

class TKException : public std::runtime_error {
 public:
  explicit TKException(const QString& message) : std::runtime_error(message.toStdString()), mMessage(message) {}
  const QString& Message() const { return mMessage; }

 private:
  QString mMessage;
};

}  // namespace TOMLDeck
