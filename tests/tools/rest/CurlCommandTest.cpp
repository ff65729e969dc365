// Commands read the way curl reads them: option words against curl's own
// table, short options sharing a dash, and the forms whose request differs
// from what the words seem to say (-G, -F, "-X GET -d", data without a
// content type). What cannot be carried is listed, never dropped silently.
#include "tools/rest/RestSupport.h"

#include <gtest/gtest.h>

namespace {

using RestSupport::ReadCurl;

CurlCommand Read(const QString& command) {
  const std::optional<CurlCommand> read = ReadCurl(command);
  EXPECT_TRUE(read.has_value()) << command.toStdString();
  return read.value_or(CurlCommand());
}

TEST(CurlCommandTest, ShortOptionsShareADashAndTakeTheRestOfTheWord) {
  const CurlCommand flags = Read("curl -sSLk http://x");
  EXPECT_TRUE(flags.request.FollowRedirects);
  EXPECT_FALSE(flags.request.VerifyCertificates);
  EXPECT_EQ(flags.request.Url, "http://x");
  EXPECT_TRUE(flags.leftOut.isEmpty()) << flags.leftOut.join(", ").toStdString();

  const CurlCommand joined = Read("curl -XPUT -dfoo=bar -HX-A:1 -sH 'X-B: 2' http://x");
  EXPECT_EQ(joined.request.Method, "PUT");
  EXPECT_EQ(joined.request.Body, "foo=bar");
  EXPECT_EQ(joined.request.Headers, "X-A:1\nX-B: 2");
  EXPECT_EQ(joined.request.Url, "http://x");
}

TEST(CurlCommandTest, OptionsTakeTheirValuesByCurlsTable) {
  const CurlCommand read =
      Read("curl --retry 3 --proxy http://p:1 -v --connect-timeout 5 --foo --data=x http://x/a http://x/b");
  EXPECT_EQ(read.request.Url, "http://x/a");
  EXPECT_EQ(read.request.Method, "GET");
  EXPECT_EQ(read.leftOut, QStringList({"--proxy http://p:1", "--foo", "--data=x",
                                       "http://x/b (only the first address is converted)"}));
  // A switch turned off with "--no-" is still a switch without a value.
  EXPECT_EQ(Read("curl --no-keepalive --keepalive http://x").request.Url, "http://x");
  EXPECT_EQ(Read("curl -Z http://x").leftOut, QStringList({"-Z"}));
}

TEST(CurlCommandTest, GetSendsTheDataInTheQuery) {
  const CurlCommand get = Read("curl -G -d q=1 --data-urlencode 'r=a b' 'http://x/s?z=0'");
  EXPECT_EQ(get.request.Url, "http://x/s?z=0&q=1&r=a+b");
  EXPECT_EQ(get.request.Method, "GET");
  EXPECT_EQ(get.request.BodyType, RestSpec::BodyNone);
  EXPECT_EQ(get.request.Body, "");
  EXPECT_EQ(Read("curl --get -d a=1 http://x").request.Url, "http://x?a=1");
  EXPECT_EQ(Read("curl -G -I -d a=1 http://x").request.Method, "HEAD");

  // Without -G, "-X GET" with data sends the body with the GET.
  const CurlCommand body = Read("curl -X GET -d 'a=1' http://x");
  EXPECT_TRUE(body.bodyWithGet);
  EXPECT_EQ(body.request.Method, "GET");
  EXPECT_EQ(body.request.Body, "a=1");
  EXPECT_FALSE(Read("curl -d 'a=1' http://x").bodyWithGet);
}

TEST(CurlCommandTest, DataUrlencodeAsCurlWritesIt) {
  struct Case {
    const char* argument;
    const char* body;
  };
  const Case cases[] = {
      {"q=a b&c", "q=a+b%26c"},
      {"a b", "a+b"},
      {"=x y", "x+y"},
      {"n=\xC3\xA9", "n=%C3%A9"},
      {"x=it's (1)!*~", "x=it%27s+%281%29%21%2A~"},
      // The first "=" ends the name, so an "@" before it names no file.
      {"a@b=c d", "a@b=c+d"},
      {"=@x", "%40x"},
  };
  for (const Case& c : cases) {
    const QString command = "curl u --data-urlencode '" + QString::fromUtf8(c.argument).replace("'", "'\\''") + "'";
    EXPECT_EQ(Read(command).request.Body, c.body) << c.argument;
  }
  for (const char* file : {"@notes.txt", "name@notes.txt"}) {
    const CurlCommand read = Read(QString("curl u --data-urlencode %1").arg(file));
    EXPECT_EQ(read.request.BodyType, RestSpec::BodyNone) << file;
    EXPECT_EQ(read.leftOut.size(), 1) << file;
  }
}

// "Name:" makes curl send no such header, its own included; "Name;" sends
// the header empty. A removal is named where a client adds that header by
// itself.
TEST(CurlCommandTest, EmptyHeaders) {
  const struct {
    const char* command;
    const char* headers;
    QStringList leftOut;
  } cases[] = {
      {"curl -H 'X-Empty;' -H 'X-B ;  ' http://x", "X-Empty:\nX-B:", {}},
      {"curl -H 'Accept:' http://x",
       "",
       {"-H Accept: (curl sends no Accept header; the code's client may send its own)"}},
      {"curl -H 'X-Gone: ' -H 'A: 1' http://x", "A: 1", {}},
      {"curl -H 'X: a;' -H 'Y;z' -H ';' http://x", "X: a;\nY;z\n;", {}},
  };
  for (const auto& c : cases) {
    const CurlCommand read = Read(c.command);
    EXPECT_EQ(read.request.Headers, c.headers) << c.command;
    EXPECT_EQ(read.leftOut, c.leftOut) << c.command;
  }
  // Without a content type of its own, data goes with none.
  const CurlCommand data = Read("curl -H 'Content-Type:' -d a=1 http://x");
  EXPECT_EQ(data.request.Headers, "");
  EXPECT_EQ(data.leftOut.size(), 1);
  EXPECT_TRUE(data.leftOut.value(0).startsWith("-H Content-Type: (curl sends no Content-Type header"));
}

// "--no-" turns a switch off again, and a switch of curl's written with
// "no-" is turned on again without it; either way the earlier switch no
// longer applies.
TEST(CurlCommandTest, SwitchesTurnedOffAgain) {
  const CurlCommand location = Read("curl -L --no-location http://x");
  EXPECT_FALSE(location.request.FollowRedirects);
  EXPECT_TRUE(location.leftOut.isEmpty()) << location.leftOut.join(", ").toStdString();
  EXPECT_TRUE(Read("curl --no-location -L http://x").request.FollowRedirects);
  EXPECT_TRUE(Read("curl -k --no-insecure http://x").request.VerifyCertificates);
  const CurlCommand get = Read("curl -G --no-get -d a=1 http://x");
  EXPECT_EQ(get.request.Method, "POST");
  EXPECT_EQ(get.request.Url, "http://x");
  EXPECT_EQ(get.request.Body, "a=1");
  EXPECT_EQ(Read("curl -I --no-head http://x").request.Method, "GET");
  EXPECT_EQ(Read("curl -X HEAD --no-head http://x").request.Method, "HEAD");
  EXPECT_TRUE(Read("curl --digest --no-digest --no-http2 http://x").leftOut.isEmpty());
  EXPECT_EQ(Read("curl --no-digest --digest http://x").leftOut, QStringList({"--digest"}));
  EXPECT_TRUE(Read("curl --no-keepalive --keepalive http://x").leftOut.isEmpty());
}

// Differences from curl that the request keeps on purpose, or cannot help,
// are named.
TEST(CurlCommandTest, DifferencesAreNamed) {
  const struct {
    const char* command;
    QStringList leftOut;
  } cases[] = {
      {"curl -d '{\"a\":1}' http://x",
       {"the content type of data that looks like JSON "
        "(sent as application/json, where curl sends application/x-www-form-urlencoded)"}},
      {"curl -H 'Content-Type: application/json' -d '{\"a\":1}' http://x", {}},
      {"curl --json '{\"a\":1}' http://x", {}},
      {"curl -u alice http://x", {"-u alice (curl asks for the password; an empty one is sent)"}},
      {"curl -u alice: http://x", {}},
      {"curl -u alice:1 -u bob http://x", {"-u bob (curl asks for the password; the one given before is sent)"}},
      {"curl -u alice -u bob:2 http://x", {}},
      {"curl --data-binary $'caf\\xc3\\xa9' http://x", {}},
      {"curl --data-binary $'caf\\351' http://x", {"caf\uFFFD (bytes that are not UTF-8 text; sent as U+FFFD)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(QString::fromUtf8(c.command)).leftOut, c.leftOut) << c.command;
  EXPECT_EQ(Read("curl --data-binary $'caf\\xc3\\xa9' http://x").request.Body, QString::fromUtf8("caf\xC3\xA9"));
}

// curl sends data as a form unless a content type is given; a body that
// looks like JSON is still sent as JSON, as the REST Client reads it.
TEST(CurlCommandTest, ContentTypeOfData) {
  struct Case {
    const char* command;
    qint64 bodyType;
    const char* contentType;
    const char* sent;
  };
  const Case cases[] = {
      {"curl u -d 'hello world'", RestSpec::BodyForm, "application/x-www-form-urlencoded", "hello world"},
      {"curl u -d 'a=1 b'", RestSpec::BodyForm, "application/x-www-form-urlencoded", "a=1 b"},
      {"curl u --data-binary $'line1\\nline2\\n'", RestSpec::BodyText, "application/x-www-form-urlencoded",
       "line1\nline2\n"},
      {"curl u -H 'Content-Type: application/x-www-form-urlencoded' --data-binary $'a=1\\nb=2'", RestSpec::BodyText,
       "application/x-www-form-urlencoded", "a=1\nb=2"},
      {"curl u -d '{\"a\":1}'", RestSpec::BodyJson, "application/json", "{\"a\":1}"},
      {"curl u -H 'Content-Type: text/plain' -d 'a=1'", RestSpec::BodyText, "text/plain", "a=1"},
      {"curl u --json $'{\\n}'", RestSpec::BodyJson, "application/json", "{\n}"},
  };
  for (const Case& c : cases) {
    const RestSpec spec = Read(c.command).request;
    EXPECT_EQ(spec.BodyType, c.bodyType) << c.command;
    EXPECT_EQ(spec.ContentType(), c.contentType) << c.command;
    EXPECT_EQ(spec.EffectiveBody(), c.sent) << c.command;
    EXPECT_EQ(spec.EffectiveHeaders(true).filter("Content-Type", Qt::CaseInsensitive).size(), 1) << c.command;
  }
}

TEST(CurlCommandTest, FormFields) {
  const CurlCommand read = Read(
      "curl -F name=value -F 'doc=@/tmp/a b.txt;type=text/csv' -F 'pic=@x.PNG' -F 'up=@data.bin;filename=d.bin' "
      "--form-string 'lit=@raw;type=x' -F 'semi=a;b' -F 'from=<file.txt' http://x");
  const QList<CurlFormField> expected = {
      {"name", "value", false, "", ""},
      {"doc", "/tmp/a b.txt", true, "text/csv", "a b.txt"},
      {"pic", "x.PNG", true, "image/png", "x.PNG"},
      {"up", "data.bin", true, "application/octet-stream", "d.bin"},
      {"lit", "@raw;type=x", false, "", ""},
      {"semi", "a;b", false, "", ""},
  };
  EXPECT_EQ(read.form, expected);
  EXPECT_EQ(read.leftOut, QStringList({"-F from=<file.txt"}));
  EXPECT_EQ(read.request.Method, "POST");
  EXPECT_EQ(read.request.BodyType, RestSpec::BodyNone);
  EXPECT_EQ(Read("curl -X PUT -F a=1 http://x").request.Method, "PUT");
}

TEST(CurlCommandTest, FilesAreNeverReadAndSaySo) {
  const CurlCommand read = Read("curl -d @body.json -H @headers.txt -b cookies.txt --data-raw @kept http://x");
  EXPECT_EQ(read.request.Body, "@body.json&@kept");
  EXPECT_EQ(read.request.Headers, "");
  EXPECT_EQ(read.leftOut.size(), 3) << read.leftOut.join(", ").toStdString();
  for (const QString& item : read.leftOut) EXPECT_TRUE(item.contains("not read")) << item.toStdString();
}

// The REST Client imports through the same reader, so it gets the same
// request from a browser's copy.
TEST(CurlCommandTest, ParseCurlIsTheCommandsRequest) {
  const QString copied =
      "curl 'https://api.example.com/v1/items?x=1' \\\n  -H 'accept: application/json' \\\n"
      "  -H 'cookie: sid=abc' \\\n  --data-raw $'{\"name\":\"O\\'Brien\",\"note\":\"a\\\\nb\"}' \\\n  --compressed";
  const std::optional<RestSpec> spec = RestSupport::ParseCurl(copied);
  ASSERT_TRUE(spec.has_value());
  EXPECT_EQ(*spec, Read(copied).request);
  EXPECT_EQ(spec->Body, "{\"name\":\"O'Brien\",\"note\":\"a\\nb\"}");
  EXPECT_EQ(spec->Method, "POST");
  EXPECT_EQ(spec->Url, "https://api.example.com/v1/items?x=1");
  EXPECT_EQ(spec->Headers, "accept: application/json\ncookie: sid=abc");
}

// The request record holds -X in capitals; curl sends it as written, and
// the last of -X and -I decides.
TEST(CurlCommandTest, MethodIsSentAsWritten) {
  const struct {
    const char* command;
    const char* record;
    const char* sent;
  } cases[] = {
      {"curl -X post -d a=1 http://x", "POST", "post"}, {"curl -Xpurge http://x", "PURGE", "purge"},
      {"curl -d a=1 http://x", "POST", "POST"},         {"curl http://x", "GET", "GET"},
      {"curl -X get -I http://x", "HEAD", "HEAD"},      {"curl -I -X Head http://x", "HEAD", "Head"},
      {"curl -G -d q=1 http://x", "GET", "GET"},        {"curl -X patch -F a=1 http://x", "PATCH", "patch"},
  };
  for (const auto& c : cases) {
    const CurlCommand read = Read(c.command);
    EXPECT_EQ(read.request.Method, c.record) << c.command;
    EXPECT_EQ(read.SentMethod(), c.sent) << c.command;
  }
  // A command made from a bare record sends the record's method.
  RestSpec spec;
  spec.Method = "Put";
  EXPECT_EQ(CurlCommand(spec).SentMethod(), "Put");
}

// The REST Client's form offers seven methods, sends no body with GET and
// has no multipart form: an import names each of these it meets, after the
// options the reader left out.
TEST(CurlCommandTest, WhatTheRequestFormCannotHold) {
  const QStringList methods = {"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS"};
  const struct {
    const char* command;
    QStringList notImported;
  } cases[] = {
      {"curl -sSLk -G -d q=1 -u a:b -m 5 http://x", {}},
      {"curl -X PATCH -H 'Content-Type: application/json' -d '{}' http://x", {}},
      {"curl -X post -d a=1 http://x", {"-X post (sent as POST)"}},
      {"curl -X GET -d a=1 http://x", {"the body of the GET (none is sent with GET)"}},
      {"curl -X PURGE http://x", {"-X PURGE (sent as GET)"}},
      {"curl -X purge -d a=1 http://x", {"-X purge (sent as GET)", "the body of the GET (none is sent with GET)"}},
      {"curl -F a=1 -F f=@/tmp/f.txt http://x", {"-F (a multipart form cannot be sent from here)"}},
      {"curl --proxy http://p:1 -X GET -d a=1 -F b=2 http://x",
       {"--proxy http://p:1", "data beside -F (curl refuses both)", "-F (a multipart form cannot be sent from here)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(RestSupport::NotImported(Read(c.command), methods), c.notImported) << c.command;
}

// A status names the first five different items and counts the rest, so a
// command of a million left-out options gives one short line.
TEST(CurlCommandTest, LeftOutItemsAsAShortList) {
  const struct {
    QStringList items;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{"a"}, "a"},
      {{"a", "b", "c", "d", "e"}, "a, b, c, d, e"},
      {{"a", "b", "c", "d", "e", "f", "g"}, "a, b, c, d, e and 2 more"},
      // Repeats are not named twice; they count among the rest.
      {{"a", "a", "b", "a"}, "a, b and 2 more"},
  };
  for (const auto& c : cases) EXPECT_EQ(RestSupport::NotCarriedText(c.items), c.text) << c.text;

  const QString command = "curl http://x " + QString("\\\n curl http://x ").repeated(100000);
  const QStringList leftOut = Read(command).leftOut;
  EXPECT_EQ(leftOut.size(), 200000);
  const QString text = RestSupport::NotCarriedText(leftOut);
  EXPECT_EQ(text,
            "curl (only the first address is converted), http://x (only the first address is converted) and "
            "199,998 more");
}

}  // namespace
