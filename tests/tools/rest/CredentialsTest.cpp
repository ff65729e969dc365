#include "tools/rest/Credentials.h"

#include <gtest/gtest.h>

namespace {

TEST(CredentialsTest, NamesThatCarryCredentials) {
  for (const char* name : {"Authorization", "proxy-authorization", "COOKIE", " Cookie ", "X-Api-Key", "X-Auth-Token",
                           "access_token", "api_key", "apikey", "client_secret", "Password", "X-Passwd"})
    EXPECT_TRUE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  for (const char* name : {"Accept", "Content-Type", "Set-Cookie2", "X-Trace", "q", "page", "", "Cookies-Seen"})
    EXPECT_FALSE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
}

TEST(CredentialsTest, UrlsLoseUserInfoAndSecretParameterValues) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://ann:s3cret@api.test:8080/x?q=a@b", "https://api.test:8080/x?q=a@b"},
      {"u:p@host/a", "host/a"},
      {"host/a@b", "host/a@b"},
      {"http://host/?x=@", "http://host/?x=@"},
      {"http://a@b@host#f", "http://host#f"},
      {"https://api.test/v1?access_token=abc&page=2", "https://api.test/v1?access_token=&page=2"},
      {"https://api.test/v1?page=2&API_KEY=abc#top", "https://api.test/v1?page=2&API_KEY=#top"},
      {"api.test/cb#access_token=abc&state=s", "api.test/cb#access_token=&state=s"},
      {"https://api.test/?api%5Fkey=abc&token", "https://api.test/?api%5Fkey=&token"},
      {"https://api.test/?a=1&&b=2", "https://api.test/?a=1&&b=2"},
      {"", ""},
  };
  for (const auto& [url, clean] : cases)
    EXPECT_EQ(Credentials::WithoutCredentials(QString::fromUtf8(url)), QString::fromUtf8(clean)) << url;
}

}  // namespace
