#pragma once

#include <QString>

#include <optional>

// The one cleaner: a request as it was sent goes in, the request as it may
// be kept comes out, differing from the one sent only where a secret stood.
//
// The pipeline, each stage in its own file:
//   1. each syntax is read by its readers, which share one reading of its
//      characters: free text's lines, blanks, quotes and words
//      (TextLexer.h; header lines end at CR or LF only), and the syntaxes'
//      own tokens: URLs and their parameters, header lines, forms and
//      multipart parts (CredentialSyntax.h), JSON (CredentialJson.h, one
//      lexer of strings, numbers and punctuation) and XML (CredentialXml.h).
//      Text that stands inside a JSON string, an XML attribute or a
//      percent-encoded value is decoded once, as a text of its own whose
//      every unit knows where it was written (Redactions.h), and read as
//      free text;
//   2. one name rule says which names carry a credential and which only
//      name, count or describe one (Credentials.h, with the credential
//      words of many languages, CredentialWords.h); one judge says whether
//      what stands where a value would is a written value or code, a
//      reference or a placeholder (WrittenValues.h); and the tables say
//      what is secret without a name: tokens of known issuers and the
//      prefixes that are public by design (SecretFormats.h,
//      SecretShapes.h), webhook URLs (WebhookUrls.h), what commands,
//      statements, configuration syntaxes, connection strings and key files
//      hold by place (CommandCredentials.h, ConfigCredentials.h,
//      ConnectionCredentials.h, PlacedValues.h), what protocols carry
//      (ProtocolCredentials.h), containers whose kind makes their values
//      secret (SecretContainers.h), remote calls' login parameters
//      (LoginCalls.h), passwords stated in sentences
//      (SentenceCredentials.h), card numbers (CardNumbers.h), and members
//      a body's neighbours or its request make secret: pairs of sibling
//      members, the value a request's path names, GraphQL variables, a
//      secret store's payload, labels among interface texts
//      (JsonNeighbours.h);
//   3. every reader proposes each value it found, as one whole token of
//      the kind it states, to one writer (Redactions.h), which alone
//      writes the kept text: it takes exactly that token (a word or a
//      flag's attached value, a quoted string's content, the rest of a
//      setting's line, an element's text, a part's content, a key block's
//      or a block scalar's lines, an exchange's answer line, an unclosed
//      quote's run, a card number's run of digit groups) or refuses it
//      and counts the refusal, so no reader can take a line end, a
//      bracket, a quote, a separator or a neighbouring word. A value of
//      several words in no quotes of its own, which is none of these,
//      stays.
// Credential header lines are the one exception, as the history has always
// kept them: such a line becomes the comment "# <Name>: (not saved)". A
// body that cannot be read by its syntax is not kept, and a sentence
// stands in its place.
//
// Each text is read once, as it was sent, and each value taken becomes a
// mark ("", "...", "0") that no reader reads as a value: cleaning what was
// cleaned changes nothing, and a request sent again is stored the same. A
// text too long to keep is cut first, then read once as a text that ends
// at the cut (by its syntax too, as far as it reads), so that nothing of a
// value the cut runs through stays, and its marker follows; a stored text
// that ends with its marker is read so again. Cleaning costs time linear
// in what is read: a body is read only as far as it is kept.
namespace RequestCleaner {

// How the body is sent, as far as its reading needs to know.
enum class BodyKind { None, Json, Form, Text };

struct Request {
  // (The URL and the headers also tell which API a body goes to: a secret
  // store's payload is a secret whatever its name.)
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
