/*
 * Pins down how a feed's JSON text becomes a release record, which download address a record gives
 * for a platform, and how two version strings are ordered. Parsing is fed literal documents and
 * yields a record or none; the tests then read its fields or ask it for an address. No network,
 * settings or window takes part, so the cases are plain tables without a fixture.
 */
#include "app/update/UpdateKit.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

using UpdateKit::ParseRelease;

// The version is trimmed, the array of notes is joined with newlines, and platform names match in
// any case: the feed says "Linux" and the lookup asks for "linux". The member "extra" is ignored.
// The last check ties this test to a Linux build.
TEST(UpdateFeed, ReadsEveryMemberOfAFullDocument) {
  const auto release = ParseRelease(R"({
    "version": " 1.2.0\n", "product": "MGL", "released": "March 1",
    "url": "https://example.org/release", "notes": ["First", "Second", "Third"],
    "downloads": {"Linux": "https://example.org/linux.tar.gz", "mac": "https://example.org/mac.dmg"},
    "extra": {"ignored": true}})");
  ASSERT_TRUE(release);
  EXPECT_EQ(release->Version, "1.2.0");
  EXPECT_EQ(release->Product, "MGL");
  EXPECT_EQ(release->ReleaseDate, "March 1");
  EXPECT_EQ(release->PageURL, "https://example.org/release");
  EXPECT_EQ(release->Notes, "First\nSecond\nThird");
  EXPECT_EQ(release->DownloadURL("linux"), "https://example.org/linux.tar.gz");
  EXPECT_EQ(release->DownloadURL("MAC"), "https://example.org/mac.dmg");
  EXPECT_EQ(UpdateKit::CurrentPlatform(), "linux");
}

TEST(UpdateFeed, AVersionAloneGivesAnOtherwiseEmptyRecord) {
  const auto release = ParseRelease(R"({"version":"2"})");
  ASSERT_TRUE(release);
  EXPECT_EQ(release->Version, "2");
  EXPECT_TRUE(release->Product.isEmpty() && release->ReleaseDate.isEmpty() && release->PageURL.isEmpty() &&
              release->Notes.isEmpty() && release->Downloads.isEmpty());
}

// One unusable member rejects the whole document, even beside a good version. Null is refused for
// "version" and "downloads", although the next test shows it read as empty text for "product".
TEST(UpdateFeed, DocumentsWithoutAReadableReleaseGiveNone) {
  const char* const cases[] = {
      "",
      "   \n\t",
      "not json",
      "[1, 2]",
      R"("1.2.0")",
      "{}",
      R"({"version": ""})",
      R"({"version": "  \n "})",
      R"({"version": null})",
      R"({"version": ["1.2.0"]})",
      R"({"version": {"major": 1}})",
      R"({"version": "1.2.0"} trailing)",
      R"({"version": "1.2.0", "downloads": "https://example.org"})",
      R"({"version": "1.2.0", "downloads": 3})",
      R"({"version": "1.2.0", "downloads": null})",
      R"({"version": "1.2.0", "downloads": ["https://example.org"]})",
      R"({"version": "1.2.0", "downloads": {"linux": ["a"]}})",
      R"({"version": "1.2.0", "notes": {"line": "x"}})",
      R"({"version": "1.2.0", "notes": ["a", ["b"]]})",
      R"({"version": "1.2.0", "product": ["MGL"]})",
  };
  for (const char* text : cases) EXPECT_FALSE(ParseRelease(text)) << text;
}

TEST(UpdateFeed, MembersAreConvertedToTextAsGiven) {
  struct Case {
    const char* json;
    const char* version;
    const char* product;
    const char* notes;
  };
  // Trimming does not reach the product or the notes: "MGL " keeps its space. In an array, null
  // counts as an empty line, so "a", 2, null and "" join to "a\n2\n\n". An empty object passes as
  // no notes, while a filled one is refused above.
  const Case cases[] = {
      {R"({"version": 2, "product": "MGL "})", "2", "MGL ", ""},
      {R"({"version": 1.5, "product": true})", "1.5", "true", ""},
      {R"({"version": "1", "product": null, "notes": []})", "1", "", ""},
      {R"({"version": "1", "notes": "\n line one\r\nline two \n"})", "1", "", "\n line one\r\nline two \n"},
      {R"({"version": "1", "notes": ["a", 2, null, ""]})", "1", "", "a\n2\n\n"},
      {R"({"version": "1", "notes": {}})", "1", "", ""},
  };
  for (const Case& c : cases) {
    const auto release = ParseRelease(c.json);
    ASSERT_TRUE(release) << c.json;
    EXPECT_EQ(release->Version, c.version) << c.json;
    EXPECT_EQ(release->Product, c.product) << c.json;
    EXPECT_EQ(release->Notes, c.notes) << c.json;
  }
}

TEST(UpdateFeed, DownloadFallsBackToThePageOnlyWithoutAnEntry) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // What counts is whether the platform has an entry, not whether the entry is usable: "linux":""
  // gives "" although a page is known.
  const Case cases[] = {
      {R"({"version":"1","url":"https://page","downloads":{"Linux":"https://pkg"}})", "https://pkg"},
      {R"({"version":"1","url":"https://page","downloads":{"mac":"https://dmg"}})", "https://page"},
      {R"({"version":"1","url":"https://page","downloads":{"linux":""}})", ""},
      {R"({"version":"1","url":"https://page","downloads":[]})", "https://page"},
      {R"({"version":"1","downloads":{}})", ""},
  };
  for (const Case& c : cases) {
    const auto release = ParseRelease(c.json);
    ASSERT_TRUE(release) << c.json;
    EXPECT_EQ(release->DownloadURL("linux"), c.expected) << c.json;
  }
}

TEST(UpdateFeed, VersionsCompareByTheirNumberedParts) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Missing or empty parts count as 0, so "1..2" equals "1.0.2". Parts compare as numbers, so 1.10
  // is above 1.9. Text after the digits is dropped, and "rc1" reads as 0. A part too large for 64
  // bits stops at 9223372036854775807 and does not wrap round.
  const Case cases[] = {
      {"1.2", "1.2.0", 0},
      {"v1.10", "1.9", 1},
      {"V2.0", "2", 0},
      {"2.0", "10.0", -1},
      {"1.2.3-beta", "1.2.3", 0},
      {"1.1.0", "1.1.0.1", -1},
      {"1..2", "1.0.2", 0},
      {"", "0.0", 0},
      {"rc1", "0", 0},
      {" 1.2.0 \n", "1.2.0", 0},
      {"1.-1", "1.0", -1},
      {"1.+2", "1.2", 0},
      {"1.2.0", "1.1.99", 1},
      {"vv3", "3.0", 0},
      {"1.v2", "1.2", 0},
      {"99999999999999999999", "9223372036854775807", 0},
      {"1.99999999999999999999", "1.5", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateKit::CompareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign; an expected 0 stays 0.
    EXPECT_EQ(UpdateKit::CompareVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

}  // namespace
