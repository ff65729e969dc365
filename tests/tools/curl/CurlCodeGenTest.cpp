// Generated code for every language: the exact texts for one request, the
// quoting that keeps any value inside its literal, and the language table.
#include "tools/curl/CurlCodeGen.h"
#include "tools/rest/RestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace CurlCodeGen;

// Decodes as UTF-8, so that text given here as byte escapes, such as C3 A9 for one accented
// letter, compares as characters with the generated code.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// POST http://localhost:8080/items, Accept: application/json, JSON body.
RestSpec PostItem() {
  // The fields left unset keep their defaults, and the texts in kPostItem rest on them: redirects
  // are followed, as in CURLOPT_FOLLOWLOCATION => true, and no certificate switch appears. A
  // changed default in RestSpec would show up here first.
  RestSpec spec;
  spec.Method = "POST";
  spec.Url = "http://localhost:8080/items";
  spec.Headers = "Accept: application/json";
  // No Content-Type stands among the headers, so the application/json in the expected texts comes
  // from this body type.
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

// Indexed by language number, 0 for JavaScript to 8 for PowerShell, in the order written here.
// That order has to match LanguageNames() and the bare numbers used in the tests below. The texts
// are compared whole, so a changed space, comma or blank line in a generator fails the test.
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
    "    CURLOPT_MAXREDIRS => 50,\n"
    "    CURLOPT_HTTPHEADER => [\n        'Accept: application/json',\n        'Content-Type: application/json',\n"
    "    ],\n    CURLOPT_POSTFIELDS => '{\"id\":1}',\n]);\n\n$response = curl_exec($ch);\ncurl_close($ch);\n"
    "echo $response;",
    // Go
    "package main\n\nimport (\n\t\"fmt\"\n\t\"io\"\n\t\"net/http\"\n\t\"strings\"\n)\n\nfunc main() {\n"
    "\tbody := strings.NewReader(\"{\\\"id\\\":1}\")\n"
    "\treq, err := http.NewRequest(\"POST\", \"http://localhost:8080/items\", body)\n\tif err != nil {\n"
    "\t\tpanic(err)\n\t}\n\treq.Header.Set(\"Accept\", \"application/json\")\n"
    "\treq.Header.Set(\"Content-Type\", \"application/json\")\n\n\tclient := &http.Client{\n"
    "\t\tCheckRedirect: func(req *http.Request, via []*http.Request) error {\n\t\t\tif len(via) > 50 {\n"
    "\t\t\t\treturn fmt.Errorf(\"stopped after 50 redirects\")\n\t\t\t}\n"
    "\t\t\tif referer := via[0].Header.Get(\"Referer\"); referer != \"\" {\n"
    "\t\t\t\treq.Header.Set(\"Referer\", referer)\n\t\t\t} else {\n\t\t\t\treq.Header.Del(\"Referer\")\n"
    "\t\t\t}\n\t\t\treturn nil\n\t\t},\n\t}\n\tresp, err := client.Do(req)\n"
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
    "import java.net.http.HttpResponse;\n\n"
    "System.setProperty(\"jdk.httpclient.redirects.retrylimit\", \"50\");\n"
    "HttpClient client = HttpClient.newBuilder().followRedirects(HttpClient.Redirect.ALWAYS).build();\n"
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
  // Lines of code per language for a request without headers or body. PHP, for example, has 13:
  // the 18 lines of its entry in kPostItem less four for CURLOPT_HTTPHEADER and one for
  // CURLOPT_POSTFIELDS.
  const qint64 lineCounts[] = {6, 6, 13, 36, 8, 14, 11, 8, 2};
  for (qint64 language = 0; language < 9; ++language) {
    const QString code = Generate(GetPlain(), language);
    // Line breaks separate the lines and none follows the last, hence the added 1; the next check
    // holds the code to that.
    EXPECT_EQ(code.count('\n') + 1, lineCounts[language]) << code.toStdString();
    EXPECT_FALSE(code.endsWith('\n'));
  }
  EXPECT_EQ(GenPowerShell(GetPlain()),
            "$response = Invoke-RestMethod -Uri 'https://example.com/a' -Method Get\n$response");
  // The line breaks at both ends pin the whole statement: no headers, data or other argument may
  // follow the URL.
  EXPECT_TRUE(GenPython(GetPlain()).contains("\nresponse = requests.request(\"GET\", url)\n"));
  EXPECT_TRUE(GenGo(GetPlain()).contains("http.NewRequest(\"GET\", \"https://example.com/a\", nil)"));
}

