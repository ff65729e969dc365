#include "tools/cleaner/RequestCleaner.h"

#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/CredentialXml.h"
#include "tools/cleaner/Redactions.h"

#include <functional>

namespace RequestCleaner {

namespace {

// The body's bound and marker. Cleaning stops once the clean body is longer
// than `clean` units: it is then cut at `bytes` bytes, and what lies beyond
// the cut is never kept.
struct BodyBounds {
  qsizetype bytes;
  QString marker;
  qsizetype clean;
};

// The bytes of UTF-8 the UTF-16 unit at `at` takes: each half of a
// surrogate pair 2, a lone one 3 (as the replacement character).
qsizetype Utf8Bytes(QStringView text, qsizetype at) {
  const char16_t u = text.at(at).unicode();
  if (u < 0x80) return 1;
  if (u < 0x800) return 2;
  if (QChar::isHighSurrogate(u)) return at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 3;
  if (QChar::isLowSurrogate(u)) return at > 0 && text.at(at - 1).isHighSurrogate() ? 2 : 3;
  return 3;
}

qsizetype Utf8Length(QStringView text) {
  qsizetype bytes = 0;
  for (qsizetype at = 0; at < text.size(); ++at) bytes += Utf8Bytes(text, at);
  return bytes;
}

// The start of `text` that fits in `limit` bytes of UTF-8, never cutting a
// character in two; the whole text when it fits.
QString BodyPrefix(const QString& text, qsizetype limit) {
  qsizetype bytes = 0;
  qsizetype end = 0;
  for (; end < text.size(); ++end) {
    bytes += Utf8Bytes(text, end);
    if (bytes > limit) break;
  }
  if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate()) --end;
  return text.left(end);
}

// The kinds whose body is sent as it is written, as plain text.
bool IsTextKind(BodyKind kind) { return kind == BodyKind::Text; }

// A reader of a body's syntax: it proposes what it finds in the text it
// is given, and may stop once it has read past `stop` units (not
// negative); it returns where it stopped (-1: it read the whole), or
// nothing when the text is not of its syntax.
using SyntaxReader = std::function<std::optional<qsizetype>(const Reading&, qsizetype stop)>;

// The reader of the syntax a body is written in: multipart by its content
// type, JSON (strict or written by hand, after comments too) and XML by
// what it is, whatever its kind, then a form body by its content type or
// kind; none for free text.
SyntaxReader SyntaxOf(const QString& body, BodyKind kind, const QString& contentType, JsonNeighbours::Request request) {
  QStringView start = QStringView(body).trimmed();
  while (start.startsWith(QChar(0xFEFF))) start = start.mid(1).trimmed();
  if (contentType.contains(QLatin1StringView("multipart/"), Qt::CaseInsensitive))
    return [contentType](const Reading& text, qsizetype stop) {
      return Credentials::ProposeMultipart(text, contentType, stop);
    };
  if (Credentials::OpensJson(body))
    return
        [request](const Reading& text, qsizetype stop) { return Credentials::ProposeJson(text, true, stop, request); };
  if (start.startsWith(QLatin1Char('<')))
    return [named = JsonNeighbours::PathNamesCredential(request.url)](const Reading& text, qsizetype stop) {
      return Credentials::ProposeXml(text, stop, named);
    };
  if (kind == BodyKind::Form || contentType.contains(QLatin1StringView("x-www-form-urlencoded"), Qt::CaseInsensitive))
    return [named = JsonNeighbours::PathNamesCredential(request.url)](const Reading& text, qsizetype stop) {
      return std::optional(Credentials::ProposeForm(text, stop, named));
    };
  return {};
}

// The start of `sent` kept when it is cut to `bytes` bytes: the text is
// cut first, then read once, by its syntax (as far as it reads) and as a
// text that ends at the cut, as it will be read when it is sent again, so
// that nothing of a value the cut runs through stays. A
// value taken may leave a mark longer than itself ("..." for "x"): the cut
// then moves back until the kept start fits, each time reading the text
// as sent again, never what a reading kept.
QString CutAndRead(const QString& sent, qsizetype bytes, const SyntaxReader& syntax) {
  // Each round moves the cut back by what the kept part passed the bound
  // by, and by a few dozen bytes at least, so few rounds are ever read.
  constexpr qsizetype kLeastStep = 64;
  qsizetype limit = bytes;
  while (true) {
    const QString head = BodyPrefix(sent, limit);
    Redactions edits(head);
    // (What its syntax makes of a text it cannot read whole is left to
    // the reading of the cut text.)
    if (syntax) syntax(edits.Whole(), -1);
    Credentials::ProposeCutText(edits.Whole());
    const QString kept = edits.Apply();
    // (Counted as BodyPrefix counts: a lone surrogate takes 3 bytes.)
    const qsizetype over = Utf8Length(kept) - bytes;
    if (over <= 0 || limit <= 0) return over <= 0 ? kept : QString();
    limit -= qMax(over, kLeastStep);
  }
}

// The body as it is stored: read once by its syntax (or as free text),
// and kept whole when what is kept fits in `bounds.bytes` bytes. A body
// that is JSON or XML (or a multipart body) but cannot be read as such is
// not kept, as its secrets could not be found, unless it is of the text
// kind: then it is read as text. A longer body is cut (CutAndRead) and the
// marker follows what is kept. A body that ends with the marker (a stored
// entry restored and sent again) is such a part already and is read so
// again, which changes nothing. Nothing when the body cannot be stored.
std::optional<QString> StoredBody(const QString& body, BodyKind kind, const QString& contentType,
                                  const BodyBounds& bounds, JsonNeighbours::Request request) {
  const QString& marker = bounds.marker;
  if (body.endsWith(marker)) return CutAndRead(body.chopped(marker.size()), bounds.bytes, {}) + marker;
  SyntaxReader syntax = SyntaxOf(body, kind, contentType, request);
  Redactions edits(body);
  std::optional<qsizetype> stopped;
  if (syntax) {
    stopped = syntax(edits.Whole(), bounds.clean);
    if (!stopped && !IsTextKind(kind)) return std::nullopt;
    if (!stopped) syntax = {};
  }
  if (!syntax) {
    // Free text is read as far as it may be kept, and a little further.
    if (Utf8Length(body) > bounds.bytes) return CutAndRead(body, bounds.bytes, {}) + marker;
    if (!JsonNeighbours::ProposePathNamedBody(edits.Whole(), request)) Credentials::ProposeText(edits.Whole());
    stopped = -1;
  }
  if (*stopped < 0) {
    QString clean = edits.Apply();
    // (A clean body that ends as a cut one would read as one when sent
    // again: it is stored as one.)
    if (!clean.endsWith(marker) && Utf8Length(clean) <= bounds.bytes) return clean;
  }
  return CutAndRead(body, bounds.bytes, syntax) + marker;
}

// The bytes the UTF-16 unit at `at` takes in compact JSON: escaped when it
// must be, UTF-8 otherwise. Each half of a surrogate pair takes 2; a lone
// one is written as a six-byte escape, and so is U+FEFF (see Written).
qsizetype JsonBytes(QStringView text, qsizetype at) {
  const QChar c = text.at(at);
  const char16_t u = c.unicode();
  if (u < 0x20) return QStringView(u"\b\f\n\r\t").contains(c) ? 2 : 6;
  if (u == u'"' || u == u'\\') return 2;
  if (u < 0x80) return 1;
  if (u < 0x800) return 2;
  if (c.isHighSurrogate()) return at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 6;
  if (c.isLowSurrogate()) return at > 0 && text.at(at - 1).isHighSurrogate() ? 2 : 6;
  return u == 0xFEFF ? 6 : 3;
}

}  // namespace

