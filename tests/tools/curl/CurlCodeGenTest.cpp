// Generated code for every language: the exact texts for one request, the
// quoting that keeps any value inside its literal, and the language table.
#include "tools/curl/CurlCodeGen.h"

#include <gtest/gtest.h>

namespace {

using namespace CurlCodeGen;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// POST http://localhost:8080/items, Accept: application/json, JSON body.
RestSpec PostItem() {
  RestSpec spec;
  spec.Method = "POST";
  spec.Url = "http://localhost:8080/items";
  spec.Headers = "Accept: application/json";
  spec.BodyType = RestSpec::BodyJson;
  spec.Body = "{\"id\":1}";
  return spec;
}

RestSpec GetPlain() {
  RestSpec spec;
  spec.Url = "example.com/a";
  spec.BodyType = RestSpec::BodyNone;
  return spec;
}

const char* const kPostItem[] = {
    // JavaScript
    "const response = await fetch(\"http://localhost:8080/items\", {\n  method: \"POST\",\n  headers: {\n"
    "    \"Accept\": \"application/json\",\n    \"Content-Type\": \"application/json\"\n  },\n"
    "  body: \"{\\\"id\\\":1}\"\n});\n\nconst data = await response.text();\nconsole.log(data);",
    // Python
    "import requests\n\nurl = \"http://localhost:8080/items\"\nheaders = {\n    \"Accept\": \"application/json\",\n"
    "    \"Content-Type\": \"application/json\",\n}\npayload = \"{\\\"id\\\":1}\"\n\n"
    "response = requests.request(\"POST\", url, headers=headers, data=payload.encode())\nprint(response.text)",
    // PHP
    "<?php\n$ch = curl_init();\ncurl_setopt_array($ch, [\n    CURLOPT_URL => 'http://localhost:8080/items',\n"
    "    CURLOPT_RETURNTRANSFER => true,\n    CURLOPT_CUSTOMREQUEST => 'POST',\n    CURLOPT_FOLLOWLOCATION => true,\n"
    "    CURLOPT_HTTPHEADER => [\n        'Accept: application/json',\n        'Content-Type: application/json',\n"
    "    ],\n    CURLOPT_POSTFIELDS => '{\"id\":1}',\n]);\n\n$response = curl_exec($ch);\ncurl_close($ch);\n"
    "echo $response;",
    // Go
    "package main\n\nimport (\n\t\"fmt\"\n\t\"io\"\n\t\"net/http\"\n\t\"strings\"\n)\n\nfunc main() {\n"
    "\tbody := strings.NewReader(\"{\\\"id\\\":1}\")\n"
    "\treq, err := http.NewRequest(\"POST\", \"http://localhost:8080/items\", body)\n\tif err != nil {\n"
    "\t\tpanic(err)\n\t}\n\treq.Header.Set(\"Accept\", \"application/json\")\n"
    "\treq.Header.Set(\"Content-Type\", \"application/json\")\n\n\tresp, err := http.DefaultClient.Do(req)\n"
    "\tif err != nil {\n\t\tpanic(err)\n\t}\n\tdefer resp.Body.Close()\n\n\tdata, _ := io.ReadAll(resp.Body)\n"
    "\tfmt.Println(string(data))\n}",
    // C#
    "using System.Net.Http;\nusing System.Text;\n\nusing var client = new HttpClient();\n"
    "var request = new HttpRequestMessage(new HttpMethod(\"POST\"), \"http://localhost:8080/items\");\n"
    "request.Headers.TryAddWithoutValidation(\"Accept\", \"application/json\");\n"
    "request.Content = new StringContent(\"{\\\"id\\\":1}\", Encoding.UTF8, \"application/json\");\n\n"
    "var response = await client.SendAsync(request);\n"
    "Console.WriteLine(await response.Content.ReadAsStringAsync());",
    // Java
    "import java.net.URI;\nimport java.net.http.HttpClient;\nimport java.net.http.HttpRequest;\n"
    "import java.net.http.HttpResponse;\n\nHttpClient client = HttpClient.newHttpClient();\n"
    "HttpRequest request = HttpRequest.newBuilder()\n    .uri(URI.create(\"http://localhost:8080/items\"))\n"
    "    .header(\"Accept\", \"application/json\")\n    .header(\"Content-Type\", \"application/json\")\n"
    "    .method(\"POST\", HttpRequest.BodyPublishers.ofString(\"{\\\"id\\\":1}\"))\n    .build();\n\n"
    "HttpResponse<String> response = client.send(request, HttpResponse.BodyHandlers.ofString());\n"
    "System.out.println(response.body());",
    // Swift
    "import Foundation\n\nvar request = URLRequest(url: URL(string: \"http://localhost:8080/items\")!)\n"
    "request.httpMethod = \"POST\"\nrequest.setValue(\"application/json\", forHTTPHeaderField: \"Accept\")\n"
    "request.setValue(\"application/json\", forHTTPHeaderField: \"Content-Type\")\n"
    "request.httpBody = \"{\\\"id\\\":1}\".data(using: .utf8)\n\n"
    "let task = URLSession.shared.dataTask(with: request) { data, response, error in\n"
    "    if let data = data, let text = String(data: data, encoding: .utf8) {\n        print(text)\n    }\n}\n"
    "task.resume()",
    // Xojo
    "Var http As New URLConnection\nhttp.RequestHeader(\"Accept\") = \"application/json\"\n"
    "http.SetRequestContent(\"{\"\"id\"\":1}\", \"application/json\")\n\nTry\n"
    "  Var response As String = http.SendSync(\"POST\", \"http://localhost:8080/items\", 30)\n"
    "  System.DebugLog(response)\nCatch err As RuntimeException\n  System.DebugLog(err.Message)\nEnd Try",
    // PowerShell
    "$headers = @{\n    'Accept' = 'application/json'\n}\n$body = '{\"id\":1}'\n\n"
    "$response = Invoke-RestMethod -Uri 'http://localhost:8080/items' -Method Post -Headers $headers -Body $body "
    "-ContentType 'application/json'\n$response",
};

TEST(CurlCodeGenTest, PostWithHeaderAndJsonBodyInEveryLanguage) {
  for (qint64 language = 0; language < 9; ++language) {
    EXPECT_EQ(Generate(PostItem(), language), U(kPostItem[language])) << LanguageNames().at(language).toStdString();
  }
}

TEST(CurlCodeGenTest, PlainGetHasTheShortestForm) {
  const qint64 lineCounts[] = {6, 6, 12, 23, 8, 13, 11, 8, 2};
  for (qint64 language = 0; language < 9; ++language) {
    const QString code = Generate(GetPlain(), language);
    EXPECT_EQ(code.count('\n') + 1, lineCounts[language]) << code.toStdString();
    EXPECT_FALSE(code.endsWith('\n'));
  }
  EXPECT_EQ(GenPowerShell(GetPlain()), "$response = Invoke-RestMethod -Uri 'https://example.com/a' -Method Get\n$response");
  EXPECT_TRUE(GenPython(GetPlain()).contains("\nresponse = requests.request(\"GET\", url)\n"));
  EXPECT_TRUE(GenGo(GetPlain()).contains("http.NewRequest(\"GET\", \"https://example.com/a\", nil)"));
}

TEST(CurlCodeGenTest, SwitchesReachOnlyTheLanguagesThatHaveThem) {
  RestSpec spec = PostItem();
  spec.FollowRedirects = false;
  spec.VerifyCertificates = false;
  EXPECT_EQ(GenJavaScript(spec), GenJavaScript(PostItem()));
  EXPECT_EQ(GenGo(spec), GenGo(PostItem()));
  EXPECT_EQ(GenSwift(spec), GenSwift(PostItem()));
  EXPECT_EQ(GenCSharp(spec), GenCSharp(PostItem()));
  EXPECT_TRUE(GenPython(spec).contains("data=payload.encode(), allow_redirects=False, verify=False)"));
  EXPECT_FALSE(GenPHP(spec).contains("CURLOPT_FOLLOWLOCATION"));
  EXPECT_TRUE(GenPHP(spec).contains("\n    CURLOPT_SSL_VERIFYPEER => false,\n"));
  EXPECT_TRUE(GenXojo(spec).startsWith(
      "Var http As New URLConnection\nhttp.FollowRedirects = False\nhttp.AllowCertificateValidation = False\n"));
  EXPECT_TRUE(GenPowerShell(spec).contains("-ContentType 'application/json' -SkipCertificateCheck\n"));
}

TEST(CurlCodeGenTest, ExplicitContentTypeAndAuthorization) {
  RestSpec spec = PostItem();
  spec.Headers = "content-type: text/csv\nX-A: 1";
  spec.AuthKind = RestSpec::AuthBasic;
  spec.AuthUser = "u";
  spec.AuthPass = "p:w";
  EXPECT_EQ(HeaderPairs(spec, true), QStringList({"content-type: text/csv", "X-A: 1", "Authorization: Basic dTpwOnc="}));
  EXPECT_EQ(HeaderPairs(spec, false), QStringList({"X-A: 1", "Authorization: Basic dTpwOnc="}));
  EXPECT_TRUE(GenCSharp(spec).contains(", Encoding.UTF8, \"text/csv\");"));
  EXPECT_FALSE(GenCSharp(spec).contains("content-type"));
  EXPECT_TRUE(GenJava(spec).contains("    .header(\"content-type\", \"text/csv\")\n    .header(\"X-A\""));
  EXPECT_TRUE(GenXojo(spec).contains("http.SetRequestContent(\"{\"\"id\"\":1}\", \"text/csv\")"));
  EXPECT_TRUE(GenPowerShell(spec).contains("-ContentType 'text/csv'"));

  // A GET with body text sends nothing of it.
  RestSpec get = PostItem();
  get.Method = "GET";
  EXPECT_EQ(HeaderPairs(get, true), QStringList({"Accept: application/json"}));
  EXPECT_FALSE(GenJavaScript(get).contains("body"));
  EXPECT_TRUE(GenJavaScript(get).contains("\n  }\n});"));
}

TEST(CurlCodeGenTest, SplitHeader) {
  EXPECT_EQ(SplitHeader("Accept:text/html"), QStringList({"Accept", "text/html"}));
  EXPECT_EQ(SplitHeader("Accept: text/html"), QStringList({"Accept", "text/html"}));
  EXPECT_EQ(SplitHeader("X-Empty:"), QStringList({"X-Empty", ""}));
  EXPECT_EQ(SplitHeader("Host: a.test:8080"), QStringList({"Host", "a.test:8080"}));
}

TEST(CurlCodeGenTest, QuotingFunctions) {
  struct Case {
    QString (*quote)(const QString&);
    const char* text;
    const char* quoted;
  };
  const Case cases[] = {
      {DoubleQuoted, "", "\"\""},
      {DoubleQuoted, "\t", "\"\\t\""},
      {DoubleQuoted, "caf\xC3\xA9 \"q\" \\", "\"caf\xC3\xA9 \\\"q\\\" \\\\\""},
      {DoubleQuoted, "\x07\x0B\b\f\r\n\x7F\xE2\x80\xA8", "\"\\u0007\\u000B\\b\\f\\r\\n\\u007F\\u2028\""},
      {SingleQuoted, "\\'", "'\\\\\\''"},
      {SingleQuoted, "a\nb", "'a\nb'"},
      {SingleQuotedPS, "it's \\", "'it''s \\'"},
      {SingleQuotedPS, "\xE2\x80\x98x\xE2\x80\x99\xE2\x80\x9A\xE2\x80\x9B", "'\xE2\x80\x98\xE2\x80\x98x\xE2\x80\x99\xE2\x80\x99\xE2\x80\x9A\xE2\x80\x9A\xE2\x80\x9B\xE2\x80\x9B'"},
      {XojoString, "\n", "\"\" + Chr(10) + \"\""},
      {XojoString, "a\r\nb\rc\"", "\"a\" + Chr(13) + Chr(10) + \"b\" + Chr(13) + \"c\"\"\""},
      {SwiftQuoted, "\"\\\t\n\r\x07\x1B\xE2\x80\xA8\xC3\xA9\\(x)", "\"\\\"\\\\\\t\\n\\r\\u{7}\\u{1B}\\u{2028}\xC3\xA9\\\\(x)\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.quote(U(c.text)), U(c.quoted)) << c.text;
}

TEST(CurlCodeGenTest, PowerShellQuotesAMethodThatIsNoPlainWord) {
  RestSpec spec = GetPlain();
  spec.Method = "patch";
  EXPECT_TRUE(GenPowerShell(spec).contains(" -Method Patch\n"));
  spec.Method = "GET'; Remove-Item x; '";
  EXPECT_TRUE(GenPowerShell(spec).contains(" -Method 'GET''; Remove-Item x; '''\n"));
  spec.Method = "$(calc)";
  EXPECT_TRUE(GenPowerShell(spec).contains(" -Method '$(calc)'\n"));
}

TEST(CurlCodeGenTest, LanguageTable) {
  const QStringList names = LanguageNames();
  ASSERT_EQ(names.size(), 9);
  EXPECT_EQ(names.at(0), "JavaScript (fetch)");
  EXPECT_EQ(names.at(7), "Xojo (URLConnection)");
  EXPECT_EQ(names.at(8), "PowerShell");
  const char* const highlights[] = {"javascript", "text", "php", "c", "c", "java", "text", "text", "text"};
  for (qint64 i = 0; i < 9; ++i) EXPECT_EQ(HighlightFor(i), highlights[i]) << i;
  for (qint64 outside : {-1, 9}) {
    EXPECT_EQ(HighlightFor(outside), "text");
    EXPECT_EQ(Generate(PostItem(), outside), "");
  }
}

}  // namespace