// curl follows redirects only with -L and checks certificates unless -k;
// each client is told so where its defaults differ and it has the switch.
TEST(CurlCodeGenTest, RedirectAndCertificateSwitches) {
  RestSpec spec = PostItem();
  // PostItem() has both switches on. Turning both off makes each generator write its two changes
  // in one text, which also tests how they stand together.
  spec.FollowRedirects = false;
  spec.VerifyCertificates = false;
  const QString js = GenJavaScript(spec);
  // Node reads this variable for the whole process, so the assignment has to come before the
  // fetch; startsWith checks the place as well as the text.
  EXPECT_TRUE(js.startsWith("process.env.NODE_TLS_REJECT_UNAUTHORIZED = \"0\";\nconst response")) << js.toStdString();
  // The body line gains a comma because another option now follows it. In kPostItem it is the last
  // option and has none.
  EXPECT_TRUE(js.contains("\n  body: \"{\\\"id\\\":1}\",\n  redirect: \"manual\"\n});")) << js.toStdString();
  EXPECT_TRUE(GenPython(spec).contains("data=payload.encode(), allow_redirects=False, verify=False)"));
  // libcurl does not follow redirects unless told to, so leaving the option out is enough to turn
  // following off.
  EXPECT_FALSE(GenPHP(spec).contains("CURLOPT_FOLLOWLOCATION"));
  // libcurl checks the certificate chain and the host name under separate options, so -k needs
  // both.
  EXPECT_TRUE(GenPHP(spec).contains("\n    CURLOPT_SSL_VERIFYPEER => false,\n    CURLOPT_SSL_VERIFYHOST => 0,\n"));
  const QString go = GenGo(spec);
  // The extra import takes its sorted place ahead of fmt, and it may stand there only because the
  // code uses it: Go rejects an unused import.
  EXPECT_TRUE(go.contains("\t\"crypto/tls\"\n\t\"fmt\"")) << go.toStdString();
  // ErrUseLastResponse makes Go's client hand back the redirect response itself with its body
  // open. Another error returned here would make client.Do fail instead.
  EXPECT_TRUE(
      go.contains("\tclient := &http.Client{\n\t\tCheckRedirect: func(req *http.Request, via []*http.Request) "
                  "error {\n\t\t\treturn http.ErrUseLastResponse\n\t\t},\n\t\tTransport: &http.Transport{"
                  "TLSClientConfig: &tls.Config{InsecureSkipVerify: true}},\n\t}\n\tresp, err := client.Do(req)"))
      << go.toStdString();
  const QString cs = GenCSharp(spec);
  // The handler is set up before it is passed to the client, since HttpClientHandler refuses
  // changes to its properties once a request has started.
  EXPECT_TRUE(
      cs.contains("var handler = new HttpClientHandler();\nhandler.AllowAutoRedirect = false;\n"
                  "handler.ServerCertificateCustomValidationCallback = (message, certificate, chain, errors) => "
                  "true;\nusing var client = new HttpClient(handler);\n"))
      << cs.toStdString();
  const QString java = GenJava(spec);
  // Java's HttpClient follows no redirects by default, so with FollowRedirects off the builder
  // carries the SSL context and no redirect call.
  EXPECT_TRUE(
      java.contains("\n}}, null);\nHttpClient client = HttpClient.newBuilder().sslContext(insecure).build();\n"))
      << java.toStdString();
  // The context covers the certificate chain; the host name check is switched off through a system
  // property of its own.
  EXPECT_TRUE(
      java.contains("System.setProperty(\"jdk.internal.httpclient.disableHostnameVerification\", \"true\");\n"));
  // With following back on, both builder calls have to chain in one statement, the SSL context
  // first.
  spec.FollowRedirects = true;
  EXPECT_TRUE(GenJava(spec).contains(
      "HttpClient.newBuilder().sslContext(insecure).followRedirects(HttpClient.Redirect.ALWAYS).build();\n"));
  spec.FollowRedirects = false;
  // Neither switch changes the Swift text, so it equals the one for the default request. What is
  // lost is reported by NotCarried, checked below.
  EXPECT_EQ(GenSwift(spec), GenSwift(PostItem()));
  // Properties of the connection are written directly after it is made, ahead of the headers and
  // the request.
  EXPECT_TRUE(GenXojo(spec).startsWith(
      "Var http As New URLConnection\nhttp.FollowRedirects = False\nhttp.AllowCertificateValidation = False\n"));
  // PowerShell writes the certificate switch at the end of the call. Its redirect setting has no
  // counterpart in the code and turns up in the list below.
  EXPECT_TRUE(GenPowerShell(spec).contains("-ContentType 'application/json' -SkipCertificateCheck\n"));

  // What a language has no switch for is said, not dropped.
  const QStringList expected[] = {
      {},
      {},
      {},
      {},
      {},
      {},
      {"not following redirects (this client follows them)", "-k (certificates are still checked)"},
      {},
      {"not following redirects (this client follows them)"}};
  // The lists stand in language order: Swift, number 6, loses both switches, and PowerShell,
  // number 8, loses the redirect one. The others write both into their code and report nothing.
  for (qint64 language = 0; language < 9; ++language)
    EXPECT_EQ(NotCarried(spec, language), expected[language]) << language;
  // The same request with the default switches reports nothing in any language, so the notes
  // depend on the settings and not on the language alone.
  for (qint64 language = 0; language < 9; ++language) EXPECT_TRUE(NotCarried(PostItem(), language).isEmpty());
}

// curl sends -X as written; the code does too, except where the client
// capitalises it, which the status then says.
TEST(CurlCodeGenTest, MethodAsWritten) {
  // The -L matters in these commands. Without it, Swift and PowerShell would add their note about
  // redirects to NotCarried, and the exact lists compared below would no longer match.
  const CurlCommand post = RestSupport::ReadCurl("curl -L -X post -d a=1 http://localhost/x").value();
  // Six fragments for languages 0 to 5, matching the bound of the loop below. Code for fetch and
  // requests keeps the small letters too, although those clients send POST; the difference is told
  // by NotCarried.
  const char* const written[] = {
      "  method: \"post\",",        "requests.request(\"post\", url", "CURLOPT_CUSTOMREQUEST => 'post',",
      "http.NewRequest(\"post\", ", "new HttpMethod(\"post\")",       ".method(\"post\", "};
  for (qint64 language = 0; language < 6; ++language)
    EXPECT_TRUE(Generate(post, language).contains(written[language])) << Generate(post, language).toStdString();

  const CurlCommand patch = RestSupport::ReadCurl("curl -L -X patch http://localhost/x").value();
  const CurlCommand upper = RestSupport::ReadCurl("curl -L -X PATCH http://localhost/x").value();
  for (qint64 language = 0; language < 9; ++language) {
    // The clients that turn post into POST: fetch, requests, the C# HttpClient and PowerShell.
    const bool capitalises = language == 0 || language == 1 || language == 4 || language == 8;
    EXPECT_EQ(NotCarried(post, language), capitalises ? QStringList{"-X post (sent as POST)"} : QStringList())
        << language;
    // fetch keeps the letters of a method it does not know by name.
    const bool patchCapitalised = language == 1 || language == 4 || language == 8;
    // The fetch standard capitalises a fixed set of methods that includes POST but not PATCH. So
    // language 0 is in the list for post and missing from the one for patch.
    EXPECT_EQ(NotCarried(patch, language), patchCapitalised ? QStringList{"-X patch (sent as PATCH)"} : QStringList())
        << language;
    // A method already in capitals is sent as written by every client, so there is no difference
    // to report.
    EXPECT_TRUE(NotCarried(upper, language).isEmpty()) << language;
  }
}

