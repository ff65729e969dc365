#include "tools/rest/RestSpec.h"
#include "tools/rest/RestSupport.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/tools/rest/RunCurl.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QStandardPaths>

namespace {

// What the copied command makes curl send is what the request says is sent.
TEST(CurlAgreementTest, RealCurlSendsTheDerivedRequest) {
  if (QStandardPaths::findExecutable("curl").isEmpty()) GTEST_SKIP() << "curl is not installed";
  LocalHttpServer server(
      [](QTcpSocket* socket, const LocalHttpServer::Request&) { LocalHttpServer::Reply(socket, 200, "{}"); });
  ASSERT_TRUE(server.Listening());

  RestSpec form;
  form.Method = "PUT";
  form.BodyType = RestSpec::BodyForm;
  form.Body = "name = Jo Ann\r\nnote=50% & 'more'\r\n";
  form.Headers = "X-Quote: it's \"$HOME\"\nX-Empty:";
  form.AuthKind = RestSpec::AuthBasic;
  form.AuthUser = "zoë";
  form.AuthPass = "p:w";

  RestSpec json;
  json.Method = "POST";
  json.Body = "{\n  \"path\": \"C:\\\\tmp\",\n  \"q\": \"it's $x\"\n}";
  json.AuthKind = RestSpec::AuthBearer;
  json.AuthToken = "abc.def";

  RestSpec head;
  head.Method = "head";

  RestSpec text;
  text.Method = "DELETE";
  text.BodyType = RestSpec::BodyText;
  text.Body = "  plain\ttext\n";
  text.Headers = "content-type: text/csv";

  int n = 0;
  for (RestSpec* spec : {&form, &json, &head, &text}) {
    spec->Url = server.Url("/r" + QString::number(++n) + "?a=1");
    ASSERT_TRUE(RunCurl(spec->ToCurl())) << spec->ToCurl().toStdString();
    ASSERT_EQ(server.Requests().size(), n);
    const LocalHttpServer::Request& got = server.Requests().last();
    EXPECT_EQ(QString::fromLatin1(got.method), spec->Method.toUpper());
    EXPECT_EQ(QString::fromLatin1(got.target), "/r" + QString::number(n) + "?a=1");
    EXPECT_EQ(QString::fromUtf8(got.body), spec->EffectiveBody());
    for (const QString& line : spec->EffectiveHeaders(true)) {
      const qsizetype colon = line.indexOf(':');
      const QByteArray name = line.left(colon).trimmed().toUtf8();
      const QByteArray value = line.mid(colon + 1).trimmed().toUtf8();
      // A header with no value arrives empty, as the REST Client sends it.
      const bool arrived = std::any_of(got.headers.begin(), got.headers.end(), [&](const auto& header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
      });
      EXPECT_TRUE(arrived) << line.toStdString();
      EXPECT_EQ(got.Header(name), value) << line.toStdString();
    }
  }
}

}  // namespace
