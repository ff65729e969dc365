#include "tools/cleaner/RequestCleaner.h"

#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/CredentialXml.h"
#include "tools/cleaner/Redactions.h"

#include <functional>

namespace RequestCleaner {

namespace {

// How many times a text is read again at most, until it reads the same.
constexpr int kRounds = 4;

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

// A clean text that may be longer than kBodyLimit bytes, as it is kept
// before kBodyCut: whole when it fits, else its first bytes cleaned again
// as text that ends at a cut. That cleaning may lengthen what it reads (a
// short value written without quotes becomes "..."): the cut then moves
// back until the clean part fits too, so that it is what cleaning it
// again gives.
QString CutToFit(const QString& kept, qsizetype bytes) {
  // Each round moves the cut back by what the clean part passed the bound
  // by, and by a few dozen bytes at least, so few rounds are ever read.
  constexpr qsizetype kLeastStep = 64;
  qsizetype limit = bytes;
  while (true) {
    const QString prefix = BodyPrefix(kept, limit);
    if (prefix.size() == kept.size()) return kept;
    const QString clean = Credentials::WithoutCutTextCredentials(prefix);
    // (Counted as BodyPrefix counts: a lone surrogate takes 3 bytes.)
    const qsizetype over = Utf8Length(clean) - bytes;
    if (over <= 0) return clean;
    limit -= qMax(over, kLeastStep);
  }
}

// How far past the cut a free text is read: a body of many megabytes costs
// what one of this size does. What lies further is taken to change nothing
// of what is kept (a Secret manifest's kind or an exchange's end a
// megabyte after a value is not looked for).
constexpr qsizetype kReadPastCut = 1 << 20;

// Free text cleaned as WithoutTextCredentials does, read whole; or, when
// it runs on more than kReadPastCut past the cut, read up to there as a
// text cut there (a token or key block running on goes up to that cut),
// then cut to fit and marked as cut.
QString WithoutTextSecrets(const QString& body, const BodyBounds& bounds) {
  qsizetype end = bounds.clean + kReadPastCut;
  if (body.size() <= end) return Credentials::WithoutTextCredentials(body, bounds.clean);
  if (body.at(end - 1).isHighSurrogate() && body.at(end).isLowSurrogate()) --end;
  return CutToFit(Credentials::WithoutCutTextCredentials(body.left(end)), bounds.bytes) + bounds.marker;
}

// What reading a body by its syntax kept of it: nothing when it could not
// be read so; `stopped` when the reader stopped past the bound, so that
// what is kept is the start of the body, to be cut.
struct BodyReading {
  std::optional<QString> kept;
  bool stopped = false;
};

// The body read by the syntax it is written in: multipart by its content
// type, JSON (strict or written by hand, after comments too) and XML by
// what it is, whatever its kind, then a form body by its content type or
// kind, and any other text by what free text holds. A body that is JSON or
// XML (or a multipart body) but cannot be read as such is not kept, as its
// secrets could not be found, unless it is of the text kind: then it is
// read as text. Reading may stop past `bounds.clean` units.
BodyReading ReadBody(const QString& body, BodyKind kind, const QString& contentType, const BodyBounds& bounds,
                     JsonNeighbours::Request request) {
  QStringView start = QStringView(body).trimmed();
  while (start.startsWith(QChar(0xFEFF))) start = start.mid(1).trimmed();
  using Reader = std::function<std::optional<qsizetype>(const Reading&, qsizetype)>;
  Reader read;
  if (contentType.contains(QLatin1StringView("multipart/"), Qt::CaseInsensitive))
    read = [&contentType](const Reading& text, qsizetype stop) {
      return Credentials::ProposeMultipart(text, contentType, stop);
    };
  else if (Credentials::OpensJson(body))
    read = [request](const Reading& text, qsizetype stop) {
      return Credentials::ProposeJson(text, true, stop, request);
    };
  else if (start.startsWith(QLatin1Char('<')))
    read = [](const Reading& text, qsizetype stop) { return Credentials::ProposeXml(text, stop); };
  else if (kind == BodyKind::Form ||
           contentType.contains(QLatin1StringView("x-www-form-urlencoded"), Qt::CaseInsensitive))
    read = [](const Reading& text, qsizetype stop) { return std::optional(Credentials::ProposeForm(text, stop)); };
  if (read) {
    Redactions edits(body);
    const std::optional<qsizetype> stopped = read(edits.Whole(), bounds.clean);
    if (stopped) {
      QString kept = edits.Apply(*stopped);
      if (*stopped >= 0) return {std::move(kept), true};
      // What one pass takes may change how the next reads: read again
      // until it reads the same.
      for (int round = 1; round < kRounds; ++round) {
        Redactions again(kept);
        const std::optional<qsizetype> read_again = read(again.Whole(), -1);
        if (!read_again) break;
        QString next = again.Apply();
        if (next == kept) break;
        kept = std::move(next);
      }
      return {std::move(kept), false};
    }
    if (!IsTextKind(kind)) return {};
  }
  if (std::optional<QString> kept = JsonNeighbours::WithoutPathNamedBody(body, request))
    return {std::move(kept), false};
  return {WithoutTextSecrets(body, bounds), false};
}

// The body as it is stored: cleaned by its syntax and kept whole when that
// fits in kBodyLimit bytes. Otherwise its first kBodyLimit bytes are kept,
// cleaned again as text that ends at a cut (whatever its syntax was, as a
// part of it can no longer be read so: a token or a key block the cut ran
// through goes up to the cut), and kBodyCut follows them, whatever they
// hold. A body that ends with kBodyCut (a stored entry restored and sent
// again) is such a part already and is cleaned so again, which changes
// nothing. Nothing when the body cannot be stored.
std::optional<QString> StoredBody(const QString& body, BodyKind kind, const QString& contentType,
                                  const BodyBounds& bounds, JsonNeighbours::Request request) {
  const QString& marker = bounds.marker;
  QString kept;
  if (body.endsWith(marker)) {
    kept = Credentials::WithoutCutTextCredentials(body.chopped(marker.size()));
  } else {
    BodyReading read = ReadBody(body, kind, contentType, bounds, request);
    if (!read.kept) return std::nullopt;
    QString& clean = *read.kept;
    // (A clean body that ends as a cut one would read as one when sent
    // again: it is stored as one.)
    if (!read.stopped && !clean.endsWith(marker) && BodyPrefix(clean, bounds.bytes).size() == clean.size())
      return clean;
    // (What a reader that stopped kept is the start of the body, read as
    // a text that ends at a cut, as it will be when it is sent again.)
    kept = clean.endsWith(marker) ? Credentials::WithoutCutTextCredentials(clean.chopped(marker.size()))
           : read.stopped         ? Credentials::WithoutCutTextCredentials(clean)
                                  : std::move(clean);
  }
  return CutToFit(kept, bounds.bytes) + marker;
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