// -m limits the whole transfer: each language's code carries it in its
// client's own terms, or the status names it. A command without -m, or with
// a limit of 0, sets no limit anywhere.
TEST(CurlCodeGenTest, TimeLimit) {
  // Each row gives an option, the fragment expected per language and the note expected per
  // language, both indexed by language number. A null fragment means that no code is looked for.
  // Clients that take milliseconds or fractions carry 2.5 as 2500 or 2.5; Xojo and PowerShell take
  // whole seconds, so 2.5 becomes 3 and 0.25 becomes 1, with a note. The 20 needs no rounding and
  // gets none.
  const struct {
    const char* option;
    const char* code[9];
    QStringList notCarried[9];
  } cases[] = {
      {"-m 20",
       {"  signal: AbortSignal.timeout(20000)\n});", ", timeout=20)", "    CURLOPT_TIMEOUT_MS => 20000,\n",
        "\t\tTimeout: 20000 * time.Millisecond,\n", "client.Timeout = System.TimeSpan.FromMilliseconds(20000);\n",
        "    .timeout(java.time.Duration.ofMillis(20000))\n", nullptr, ", 20)\n", " -TimeoutSec 20\n"},
       {{}, {}, {}, {}, {}, {}, {"-m 20 (no time limit is set)"}, {}, {}}},
      {"--max-time 2.5",
       {"AbortSignal.timeout(2500)", ", timeout=2.5)", "CURLOPT_TIMEOUT_MS => 2500,",
        "Timeout: 2500 * time.Millisecond,", "FromMilliseconds(2500);", "Duration.ofMillis(2500)", nullptr, ", 3)\n",
        " -TimeoutSec 3\n"},
       {{},
        {},
        {},
        {},
        {},
        {},
        {"-m 2.5 (no time limit is set)"},
        {"-m 2.5 (rounded up to 3 seconds)"},
        {"-m 2.5 (rounded up to 3 seconds)"}}},
      {"-m 0.25",
       {"AbortSignal.timeout(250)", ", timeout=0.25)", "CURLOPT_TIMEOUT_MS => 250,", "Timeout: 250 * time.Millisecond,",
        "FromMilliseconds(250);", "Duration.ofMillis(250)", nullptr, ", 1)\n", " -TimeoutSec 1\n"},
       {{},
        {},
        {},
        {},
        {},
        {},
        {"-m 0.25 (no time limit is set)"},
        {"-m 0.25 (rounded up to 1 second)"},
        {"-m 0.25 (rounded up to 1 second)"}}},
  };
  for (const auto& row : cases) {
    // The -L again keeps redirect notes out of the lists, so a row has to name nothing but what
    // happens to the time limit.
    const CurlCommand command = RestSupport::ReadCurl(QString("curl -L ") + row.option + " http://localhost/x").value();
    for (qint64 language = 0; language < 9; ++language) {
      SCOPED_TRACE(std::string(row.option) + " in language " + std::to_string(language));
      const QString code = Generate(command, language);
      // Swift's fragments are null: its code sets no limit, and the note checked below is its
      // whole expectation.
      if (row.code[language]) {
        EXPECT_TRUE(code.contains(U(row.code[language]))) << code.toStdString();
      }
      EXPECT_EQ(NotCarried(command, language), row.notCarried[language]);
    }
  }

  // Go's client needs the time package only when it is used.
  EXPECT_TRUE(GenGo(RestSupport::ReadCurl("curl -m 5 http://x").value()).contains("\t\"time\"\n"));
  // Three ways to set no limit: no option, a zero, and 0.0001 seconds. The last is a tenth of a
  // millisecond, too small to count as one, and has to behave like zero instead of leaving a limit
  // of 0 in the code.
  for (const char* none :
       {"curl -L http://localhost/x", "curl -L -m 0 http://localhost/x", "curl -L -m 0.0001 http://localhost/x"}) {
    const CurlCommand command = RestSupport::ReadCurl(none).value();
    for (qint64 language = 0; language < 9; ++language) {
      const QString code = Generate(command, language);
      // One trace of a limit per client, plus Go's import. Xojo has no mark here because its limit
      // is the third argument of SendSync, which is present without -m too, as the 30 in kPostItem
      // shows.
      for (const char* mark : {"AbortSignal", "timeout=", "CURLOPT_TIMEOUT", "Timeout:", "\"time\"", "client.Timeout",
                               ".timeout(", "-TimeoutSec"}) {
        EXPECT_FALSE(code.contains(mark)) << none << " in " << language << ":\n" << code.toStdString();
      }
      // A limit that is absent or zero loses nothing, so even Swift, which cannot carry one, stays
      // silent.
      EXPECT_TRUE(NotCarried(command, language).isEmpty()) << none << " in " << language;
    }
  }
  // A limit that is not a number is named, not guessed at.
  EXPECT_EQ(NotCarried(RestSupport::ReadCurl("curl -m soon http://x").value(), 1),
            QStringList{"-m soon (not a number of seconds)"});
}

// With -L, Go follows as curl does: up to 50 redirects, with no Referer of
// its own (only the one the command gives).
TEST(CurlCodeGenTest, GoFollowsRedirectsWithoutAReferer) {
  const QString go = GenGo(RestSupport::ReadCurl("curl -L http://localhost/x").value());
  // Go passes the requests made so far in via. At the 50th redirect it holds 50 and the request
  // goes on; at the 51st it holds 51 and the client stops. A test with >= would allow one redirect
  // fewer.
  EXPECT_TRUE(go.contains("\t\t\tif len(via) > 50 {\n")) << go.toStdString();
  // Go's client fills in Referer before it calls CheckRedirect, so the function has to remove it
  // again. The generated code first looks at via[0], the request as the command gave it, and puts
  // that Referer back if there is one.
  EXPECT_TRUE(go.contains("\t\t\t\treq.Header.Del(\"Referer\")\n")) << go.toStdString();
  // This value would stop at the first redirect; it belongs to the code without -L.
  EXPECT_FALSE(go.contains("ErrUseLastResponse"));
  // Go's default client gives up after 10 redirects, so the code has to build a client of its own.
  EXPECT_FALSE(go.contains("DefaultClient"));
}

// With -L, a POST that curl chose for data becomes a GET after a 302, as
// libcurl does it for a POST of its own; a method given with -X is kept.
TEST(CurlCodeGenTest, PhpPostOfDataFollowsAsCurlDoes) {
  // The first two rows differ just in -X. A custom request name is used again after a redirect,
  // while CURLOPT_POST lets libcurl switch to GET. The third row has no -L, so no redirect is
  // followed and the custom name changes nothing.
  const struct {
    const char* command;
    const char* line;
  } cases[] = {
      {"curl -L -d a=1 http://x", "    CURLOPT_POST => true,\n"},
      {"curl -L -X POST -d a=1 http://x", "    CURLOPT_CUSTOMREQUEST => 'POST',\n"},
      {"curl -d a=1 http://x", "    CURLOPT_CUSTOMREQUEST => 'POST',\n"},
      {"curl -L -X PUT -d a=1 http://x", "    CURLOPT_CUSTOMREQUEST => 'PUT',\n"},
  };
  for (const auto& c : cases) {
    const QString php = GenPHP(*RestSupport::ReadCurl(c.command));
    EXPECT_TRUE(php.contains(c.line)) << php.toStdString();
    // Exactly one of the two options may appear, since a custom name beside CURLOPT_POST would
    // override the method after a redirect. The arrow is part of the first search because
    // CURLOPT_POSTFIELDS begins with the same letters.
    EXPECT_EQ(php.count("CURLOPT_POST =>") + php.count("CURLOPT_CUSTOMREQUEST"), 1) << c.command;
  }
}

