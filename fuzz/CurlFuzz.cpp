// The cURL command reader on arbitrary text. A request read from a command
// writes a command that reads again, with each of the seven methods, as a
// request that sends the same; a shell-quoted or shell-escaped word
// reads back as itself alone.

#include "fuzz/FuzzCheck.h"
#include "tools/escaping/BackslashEscape.h"
#include "tools/escaping/ShellWords.h"
#include "tools/rest/RestSpec.h"
#include "tools/rest/RestSupport.h"

#include <cmath>

namespace {

// What a request sends, as the REST Client's HTTP client sends it: the
// method, the address, one header per name (a later line of a name replaces
// an earlier one), the body with its content type when there is one, and
// whether redirects are followed and certificates checked.
QStringList Sent(const RestSpec& spec) {
  QStringList out{spec.Method.toUpper(), spec.NormalizedURL()};
  QList<std::pair<QString, QString>> headers;
  for (const QString& line : spec.EffectiveHeaders(false)) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QString name = line.left(colon).trimmed();
    headers.removeIf([&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, line.mid(colon + 1).trimmed()});
  }
  // What curl has no form for, the command leaves out.
  headers.removeIf([](const auto& header) { return RestSpec::CurlCannotSend(header.first, header.second.isEmpty()); });
  for (const auto& [name, value] : headers) out << name + QStringLiteral(": ") + value;
  out << (spec.SendsBody() ? spec.ContentType() + QStringLiteral(" body: ") + spec.EffectiveBody()
                           : QStringLiteral("no body"));
  out << QString::number(spec.FollowRedirects) + QString::number(spec.VerifyCertificates);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));

  RestSupport::TokenizeShell(text);
  RestSupport::LooksLikeCurl(text);
  const std::optional<RestSpec> spec = RestSupport::ParseCurl(text);
  if (spec) {
    spec->EffectiveHeaders(true);
    spec->NormalizedURL();
    FUZZ_CHECK(RestSupport::ParseCurl(spec->ToCurl()).has_value());
    // The command written for the request, with each method, reads back as
    // a request that sends the same.
    for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS"}) {
      RestSpec written = *spec;
      written.Method = QLatin1StringView(method);
      const std::optional<RestSpec> back = RestSupport::ParseCurl(written.ToCurl());
      FUZZ_CHECK(back.has_value());
      if (Sent(*back) != Sent(written)) {
        std::fprintf(stderr, "%s\n", FuzzShow(written.ToCurl()).constData());
        FUZZ_CHECK_EQUAL(Sent(*back), Sent(written));
      }
    }
  }
  // Quoting keeps everything but CR LF, which the reader takes for a line end
  // as it would a command's own.
  if (!text.isEmpty() && !text.contains(QStringLiteral("\r\n"))) {
    const QStringList words = RestSupport::TokenizeShell(RestSpec::ShellQuote(text));
    FUZZ_CHECK_EQUAL(words, QStringList{text});
  }
  // The shell escaping of the Backslash Escape tool reads back as one word.
  if (!text.isEmpty()) {
    const QString escaped = BackslashEscape::Escape(text, BackslashEscape::Shell, false, false);
    FUZZ_CHECK_EQUAL(ShellWords::Split(escaped), QStringList{text});
  }
  const std::optional<CurlCommand> command = RestSupport::ReadCurl(text);
  FUZZ_CHECK(command.has_value() == spec.has_value());
  if (command) {
    FUZZ_CHECK(command->request == *spec);
    // The method sent differs from the record's only in letter case.
    FUZZ_CHECK(command->SentMethod().toUpper() == spec->Method);
    // A time limit is a number of seconds, or none.
    FUZZ_CHECK(std::isfinite(command->maxTime) && command->maxTime >= 0);
    // Everything the reader left out is among what an import names.
    const QStringList notImported = RestSupport::NotImported(*command, {QStringLiteral("GET")});
    FUZZ_CHECK(notImported.mid(0, command->leftOut.size()) == command->leftOut);
  }
  return 0;
}
