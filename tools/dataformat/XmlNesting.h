#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include "tools/dataformat/XmlToken.h"

// Checks, token by token, that end tags close the start tags in order and
// that every start tag is closed; names compare exactly, letter case
// included. Only the first fault counts: Fault holds its sentence and later
// tokens are not looked at. The names must outlive the check.
class XmlNesting {
 public:
  // Takes the next token; false once a fault has been found.
  bool Visit(XmlTokenKind kind, QStringView name, qint64 line);
  // After the last token: false when there is a fault, elements still open
  // included.
  bool Finish();
  const QString& Fault() const { return mFault; }

 private:
  struct Open {
    QStringView name;
    qint64 line = 0;
  };
  QVarLengthArray<Open, 64> mOpen;
  QString mFault;
};