TEST(CurlCodeGenTest, HeadInPhpAsksForNoBody) {
  RestSpec head = GetPlain();
  head.Method = "HEAD";
  const QString php = GenPHP(head);
  // With HEAD given as a custom name libcurl would still expect the body that the response headers
  // announce. CURLOPT_NOBODY makes it a real HEAD, which ends with the headers.
  EXPECT_TRUE(php.contains("\n    CURLOPT_RETURNTRANSFER => true,\n    CURLOPT_NOBODY => true,\n"))
      << php.toStdString();
  EXPECT_FALSE(php.contains("CURLOPT_CUSTOMREQUEST"));
}

TEST(CurlCodeGenTest, JavaLeavesOutHeadersItsClientRefuses) {
  RestSpec spec = GetPlain();
  // Five of these names are refused by the builder of Java's HttpRequest, which throws when given
  // one; X-A is the single one it takes. The small letters of host test that names are compared
  // without regard to case.
  spec.Headers = "Connection: keep-alive\nhost: a.test\nX-A: 1\nExpect: 100-continue\nUpgrade: h2c\nContent-Length: 3";
  const QString java = GenJava(spec);
  // Each header left out gives way to a comment in its own place, with the name as the command
  // spelled it, so the order of the lines still follows the request.
  EXPECT_TRUE(
      java.contains("    // Connection is left out: the client sets it itself and refuses it here.\n"
                    "    // host is left out: the client sets it itself and refuses it here.\n"
                    "    .header(\"X-A\", \"1\")\n"))
      << java.toStdString();
  // Six headers went in: one is set and five are explained, so none disappears without a trace.
  EXPECT_EQ(java.count(".header("), 1);
  EXPECT_EQ(java.count("is left out"), 5);
}

// curl sends the body of "-X GET -d"; the clients that can, do too.
TEST(CurlCodeGenTest, BodyWithGet) {
  // The command starts from the plain GET and gets its body by hand. bodyWithGet is what lets the
  // body through: a GET with body text but without this mark sends none of it, as
  // ExplicitContentTypeAndAuthorization shows.
  CurlCommand command(GetPlain());
  command.request.Body = "a=1";
  command.request.BodyType = RestSpec::BodyForm;
  command.bodyWithGet = true;
  EXPECT_TRUE(GenPython(command).contains("payload = \"a=1\"\n"));
  EXPECT_TRUE(GenPHP(command).contains("CURLOPT_CUSTOMREQUEST => 'GET',"));
  EXPECT_TRUE(GenPHP(command).contains("CURLOPT_POSTFIELDS => 'a=1',"));
  EXPECT_TRUE(GenGo(command).contains("http.NewRequest(\"GET\", \"https://example.com/a\", body)"));
  EXPECT_TRUE(GenJava(command).contains(".method(\"GET\", HttpRequest.BodyPublishers.ofString(\"a=1\"))"));
  // No Content-Type header was given, so the type named here follows from BodyForm.
  EXPECT_TRUE(
      GenCSharp(command).contains("new StringContent(\"a=1\", Encoding.UTF8, "
                                  "\"application/x-www-form-urlencoded\");"));
  // fetch, URLSession and PowerShell. The value must be missing from their code altogether, not
  // left in an unused variable, and the note has to say so.
  for (qint64 language : {0, 6, 8}) {
    EXPECT_FALSE(Generate(command, language).contains("a=1")) << language;
    EXPECT_EQ(NotCarried(command, language), QStringList({"the body of the GET (this client sends none with GET)"}));
  }
}

