#pragma once

#include <QString>

#include <optional>

// The one cleaner: a request as it was sent goes in, the request as it may
// be kept comes out, differing from the one sent only where a secret stood.
//
// The pipeline, each stage in its own file:
//   1. the readers of each syntax find what is written where: the URL, the
//      header lines and the body (CredentialSyntax.h: URLs, headers, forms,
//      free text; CredentialJson.h; CredentialXml.h; multipart);
//   2. one name rule says which names carry a credential and which describe
//      one (Credentials.h), what stands where a value would is judged a
//      written value or code, a reference or a placeholder
//      (WrittenValues.h), and the tables say what is secret without a
//      name: tokens of known issuers (SecretFormats.h, SecretShapes.h),
//      webhook URLs (WebhookUrls.h), what commands, statements,
//      configuration syntaxes, connection strings and key files hold by
//      place (CommandCredentials.h, ConfigCredentials.h,
//      ConnectionCredentials.h, written out alike by PlacedValues.h), what protocols
//      carry where no name tells it (ProtocolCredentials.h), containers
//      whose kind makes their values secret (SecretContainers.h), remote
//      calls' login parameters (LoginCalls.h);
//   3. every reader proposes its changes to one applier (LegacyEdits.h),
//      which replaces a value by its mark only when the change spans one
//      value (a quoted string's content, or one unquoted word) and refuses
//      anything wider: no line end, bracket, quote, separator or
//      neighbouring word is ever taken. (The readers of structured text,
//      JSON, XML, forms and URLs, write their result themselves and keep
//      to the same rule; LegacyEdits::DiffersOnlyInValues holds them to it
//      in the tests and the fuzz targets.)
// Credential header lines are the one exception, as the history has always
// kept them: such a line becomes the comment "# <Name>: (not saved)".
//
// Cleaning what was cleaned changes nothing, and costs time linear in what
// is read: a body is read only as far as it is kept (plus a bounded stretch
// past the cut), so a body of megabytes costs what its kept part does.
namespace RequestCleaner {

// How the body is sent, as far as its reading needs to know.
enum class BodyKind { None, Json, Form, Text };

struct Request {
  QString url;
  QString headers;
  QString body;
  BodyKind bodyKind = BodyKind::Json;
  // The body's Content-Type, as the request sends it (multipart bodies and
  // forms are told by it).
  QString contentType;
};

// How much of each text is kept, and the markers that end a text cut
// there (a stored text that ends with its marker was cut before, and is
// read as the cut text it is).
struct Bounds {
  qsizetype urlBytes = -1;  // of the text's compact JSON form
  QString urlMarker;
  qsizetype headersBytes = -1;  // of the text's compact JSON form
  QString headersMarker;
  qsizetype bodyBytes = -1;  // of UTF-8
  QString bodyMarker;
};

struct Cleaned {
  QString url;
  QString headers;
  // Nothing when the body is of a syntax it could not be read in (JSON or
  // XML that does not parse, sent as JSON or a form): then its secrets
  // could not be found, and it is not kept.
  std::optional<QString> body;
};

Cleaned Clean(const Request& request, const Bounds& bounds);

// The start of `text` whose compact JSON form, with `marker` after it, fits
// in `limit` bytes (the text whole when it fits without); `preferLine` cuts
// after a line end where there is one.
QString CutToJson(const QString& text, qsizetype limit, const QString& marker, bool preferLine);

}  // namespace RequestCleaner
