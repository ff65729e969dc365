#pragma once

#include "tools/rest/RestSpec.h"

#include <QList>
#include <QString>
#include <QStringList>

// One field of a multipart form (-F): a text, or a file sent as a file.
struct CurlFormField {
  QString name;
  // The text, or the file's path when `file` is set.
  QString value;
  bool file = false;
  // The part's content type: given with ";type=", else for a file the one
  // curl picks from the name's extension; empty for a text without one.
  QString type;
  // The file name the part declares (";filename=", else the path's last
  // part); empty for a text.
  QString fileName;

  bool operator==(const CurlFormField&) const = default;
};

// A cURL command as read: the request record, plus what curl sends that the
// record cannot hold (a multipart form, a body with GET) and the options the
// request does not carry, for the status line. Converts from a bare request
// record, so every writer of code takes either.
struct CurlCommand {
  CurlCommand(RestSpec spec = {}) : request(std::move(spec)) {}  // NOLINT: a record is a command without extras

  RestSpec request;
  // The method as curl sends it: as written after -X, letter case included,
  // where the request record holds it in capitals. Empty for a command made
  // from a bare record, whose own method is then the one sent.
  QString method;
  // -X decides the method: curl sends it after a redirect as well, where
  // a POST it chose for data becomes a GET after a 301, 302 or 303.
  bool methodGiven = false;
  // -F fields in command order; with them the request carries no body of
  // its own and is sent as multipart/form-data.
  QList<CurlFormField> form;
  // "-X GET" with data and without -G: curl sends the body with GET.
  bool bodyWithGet = false;
  // -m: the time the whole transfer may take, in seconds; 0 for no limit.
  // The request record holds it only clamped to what the REST Client offers.
  double maxTime = 0;
  // What the command asks for that is not carried over, each as a short
  // text: the option as written, and why when that is not plain.
  QStringList leftOut;

  QString SentMethod() const { return method.isEmpty() ? request.Method : method; }

  bool operator==(const CurlCommand&) const = default;
};