TEST(CurlCodeGenTest, MultipartFormWhereTheClientBuildsOne) {
  CurlCommand command(GetPlain());
  command.request.Method = "POST";
  // This Content-Type has no boundary, so a receiver could not split the body by it. The clients
  // that build the form write their own, and the given line has to go while X-A stays.
  command.request.Headers = "Content-Type: multipart/form-data\nX-A: 1";
  // A field holds its name, its text or path, whether it is a file, its content type and its file
  // name. One text and one file cover both branches in each generator; the apostrophe tests
  // quoting in PHP, where it ends a literal.
  command.form = {{"name", "it's", false, "", ""}, {"doc", "/tmp/a.txt", true, "text/plain", "a.txt"}};
  const QString js = GenJavaScript(command);
  // The file's bytes go into a Blob because FormData takes a type from there, and the file name is
  // passed as the third argument.
  EXPECT_TRUE(
      js.startsWith("const form = new FormData();\nform.append(\"name\", \"it's\");\n"
                    "form.append(\"doc\", new Blob([(await import(\"node:fs\")).readFileSync(\"/tmp/a.txt\")], "
                    "{ type: \"text/plain\" }), \"a.txt\");\n"))
      << js.toStdString();
  // X-A closes the headers without a comma, so no Content-Type line follows it, and the body is
  // the variable form, not a quoted text.
  EXPECT_TRUE(js.contains("    \"X-A\": \"1\"\n  },\n  body: form\n});")) << js.toStdString();
  const QString python = GenPython(command);
  // In requests a None in place of the file name makes a plain field; a bare string would be sent
  // as a file. The list of pairs keeps the order of the fields and allows a name to occur twice.
  EXPECT_TRUE(
      python.contains("files = [\n    (\"name\", (None, \"it's\")),\n"
                      "    (\"doc\", (\"a.txt\", open(\"/tmp/a.txt\", \"rb\"), \"text/plain\")),\n]\n"))
      << python.toStdString();
  EXPECT_TRUE(python.contains(", headers=headers, files=files)"));
  const QString php = GenPHP(command);
  // Given an array, PHP's curl builds the multipart body itself, and CURLFile marks the entry that
  // is read from disk.
  EXPECT_TRUE(
      php.contains("    CURLOPT_POSTFIELDS => [\n        'name' => 'it\\'s',\n"
                   "        'doc' => new CURLFile('/tmp/a.txt', 'text/plain', 'a.txt'),\n    ],\n"))
      << php.toStdString();
  const QString cs = GenCSharp(command);
  // Parts are ByteArrayContent even for text, because StringContent would add a Content-Type that
  // the field does not have. The number in part1 and part2 keeps the variable names apart.
  EXPECT_TRUE(
      cs.contains("var form = new MultipartFormDataContent();\n"
                  "var part1 = new ByteArrayContent(Encoding.UTF8.GetBytes(\"it's\"));\n"
                  "part1.Headers.ContentDisposition = System.Net.Http.Headers.ContentDispositionHeaderValue.Parse("
                  "\"form-data; name=\\\"name\\\"\");\nform.Add(part1);\n"
                  "var part2 = new ByteArrayContent(System.IO.File.ReadAllBytes(\"/tmp/a.txt\"));\n"
                  "part2.Headers.ContentDisposition = System.Net.Http.Headers.ContentDispositionHeaderValue.Parse("
                  "\"form-data; name=\\\"doc\\\"; filename=\\\"a.txt\\\"\");\n"
                  "part2.Headers.ContentType = System.Net.Http.Headers.MediaTypeHeaderValue.Parse(\"text/plain\");\n"
                  "form.Add(part2);\nrequest.Content = form;\n"))
      << cs.toStdString();
  const QString go = GenGo(command);
  // The file is read before its part is added, so that a failure ends the program before anything
  // is sent. form.Close() writes the closing boundary and must come before the request is made
  // from body.
  EXPECT_TRUE(go.contains(
      "\taddPart(textproto.MIMEHeader{\"Content-Disposition\": {\"form-data; name=\\\"name\\\"\"}}, "
      "[]byte(\"it's\"))\n\tfile1, err := os.ReadFile(\"/tmp/a.txt\")\n\tif err != nil {\n\t\tpanic(err)\n\t}\n"
      "\taddPart(textproto.MIMEHeader{\"Content-Disposition\": {\"form-data; name=\\\"doc\\\"; "
      "filename=\\\"a.txt\\\"\"}, \"Content-Type\": {\"text/plain\"}}, file1)\n\tform.Close()\n"
      "\treq, err := http.NewRequest(\"POST\", \"https://example.com/a\", &body)\n"))
      << go.toStdString();
  // The content type is set after the command's own headers and taken from the writer, which alone
  // knows the boundary it used.
  EXPECT_TRUE(
      go.contains("\treq.Header.Set(\"X-A\", \"1\")\n"
                  "\treq.Header.Set(\"Content-Type\", form.FormDataContentType())\n"));
  // The runtime writes the content type with its boundary.
  for (qint64 language : {0, 1, 2, 3, 4}) {
    EXPECT_FALSE(Generate(command, language).contains("multipart/")) << language;
    EXPECT_TRUE(NotCarried(command, language).isEmpty()) << language;
  }
  // Java, Swift, Xojo and PowerShell get no form code, so the loss of the whole form has to be
  // named.
  for (qint64 language : {5, 6, 7, 8})
    EXPECT_EQ(NotCarried(command, language), QStringList({"-F (the form is not sent)"})) << language;
}

// Go and C# write each part's Content-Disposition themselves: a quote or a
// line break in a name goes as curl writes it (%22, %0D, %0A), so that it
// cannot end the quotes or start a header of its own. A backslash stays.
TEST(CurlCodeGenTest, FormNamesKeepInsideTheirQuotes) {
  CurlCommand command(GetPlain());
  command.request.Method = "POST";
  // Each awkward character has its place: a quote and a backslash in a field name, a line break in
  // another, and a quote in a file name. The quote in the value v"1 belongs to the part's body, so
  // it must not become %22.
  command.form = {{"a\"b\\c", "v\"1", false, "", ""}, {"f\r\nX-Evil: 1", "/tmp/a.txt", true, "", "my\"notes.txt"}};
  const QString cs = GenCSharp(command);
  // Two layers are at work. The header rule turns the quote into %22 and keeps the backslash; the
  // C# literal then doubles that backslash, so at run time the name reads a%22b\c.
  EXPECT_TRUE(cs.contains("Parse(\"form-data; name=\\\"a%22b\\\\c\\\"\");\n")) << cs.toStdString();
  // The break becomes %0D%0A, so X-Evil stays part of the name instead of beginning a header line.
  EXPECT_TRUE(cs.contains("Parse(\"form-data; name=\\\"f%0D%0AX-Evil: 1\\\"; filename=\\\"my%22notes.txt\\\"\");\n"))
      << cs.toStdString();
  const QString go = GenGo(command);
  // The same name as in C#, while the value beside it shows the plain literal escape \" and no
  // percent code.
  EXPECT_TRUE(go.contains("{\"form-data; name=\\\"a%22b\\\\c\\\"\"}}, []byte(\"v\\\"1\"))")) << go.toStdString();
  EXPECT_TRUE(go.contains("{\"form-data; name=\\\"f%0D%0AX-Evil: 1\\\"; filename=\\\"my%22notes.txt\\\"\"}}"))
      << go.toStdString();
}

TEST(CurlCodeGenTest, CSharpSetsATypeWithParametersWhole) {
  RestSpec spec = PostItem();
  // StringContent accepts a bare media type as its third argument and throws on one with
  // parameters.
  spec.Headers = "Content-Type: application/x-www-form-urlencoded; charset=UTF-8";
  // So the content is made with the type alone, and its header is then replaced by the parsed
  // whole, charset included.
  EXPECT_TRUE(GenCSharp(spec).contains(
      ", Encoding.UTF8, \"application/x-www-form-urlencoded\");\nrequest.Content.Headers.ContentType = "
      "System.Net.Http.Headers.MediaTypeHeaderValue.Parse(\"application/x-www-form-urlencoded; charset=UTF-8\");\n"));
  // A type without parameters needs no second statement.
  EXPECT_FALSE(GenCSharp(PostItem()).contains("MediaTypeHeaderValue"));
}

// Go imports what it uses: a form of texts alone reads no file.
TEST(CurlCodeGenTest, GoImportsOsOnlyToReadAFile) {
  CurlCommand command(GetPlain());
  command.request.Method = "POST";
  command.form = {{"name", "test", false, "", ""}, {"note", "hello", false, "", ""}};
  EXPECT_FALSE(GenGo(command).contains("\"os\"")) << GenGo(command).toStdString();
  // Adding a single file to the same command is all that changes, so the import can come from
  // nothing else.
  command.form << CurlFormField{"doc", "/tmp/a.txt", true, "text/plain", "a.txt"};
  EXPECT_TRUE(GenGo(command).contains("\t\"net/textproto\"\n\t\"os\"\n"));
}