QString CutToJson(const QString& text, qsizetype limit, const QString& marker, bool preferLine) {
  qsizetype bytes = 0;
  qsizetype end = 0;
  for (; end < text.size(); ++end) {
    bytes += JsonBytes(text, end);
    if (bytes > limit) break;
  }
  if (end == text.size()) return text;
  qsizetype room = limit;
  for (qsizetype i = 0; i < marker.size(); ++i) room -= JsonBytes(marker, i);
  for (bytes = 0, end = 0; end < text.size(); ++end) {
    bytes += JsonBytes(text, end);
    if (bytes > room) break;
  }
  if (end > 0 && text.at(end - 1).isHighSurrogate()) --end;
  if (preferLine) {
    const qsizetype line = text.lastIndexOf(QLatin1Char('\n'), end - 1);
    if (line > 0) end = line;
  }
  return text.left(end) + marker;
}

namespace {

// A text that was cut when it was stored is cleaned without its marker,
// which then ends it again.
QString CleanCut(const QString& text, const QString& marker, qsizetype limit, bool preferLine,
                 QString (*clean)(const QString&)) {
  if (text.endsWith(marker)) return CutToJson(clean(text.chopped(marker.size())) + marker, limit, marker, preferLine);
  return CutToJson(clean(text), limit, marker, preferLine);
}

// A URL cleaned and cut as CleanCut does; one far longer than is kept is
// first cut where cleaning its start is cleaning the start of the whole,
// so a huge URL (a data: address) costs no more than what is kept.
QString CleanCutUrl(const QString& url, qsizetype limit, const QString& marker) {
  const qsizetype cut = url.size() > 4 * limit ? Credentials::SafeUrlCut(url, 4 * limit) : -1;
  if (cut < 0) return CleanCut(url, marker, limit, false, Credentials::WithoutUrlCredentials);
  return CutToJson(Credentials::WithoutUrlCredentials(url.left(cut)) + marker, limit, marker, false);
}

}  // namespace

Cleaned Clean(const Request& request, const Bounds& bounds) {
  Cleaned clean;
  const BodyBounds body{bounds.bodyBytes, bounds.bodyMarker, bounds.bodyBytes + bounds.bodyMarker.size() + 1};
  clean.body = StoredBody(request.body, request.bodyKind, request.contentType, body, {request.url, request.headers});
  clean.headers =
      CleanCut(request.headers, bounds.headersMarker, bounds.headersBytes, true, Credentials::WithoutHeaderCredentials);
  clean.url = CleanCutUrl(request.url, bounds.urlBytes, bounds.urlMarker);
  return clean;
}

}  // namespace RequestCleaner
