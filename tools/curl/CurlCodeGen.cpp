#include "tools/curl/CurlCodeGen.h"

#include "tools/escaping/BackslashEscape.h"

namespace CurlCodeGen {

namespace {

QString Join(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// A method PowerShell can take as a bare word: letters only.
bool IsPlainMethod(const QString& method) {
  if (method.isEmpty()) return false;
  for (QChar c : method) {
    if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
  }
  return true;
}

}  // namespace

QStringList HeaderPairs(const RestSpec& spec, bool includeContentType) {
  return spec.EffectiveHeaders(includeContentType);
}

QStringList SplitHeader(const QString& line) {
  const qsizetype colon = line.indexOf(QLatin1Char(':'));
  if (colon < 0) return {line.trimmed(), QString()};
  return {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()};
}

QString DoubleQuoted(const QString& text) { return BackslashEscape::Escape(text, BackslashEscape::Json, false, true); }

QString SingleQuoted(const QString& text) {
  QString out = text;
  out.replace(QLatin1String("\\"), QLatin1String("\\\\"));
  out.replace(QLatin1String("'"), QLatin1String("\\'"));
  return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString SingleQuotedPS(const QString& text) {
  // PowerShell also ends a single-quoted string at the typographic single
  // quotes, so each of them is doubled like the apostrophe.
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('\'');
  for (QChar c : text) {
    out += c;
    if (c == u'\'' || (c.unicode() >= 0x2018 && c.unicode() <= 0x201B)) out += c;
  }
  out += QLatin1Char('\'');
  return out;
}

QString SwiftQuoted(const QString& text) {
  // Swift knows only \0 \\ \t \n \r \" \' and \u{...}; every other control
  // character and the line separators go as \u{...} so the literal compiles.
  QString out = QStringLiteral("\"");
  for (char32_t c : text.toUcs4()) {
    switch (c) {
      case U'"': out += QLatin1String("\\\""); break;
      case U'\\': out += QLatin1String("\\\\"); break;
      case U'\t': out += QLatin1String("\\t"); break;
      case U'\n': out += QLatin1String("\\n"); break;
      case U'\r': out += QLatin1String("\\r"); break;
      default:
        if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029) {
          out += QLatin1String("\\u{") + QString::number(uint(c), 16).toUpper() + QLatin1Char('}');
        } else {
          out += QString::fromUcs4(&c, 1);
        }
    }
  }
  out += QLatin1Char('"');
  return out;
}

QString XojoString(const QString& text) {
  QString out = text;
  out.replace(QLatin1String("\""), QLatin1String("\"\""));
  out.replace(QLatin1String("\r\n"), QLatin1String("\" + Chr(13) + Chr(10) + \""));
  out.replace(QLatin1String("\n"), QLatin1String("\" + Chr(10) + \""));
  out.replace(QLatin1String("\r"), QLatin1String("\" + Chr(13) + \""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

QString GenJavaScript(const RestSpec& spec) {
  const QStringList headers = HeaderPairs(spec, true);
  const bool body = spec.SendsBody();
  QStringList lines;
  lines << "const response = await fetch(" + DoubleQuoted(spec.NormalizedURL()) + ", {";
  lines << "  method: " + DoubleQuoted(spec.Method) + ",";
  if (!headers.isEmpty()) {
    lines << QStringLiteral("  headers: {");
    for (qsizetype i = 0; i < headers.size(); ++i) {
      const QStringList pair = SplitHeader(headers.at(i));
      lines << "    " + DoubleQuoted(pair.at(0)) + ": " + DoubleQuoted(pair.at(1)) +
                   (i + 1 < headers.size() ? "," : "");
    }
    lines << (body ? QStringLiteral("  },") : QStringLiteral("  }"));
  }
  if (body) lines << "  body: " + DoubleQuoted(spec.EffectiveBody());
  lines << QStringLiteral("});") << QString() << QStringLiteral("const data = await response.text();")
        << QStringLiteral("console.log(data);");
  return Join(lines);
}

QString GenPython(const RestSpec& spec) {
  const QStringList headers = HeaderPairs(spec, true);
  const bool body = spec.SendsBody();
  QStringList lines;
  lines << QStringLiteral("import requests") << QString() << "url = " + DoubleQuoted(spec.NormalizedURL());
  if (!headers.isEmpty()) {
    lines << QStringLiteral("headers = {");
    for (const QString& header : headers) {
      const QStringList pair = SplitHeader(header);
      lines << "    " + DoubleQuoted(pair.at(0)) + ": " + DoubleQuoted(pair.at(1)) + ",";
    }
    lines << QStringLiteral("}");
  }
  if (body) lines << "payload = " + DoubleQuoted(spec.EffectiveBody());
  lines << QString();
  QString call = "response = requests.request(" + DoubleQuoted(spec.Method) + ", url";
  if (!headers.isEmpty()) call += QLatin1String(", headers=headers");
  // requests hands a str body to http.client, which encodes it as Latin-1
  // and fails on other characters; UTF-8 bytes go through as they are.
  if (body) call += QLatin1String(", data=payload.encode()");
  if (!spec.FollowRedirects) call += QLatin1String(", allow_redirects=False");
  if (!spec.VerifyCertificates) call += QLatin1String(", verify=False");
  lines << call + ")" << QStringLiteral("print(response.text)");
  return Join(lines);
}

QString GenPHP(const RestSpec& spec) {
  const QStringList headers = HeaderPairs(spec, true);
  QStringList lines;
  lines << QStringLiteral("<?php") << QStringLiteral("$ch = curl_init();") << QStringLiteral("curl_setopt_array($ch, [")
        << "    CURLOPT_URL => " + SingleQuoted(spec.NormalizedURL()) + ","
        << QStringLiteral("    CURLOPT_RETURNTRANSFER => true,")
        << "    CURLOPT_CUSTOMREQUEST => " + SingleQuoted(spec.Method) + ",";
  if (spec.FollowRedirects) lines << QStringLiteral("    CURLOPT_FOLLOWLOCATION => true,");
  if (!spec.VerifyCertificates) lines << QStringLiteral("    CURLOPT_SSL_VERIFYPEER => false,");
  if (!headers.isEmpty()) {
    lines << QStringLiteral("    CURLOPT_HTTPHEADER => [");
    for (const QString& header : headers) lines << "        " + SingleQuoted(header) + ",";
    lines << QStringLiteral("    ],");
  }
  if (spec.SendsBody()) lines << "    CURLOPT_POSTFIELDS => " + SingleQuoted(spec.EffectiveBody()) + ",";
  lines << QStringLiteral("]);") << QString() << QStringLiteral("$response = curl_exec($ch);")
        << QStringLiteral("curl_close($ch);") << QStringLiteral("echo $response;");
  return Join(lines);
}

QString GenGo(const RestSpec& spec) {
  const bool body = spec.SendsBody();
  QStringList lines;
  lines << QStringLiteral("package main") << QString() << QStringLiteral("import (") << QStringLiteral("\t\"fmt\"")
        << QStringLiteral("\t\"io\"") << QStringLiteral("\t\"net/http\"");
  if (body) lines << QStringLiteral("\t\"strings\"");
  lines << QStringLiteral(")") << QString() << QStringLiteral("func main() {");
  if (body) lines << "\tbody := strings.NewReader(" + DoubleQuoted(spec.EffectiveBody()) + ")";
  lines << "\treq, err := http.NewRequest(" + DoubleQuoted(spec.Method) + ", " + DoubleQuoted(spec.NormalizedURL()) +
               (body ? ", body)" : ", nil)");
  lines << QStringLiteral("\tif err != nil {") << QStringLiteral("\t\tpanic(err)") << QStringLiteral("\t}");
  for (const QString& header : HeaderPairs(spec, true)) {
    const QStringList pair = SplitHeader(header);
    lines << "\treq.Header.Set(" + DoubleQuoted(pair.at(0)) + ", " + DoubleQuoted(pair.at(1)) + ")";
  }
  lines << QString() << QStringLiteral("\tresp, err := http.DefaultClient.Do(req)") << QStringLiteral("\tif err != nil {")
        << QStringLiteral("\t\tpanic(err)") << QStringLiteral("\t}") << QStringLiteral("\tdefer resp.Body.Close()")
        << QString() << QStringLiteral("\tdata, _ := io.ReadAll(resp.Body)")
        << QStringLiteral("\tfmt.Println(string(data))") << QStringLiteral("}");
  return Join(lines);
}

QString GenCSharp(const RestSpec& spec) {
  QStringList lines;
  lines << QStringLiteral("using System.Net.Http;") << QStringLiteral("using System.Text;") << QString()
        << QStringLiteral("using var client = new HttpClient();")
        << "var request = new HttpRequestMessage(new HttpMethod(" + DoubleQuoted(spec.Method) + "), " +
               DoubleQuoted(spec.NormalizedURL()) + ");";
  for (const QString& header : HeaderPairs(spec, false)) {
    const QStringList pair = SplitHeader(header);
    lines << "request.Headers.TryAddWithoutValidation(" + DoubleQuoted(pair.at(0)) + ", " + DoubleQuoted(pair.at(1)) +
                 ");";
  }
  if (spec.SendsBody()) {
    lines << "request.Content = new StringContent(" + DoubleQuoted(spec.EffectiveBody()) + ", Encoding.UTF8, " +
                 DoubleQuoted(spec.ContentType()) + ");";
  }
  lines << QString() << QStringLiteral("var response = await client.SendAsync(request);")
        << QStringLiteral("Console.WriteLine(await response.Content.ReadAsStringAsync());");
  return Join(lines);
}

QString GenJava(const RestSpec& spec) {
  QStringList lines;
  lines << QStringLiteral("import java.net.URI;") << QStringLiteral("import java.net.http.HttpClient;")
        << QStringLiteral("import java.net.http.HttpRequest;") << QStringLiteral("import java.net.http.HttpResponse;")
        << QString() << QStringLiteral("HttpClient client = HttpClient.newHttpClient();")
        << QStringLiteral("HttpRequest request = HttpRequest.newBuilder()")
        << "    .uri(URI.create(" + DoubleQuoted(spec.NormalizedURL()) + "))";
  for (const QString& header : HeaderPairs(spec, true)) {
    const QStringList pair = SplitHeader(header);
    lines << "    .header(" + DoubleQuoted(pair.at(0)) + ", " + DoubleQuoted(pair.at(1)) + ")";
  }
  if (spec.SendsBody()) {
    lines << "    .method(" + DoubleQuoted(spec.Method) + ", HttpRequest.BodyPublishers.ofString(" +
                 DoubleQuoted(spec.EffectiveBody()) + "))";
  } else {
    lines << "    .method(" + DoubleQuoted(spec.Method) + ", HttpRequest.BodyPublishers.noBody())";
  }
  lines << QStringLiteral("    .build();") << QString()
        << QStringLiteral(
               "HttpResponse<String> response = client.send(request, HttpResponse.BodyHandlers.ofString());")
        << QStringLiteral("System.out.println(response.body());");
  return Join(lines);
}

QString GenSwift(const RestSpec& spec) {
  QStringList lines;
  lines << QStringLiteral("import Foundation") << QString()
        << "var request = URLRequest(url: URL(string: " + SwiftQuoted(spec.NormalizedURL()) + ")!)"
        << "request.httpMethod = " + SwiftQuoted(spec.Method);
  for (const QString& header : HeaderPairs(spec, true)) {
    const QStringList pair = SplitHeader(header);
    lines << "request.setValue(" + SwiftQuoted(pair.at(1)) + ", forHTTPHeaderField: " + SwiftQuoted(pair.at(0)) + ")";
  }
  if (spec.SendsBody()) lines << "request.httpBody = " + SwiftQuoted(spec.EffectiveBody()) + ".data(using: .utf8)";
  lines << QString() << QStringLiteral("let task = URLSession.shared.dataTask(with: request) { data, response, error in")
        << QStringLiteral("    if let data = data, let text = String(data: data, encoding: .utf8) {")
        << QStringLiteral("        print(text)") << QStringLiteral("    }") << QStringLiteral("}")
        << QStringLiteral("task.resume()");
  return Join(lines);
}

QString GenXojo(const RestSpec& spec) {
  QStringList lines;
  lines << QStringLiteral("Var http As New URLConnection");
  if (!spec.FollowRedirects) lines << QStringLiteral("http.FollowRedirects = False");
  if (!spec.VerifyCertificates) lines << QStringLiteral("http.AllowCertificateValidation = False");
  for (const QString& header : HeaderPairs(spec, false)) {
    const QStringList pair = SplitHeader(header);
    lines << "http.RequestHeader(" + XojoString(pair.at(0)) + ") = " + XojoString(pair.at(1));
  }
  if (spec.SendsBody()) {
    lines << "http.SetRequestContent(" + XojoString(spec.EffectiveBody()) + ", " + XojoString(spec.ContentType()) + ")";
  }
  lines << QString() << QStringLiteral("Try")
        << "  Var response As String = http.SendSync(" + XojoString(spec.Method) + ", " +
               XojoString(spec.NormalizedURL()) + ", 30)"
        << QStringLiteral("  System.DebugLog(response)") << QStringLiteral("Catch err As RuntimeException")
        << QStringLiteral("  System.DebugLog(err.Message)") << QStringLiteral("End Try");
  return Join(lines);
}

QString GenPowerShell(const RestSpec& spec) {
  const QStringList headers = HeaderPairs(spec, false);
  const bool body = spec.SendsBody();
  QStringList lines;
  if (!headers.isEmpty()) {
    lines << QStringLiteral("$headers = @{");
    for (const QString& header : headers) {
      const QStringList pair = SplitHeader(header);
      lines << "    " + SingleQuotedPS(pair.at(0)) + " = " + SingleQuotedPS(pair.at(1));
    }
    lines << QStringLiteral("}");
  }
  if (body) lines << "$body = " + SingleQuotedPS(spec.EffectiveBody());
  if (!headers.isEmpty() || body) lines << QString();
  // A bare word is an argument PowerShell reads literally only when it holds
  // no quote, variable or operator; anything else goes quoted.
  const QString method = IsPlainMethod(spec.Method)
                             ? spec.Method.left(1).toUpper() + spec.Method.mid(1).toLower()
                             : SingleQuotedPS(spec.Method);
  QString call = "$response = Invoke-RestMethod -Uri " + SingleQuotedPS(spec.NormalizedURL()) + " -Method " + method;
  if (!headers.isEmpty()) call += QLatin1String(" -Headers $headers");
  if (body) call += " -Body $body -ContentType " + SingleQuotedPS(spec.ContentType());
  if (!spec.VerifyCertificates) call += QLatin1String(" -SkipCertificateCheck");
  lines << call << QStringLiteral("$response");
  return Join(lines);
}

QString Generate(const RestSpec& spec, qint64 language) {
  switch (language) {
    case 0: return GenJavaScript(spec);
    case 1: return GenPython(spec);
    case 2: return GenPHP(spec);
    case 3: return GenGo(spec);
    case 4: return GenCSharp(spec);
    case 5: return GenJava(spec);
    case 6: return GenSwift(spec);
    case 7: return GenXojo(spec);
    case 8: return GenPowerShell(spec);
    default: return {};
  }
}

QStringList LanguageNames() {
  return {"JavaScript (fetch)", "Python (requests)",  "PHP (cURL)",           "Go (net/http)", "C# (HttpClient)",
          "Java (HttpClient)",  "Swift (URLSession)", "Xojo (URLConnection)", "PowerShell"};
}

QString HighlightFor(qint64 language) {
  switch (language) {
    case 0: return QStringLiteral("javascript");
    case 2: return QStringLiteral("php");
    case 5: return QStringLiteral("java");
    case 3:
    case 4: return QStringLiteral("c");
    default: return QStringLiteral("text");
  }
}

}  // namespace CurlCodeGen