// A text part with a type of its own: JavaScript and PHP write the form as
// bytes, each part with the headers curl writes and no file name.
TEST(CurlCodeGenTest, TypedTextPartsAreWrittenAsBytes) {
  CurlCommand command(GetPlain());
  command.request.Method = "POST";
  // A text with a type is what rules out the client's own form here: FormData takes a type just
  // from a Blob, and a Blob is sent with a file name, which makes the text look like an upload.
  command.form = {{"meta", "{\"v\":1}", false, "application/json", ""},
                  {"doc", "/tmp/a.txt", true, "text/plain", "a.txt"}};
  const QString js = GenJavaScript(command);
  // The boundary lines follow the multipart format: the first begins with two dashes, each later
  // one has a line break before them, and the last ends in two more. A blank line parts the
  // headers from the content. The line break before a boundary belongs to the boundary, so the
  // content itself gains no bytes.
  EXPECT_TRUE(
      js.contains("const form = Buffer.concat([\n"
                  "  Buffer.from(\"--\" + boundary + \"\\r\\nContent-Disposition: form-data; name=\\\"meta\\\"\\r\\n"
                  "Content-Type: application/json\\r\\n\\r\\n\"),\n"
                  "  Buffer.from(\"{\\\"v\\\":1}\"),\n"
                  "  Buffer.from(\"\\r\\n--\" + boundary + \"\\r\\nContent-Disposition: form-data; name=\\\"doc\\\"; "
                  "filename=\\\"a.txt\\\"\\r\\nContent-Type: text/plain\\r\\n\\r\\n\"),\n"
                  "  (await import(\"node:fs\")).readFileSync(\"/tmp/a.txt\"),\n"
                  "  Buffer.from(\"\\r\\n--\" + boundary + \"--\\r\\n\"),\n]);\n"))
      << js.toStdString();
  // fetch cannot tell that a buffer is a form, so the program writes the content type itself, with
  // the same boundary variable that the parts use.
  EXPECT_TRUE(js.contains("    \"Content-Type\": \"multipart/form-data; boundary=\" + boundary\n  },\n  body: form"))
      << js.toStdString();
  const QString php = GenPHP(command);
  // The line breaks stand in double quotes because PHP does not read \r\n inside single quotes.
  // Names, types and values stay in single quotes, where a $ has no meaning.
  EXPECT_TRUE(
      php.contains("$form = '--' . $boundary . \"\\r\\n\"\n"
                   "    . 'Content-Disposition: form-data; name=\"meta\"' . \"\\r\\n\"\n"
                   "    . 'Content-Type: application/json' . \"\\r\\n\"\n"
                   "    . \"\\r\\n\"\n"
                   "    . '{\"v\":1}'\n"
                   "    . \"\\r\\n--\" . $boundary . \"\\r\\n\"\n"
                   "    . 'Content-Disposition: form-data; name=\"doc\"; filename=\"a.txt\"' . \"\\r\\n\"\n"
                   "    . 'Content-Type: text/plain' . \"\\r\\n\"\n"
                   "    . \"\\r\\n\"\n"
                   "    . file_get_contents('/tmp/a.txt')\n"
                   "    . \"\\r\\n--\" . $boundary . \"--\\r\\n\";\n"))
      << php.toStdString();
  // A string in CURLOPT_POSTFIELDS is sent as it is, so here the header with the boundary has to
  // be written out, unlike the array form, where libcurl adds it.
  EXPECT_TRUE(
      php.contains("        'Content-Type: multipart/form-data; boundary=' . $boundary,\n    ],\n"
                   "    CURLOPT_POSTFIELDS => $form,\n"))
      << php.toStdString();
  for (qint64 language : {0, 1, 2, 3, 4}) EXPECT_TRUE(NotCarried(command, language).isEmpty()) << language;
}

// curl sends a header given twice on two lines. Clients that hold one value
// per name get the values joined, as a list is joined, and the status says
// so; the others send both lines.
TEST(CurlCodeGenTest, RepeatedHeaders) {
  RestSpec spec = GetPlain();
  // The names accept and Accept differ in case but are one header. Cookie is there because its
  // values are joined with a semicolon, where other headers take a comma.
  spec.Headers = "Accept: a\nX-B: 1\naccept: b\nCookie: c=1\nCookie: d=2";
  // Each row gives a language, a piece of its code and whether the joining is reported. A joined
  // header keeps the spelling and the place of its first line. Go instead starts with Set and goes
  // on with Add, because a second Set would replace the first value.
  const struct {
    qint64 language;
    const char* contains;
    bool named;
  } cases[] = {
      {0, "    \"Accept\": \"a, b\",\n    \"X-B\": \"1\",\n    \"Cookie\": \"c=1; d=2\"\n", true},
      {1, "    \"Accept\": \"a, b\",\n    \"X-B\": \"1\",\n    \"Cookie\": \"c=1; d=2\",\n", true},
      {2, "        'Accept: a',\n        'X-B: 1',\n        'accept: b',\n", false},
      {3,
       "\treq.Header.Set(\"Accept\", \"a\")\n\treq.Header.Set(\"X-B\", \"1\")\n\treq.Header.Add(\"accept\", \"b\")\n"
       "\treq.Header.Set(\"Cookie\", \"c=1\")\n\treq.Header.Add(\"Cookie\", \"d=2\")\n",
       false},
      {4, "TryAddWithoutValidation(\"Accept\", \"a\");\n", true},
      {5, "    .header(\"Accept\", \"a\")\n    .header(\"X-B\", \"1\")\n    .header(\"accept\", \"b\")\n", false},
      {8, "    'Accept' = 'a, b'\n    'X-B' = '1'\n    'Cookie' = 'c=1; d=2'\n}", true},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Generate(spec, c.language).contains(U(c.contains))) << Generate(spec, c.language).toStdString();
    // One note per repeated name, in the order the names first appear; X-B occurs once and is not
    // among them.
    const QStringList named = {"-H Accept given more than once (sent as one line, the values joined)",
                               "-H Cookie given more than once (sent as one line, the values joined)"};
    EXPECT_EQ(NotCarried(spec, c.language), c.named ? named : QStringList()) << c.language;
  }
}

// A joined value reads as the values trimmed: an empty one leaves its
// separator without the space. Many lines of one name, and many names,
// join in one pass.
TEST(CurlCodeGenTest, RepeatedHeadersJoinedInOnePass) {
  RestSpec spec = GetPlain();
  // The names also differ in the space before the colon, and the last X-A value has spaces around
  // it; neither may keep the lines from joining or end up in the value.
  spec.Headers = "X-A: a\nx-a:\nX-A :  b  \nCookie:\nCookie: c=1";
  // The three X-A values a, nothing and b give "a", then a lone comma, then ", b", hence "a,, b".
  // The cookies start with an empty value, so the joined text begins with its separator.
  EXPECT_TRUE(Generate(spec, 0).contains("    \"X-A\": \"a,, b\",\n    \"Cookie\": \"; c=1\"\n"))
      << Generate(spec, 0).toStdString();

  // Large enough that looking back through earlier lines for each new one would need billions of
  // steps, so such a join would show as a test that hardly ends.
  constexpr int kLines = 200000;
  QStringList lines;
  // All of these lines share one name, which tests the growth of a single value; the next loop
  // tests the growth of the table of names.
  for (int i = 0; i < kLines; ++i) lines << QStringLiteral("X-Same: %1").arg(i % 10);
  for (int i = 0; i < kLines; ++i) lines << QStringLiteral("X-Name-%1: v").arg(i);
  spec.Headers = lines.join('\n');
  const QString code = Generate(spec, 1);
  // The values are i % 10, so after 9 they start again at 0; the text checks that the order of the
  // lines is kept across that point.
  EXPECT_TRUE(code.contains("    \"X-Same\": \"0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1,"));
  // The last of the single names, X-Name-199999, shows that the list is carried to its end.
  EXPECT_TRUE(code.contains(QStringLiteral("    \"X-Name-%1\": \"v\"").arg(kLines - 1)));
  const QStringList notCarried = NotCarried(spec, 1);
  // 200000 lines of X-Same make one note, and the names that occur once make none.
  ASSERT_EQ(notCarried.size(), 1);
  EXPECT_EQ(notCarried.first(), "-H X-Same given more than once (sent as one line, the values joined)");
}

// curl sends a header's text as its UTF-8 bytes. fetch sends characters as
// bytes, so it gets the characters of the UTF-8 bytes; both HttpClients
// take ASCII only, and leave the header out with a comment and the status.
TEST(CurlCodeGenTest, HeaderValuesBeyondAscii) {
  RestSpec spec = GetPlain();
  spec.Headers = U("X-Unicode: caf\xC3\xA9\nX-Plain: a");
  // The letter is the two bytes C3 A9 in UTF-8. Read back as latin1 they become two characters,
  // and fetch sends each as one byte, so the bytes of the original arrive. The plain value stays
  // an ordinary literal.
  EXPECT_TRUE(GenJavaScript(spec).contains(
      U("    \"X-Unicode\": Buffer.from(\"caf\xC3\xA9\").toString(\"latin1\"),\n    \"X-Plain\": \"a\"\n")));
  // The comment takes the place of the header, and the headers after it are still set.
  EXPECT_TRUE(
      GenCSharp(spec).contains("// X-Unicode is left out: HttpClient refuses a header value beyond ASCII.\n"
                               "request.Headers.TryAddWithoutValidation(\"X-Plain\", \"a\");"));
  EXPECT_TRUE(
      GenJava(spec).contains("    // X-Unicode is left out: the client cannot send a header value beyond "
                             "ASCII.\n    .header(\"X-Plain\", \"a\")"));
  for (qint64 language : {4, 5})
    EXPECT_EQ(NotCarried(spec, language),
              QStringList({"-H X-Unicode (a value beyond ASCII, which HttpClient cannot send; left out)"}));
  // JavaScript, Python, PHP and Go carry the value, so they have nothing to report.
  for (qint64 language : {0, 1, 2, 3}) EXPECT_TRUE(NotCarried(spec, language).isEmpty()) << language;
}

// libcurl, as PHP drives it, drops a header written "Name:"; an empty one
// is written "Name;".
TEST(CurlCodeGenTest, PhpSendsAnEmptyHeader) {
  RestSpec spec = GetPlain();
  spec.Headers = "X-Empty:\nX-A: 1";
  // The semicolon form is an instruction to libcurl: on the wire the header reads "X-Empty:" with
  // no value.
  EXPECT_TRUE(GenPHP(spec).contains("        'X-Empty;',\n        'X-A: 1',\n"));
}

// A CR in a value never stands in the program as it is, where leaving the
// code editor would make it a line feed: PHP and PowerShell join quoted
// pieces with an escaped CR.
TEST(CurlCodeGenTest, CarriageReturnsAreEscaped) {
  RestSpec spec = PostItem();
  spec.Headers = "Content-Type: text/plain";
  spec.BodyType = RestSpec::BodyText;
  // Covers a CR on its own, one in front of a line feed and one at the very end, where no quoted
  // piece may follow.
  spec.Body = "a\rb\r\nc\r";
  for (qint64 language = 0; language < 9; ++language)
    EXPECT_FALSE(Generate(spec, language).contains('\r')) << Generate(spec, language).toStdString();
  // Both languages leave the line feed as it is inside the quoted piece, so "\r\nc" splits into an
  // escaped CR and a piece that starts with a line break.
  EXPECT_TRUE(GenPHP(spec).contains("    CURLOPT_POSTFIELDS => 'a' . \"\\r\" . 'b' . \"\\r\" . '\nc' . \"\\r\",\n"));
  // A PowerShell escape uses the backtick and needs double quotes.
  EXPECT_TRUE(GenPowerShell(spec).contains("$body = ('a' + \"`r\" + 'b' + \"`r\" + '\nc' + \"`r\")\n"));
  spec.Url = "http://h/a\rb";
  // As an argument of a command the joined text needs its parentheses; without them PowerShell
  // would pass the plus signs and pieces as separate arguments.
  EXPECT_TRUE(GenPowerShell(spec).contains("Invoke-RestMethod -Uri ('http://h/a' + \"`r\" + 'b') -Method Post"));
}

TEST(CurlCodeGenTest, PythonSendsNonAsciiHeaderValuesAsUtf8) {
  RestSpec spec = GetPlain();
  spec.Headers = "X-Name: Zo\xC3\xAB\nX-Plain: a";
  // Python's HTTP client encodes a header given as str in Latin-1. encode() yields UTF-8 bytes,
  // which go out unchanged; a plain ASCII value is the same either way and stays a str.
  EXPECT_TRUE(GenPython(spec).contains(U("    \"X-Name\": \"Zo\xC3\xAB\".encode(),\n    \"X-Plain\": \"a\",\n")));
}

TEST(CurlCodeGenTest, ExplicitContentTypeAndAuthorization) {
  RestSpec spec = PostItem();
  // Written in small letters and different from the JSON body type, so the given header has to be
  // recognised without regard to case and to win over application/json.
  spec.Headers = "content-type: text/csv\nX-A: 1";
  spec.AuthKind = RestSpec::AuthBasic;
  spec.AuthUser = "u";
  // The colon in the password is on purpose. The text that is encoded is u:p:w, which in Base64 is
  // dTpwOnc=; the first colon ends the user name, so the second one does no harm.
  spec.AuthPass = "p:w";
  // The flag decides whether the content type is in the list. The generators that hand the type
  // over with the body need the list without it. Authorization comes after the command's own
  // headers in both.
  EXPECT_EQ(HeaderPairs(spec, true),
            QStringList({"content-type: text/csv", "X-A: 1", "Authorization: Basic dTpwOnc="}));
  EXPECT_EQ(HeaderPairs(spec, false), QStringList({"X-A: 1", "Authorization: Basic dTpwOnc="}));
  EXPECT_TRUE(GenCSharp(spec).contains(", Encoding.UTF8, \"text/csv\");"));
  // The type belongs to the content in .NET and is not accepted among the headers of the request,
  // so the header line itself must not be written.
  EXPECT_FALSE(GenCSharp(spec).contains("content-type"));
  EXPECT_TRUE(GenJava(spec).contains("    .header(\"content-type\", \"text/csv\")\n    .header(\"X-A\""));
  EXPECT_TRUE(GenXojo(spec).contains("http.SetRequestContent(\"{\"\"id\"\":1}\", \"text/csv\")"));
  EXPECT_TRUE(GenPowerShell(spec).contains("-ContentType 'text/csv'"));

  // A GET with body text sends nothing of it.
  RestSpec get = PostItem();
  get.Method = "GET";
  // With the body gone its type goes too: no application/json is added although BodyType is still
  // BodyJson.
  EXPECT_EQ(HeaderPairs(get, true), QStringList({"Accept: application/json"}));
  EXPECT_FALSE(GenJavaScript(get).contains("body"));
  // The headers are now the last option, so their closing brace has no comma after it.
  EXPECT_TRUE(GenJavaScript(get).contains("\n  }\n});"));
}

TEST(CurlCodeGenTest, SplitHeader) {
  EXPECT_EQ(SplitHeader("Accept:text/html"), QStringList({"Accept", "text/html"}));
  EXPECT_EQ(SplitHeader("Accept: text/html"), QStringList({"Accept", "text/html"}));
  // An empty value still gives two entries, so a caller may read the second without checking the
  // size.
  EXPECT_EQ(SplitHeader("X-Empty:"), QStringList({"X-Empty", ""}));
  // The first colon splits and later ones belong to the value, which keeps a port in place.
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
      {SingleQuotedPS, "\xE2\x80\x98x\xE2\x80\x99\xE2\x80\x9A\xE2\x80\x9B",
       "'\xE2\x80\x98\xE2\x80\x98x\xE2\x80\x99\xE2\x80\x99\xE2\x80\x9A\xE2\x80\x9A\xE2\x80\x9B\xE2\x80\x9B'"},
      {XojoString, "\n", "\"\" + Chr(10) + \"\""},
      {XojoString, "a\r\nb\rc\"", "\"a\" + Chr(13) + Chr(10) + \"b\" + Chr(13) + \"c\"\"\""},
      {SwiftQuoted, "\"\\\t\n\r\x07\x1B\xE2\x80\xA8\xC3\xA9\\(x)",
       "\"\\\"\\\\\\t\\n\\r\\u{7}\\u{1B}\\u{2028}\xC3\xA9\\\\(x)\""},
  };
  // Both sides are decoded as UTF-8, so the accented and curly characters are compared as single
  // characters and not as bytes.
  for (const Case& c : cases) EXPECT_EQ(c.quote(U(c.text)), U(c.quoted)) << c.text;
}

// -Method takes only the names it knows; any other method goes quoted with
// -CustomMethod, so the program runs and nothing in the name is executed.
TEST(CurlCodeGenTest, PowerShellMethodsByNameOrQuoted) {
  // Known names match in any case and are written as PowerShell spells them. In the fourth row
  // each quote is doubled, so the last one gives two and the closing quote makes three; the
  // Remove-Item stays text. In single quotes $(calc) is not evaluated either.
  const std::pair<const char*, const char*> cases[] = {
      {"patch", " -Method Patch\n"},
      {"MERGE", " -Method Merge\n"},
      {"PURGE", " -CustomMethod 'PURGE'\n"},
      {"GET'; Remove-Item x; '", " -CustomMethod 'GET''; Remove-Item x; '''\n"},
      {"$(calc)", " -CustomMethod '$(calc)'\n"},
  };
  for (const auto& [method, call] : cases) {
    RestSpec spec = GetPlain();
    spec.Method = method;
    EXPECT_TRUE(GenPowerShell(spec).contains(call)) << GenPowerShell(spec).toStdString();
  }
}

TEST(CurlCodeGenTest, LanguageTable) {
  const QStringList names = LanguageNames();
  ASSERT_EQ(names.size(), 9);
  EXPECT_EQ(names.at(0), "JavaScript (fetch)");
  EXPECT_EQ(names.at(7), "Xojo (URLConnection)");
  EXPECT_EQ(names.at(8), "PowerShell");
  // Go and C# share the highlighter for c; Python, Swift, Xojo and PowerShell fall back to text.
  const char* const highlights[] = {"javascript", "text", "php", "c", "c", "java", "text", "text", "text"};
  for (qint64 i = 0; i < 9; ++i) EXPECT_EQ(HighlightFor(i), highlights[i]) << i;
  // One number below the table and one past its end. Both give a usable answer, plain text and
  // empty code, instead of reading outside the list.
  for (qint64 outside : {-1, 9}) {
    EXPECT_EQ(HighlightFor(outside), "text");
    EXPECT_EQ(Generate(PostItem(), outside), "");
  }
}

}  // namespace
