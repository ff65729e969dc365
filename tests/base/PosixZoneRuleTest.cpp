#include "base/PosixZoneRule.h"

#include <gtest/gtest.h>

namespace {

TEST(PosixZoneRuleTest, ReadsRulesAndRefusesTheRest) {
  const char* const good[] = {
      "EST5EDT,M3.2.0,M11.1.0",           "AEST-10AEDT,M10.1.0,M4.1.0/3", "JST-9",   "<+0545>-5:45",
      "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", "IST-1GMT0,M10.5.0,M3.5.0/1",   "EST5EDT", "AAA0BBB,J60/0,J300/0",
      "AAA0BBB,0/0,365/167:59:59",        "NZST-12NZDT,M9.5.0,M4.1.0/3",
  };
  for (const char* text : good) EXPECT_TRUE(PosixZoneRule::Parse(text).has_value()) << text;
  const char* const bad[] = {
      "",
      "EST",
      "ES5",
      "5EST",
      "<AB>3",
      "<A B>3",
      "EST25",
      "EST5EDT,",
      "EST5EDT,M3.2.0",
      "EST5EDT,M13.2.0,M11.1.0",
      "EST5EDT,M3.6.0,M11.1.0",
      "EST5EDT,M3.2.7,M11.1.0",
      "EST5EDT,M3.2.0,M11.1.0x",
      "EST5EDT,J0,J365",
      "EST5EDT,366,0",
      "EST5EDT,M3.2.0/168,M11.1.0",
      "EST5:60",
      "EST5EDT;M3.2.0,M11.1.0",
      "<+05-5",
  };
  for (const char* text : bad) EXPECT_FALSE(PosixZoneRule::Parse(text).has_value()) << text;
}

// Each rule's state either side of its changes, in instants since 1970.
TEST(PosixZoneRuleTest, StatesAroundTheChanges) {
  struct Case {
    const char* rule;
    qint64 instant;
    qint64 offset;
    bool daylight;
    const char* abbreviation;
  };
  const Case cases[] = {
      // New York, 2040: forward at 07:00 UTC on 11 March, back at 06:00 UTC on 4 November.
      {"EST5EDT,M3.2.0,M11.1.0", 2215062000 - 1, -18000, false, "EST"},
      {"EST5EDT,M3.2.0,M11.1.0", 2215062000, -14400, true, "EDT"},
      {"EST5EDT,M3.2.0,M11.1.0", 2235621600 - 1, -14400, true, "EDT"},
      {"EST5EDT,M3.2.0,M11.1.0", 2235621600, -18000, false, "EST"},
      // Sydney, 2040: back at 03:00 daylight time on 1 April, forward at 02:00 on 7 October.
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", 2216822400 - 1, 39600, true, "AEDT"},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", 2216822400, 36000, false, "AEST"},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", 2233152000 - 1, 36000, false, "AEST"},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", 2233152000, 39600, true, "AEDT"},
      // Dublin's winter time is its daylight time, an hour behind its standard one.
      {"IST-1GMT0,M10.5.0,M3.5.0/1", 2210000000, 0, true, "GMT"},
      {"IST-1GMT0,M10.5.0,M3.5.0/1", 2225000000, 3600, false, "IST"},
      {"<+0545>-5:45", 2225000000, 20700, false, "+0545"},
      // Jn never counts 29 February, n does: both start on 1 March 2040, a
      // leap year, and n starts a day later in 2041.
      {"AAA0BBB,J60/0,J300/0", 2214172800 - 1, 0, false, "AAA"},
      {"AAA0BBB,J60/0,J300/0", 2214172800, 3600, true, "BBB"},
      {"AAA0BBB,60/0,300/0", 2214172800, 3600, true, "BBB"},
      {"AAA0BBB,60/0,300/0", 2245795200 - 1, 0, false, "AAA"},
      {"AAA0BBB,60/0,300/0", 2245795200, 3600, true, "BBB"},
      // Without dates, the changes of the United States.
      {"EST5EDT", 2215062000, -14400, true, "EDT"},
      // Daylight time all year: its end and the next start meet.
      {"EST5EDT,0/0,J365/25", 2208988800 - 1, -14400, true, "EDT"},
      {"EST5EDT,0/0,J365/25", 2209006800, -14400, true, "EDT"},
      // Far past and far future.
      {"EST5EDT,M3.2.0,M11.1.0", -62000000000, -14400, true, "EDT"},
      {"EST5EDT,M3.2.0,M11.1.0", 253402000000, -18000, false, "EST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " at " + std::to_string(c.instant));
    const auto rule = PosixZoneRule::Parse(c.rule);
    ASSERT_TRUE(rule);
    const PosixZoneRule::State state = rule->At(c.instant);
    EXPECT_EQ(state.offset, c.offset);
    EXPECT_EQ(state.daylight, c.daylight);
    EXPECT_EQ(state.abbreviation, c.abbreviation);
  }
}

TEST(PosixZoneRuleTest, NextChanges) {
  const auto newYork = PosixZoneRule::Parse("EST5EDT,M3.2.0,M11.1.0");
  ASSERT_TRUE(newYork);
  EXPECT_EQ(newYork->NextChange(2215062000 - 1), 2215062000);
  EXPECT_EQ(newYork->NextChange(2215062000), 2235621600);
  // From late in a year to the next year's first change.
  EXPECT_EQ(newYork->NextChange(2235621600), 2246511600);  // 2041-03-10 07:00 UTC
  EXPECT_EQ(PosixZoneRule::Parse("JST-9")->NextChange(0), std::nullopt);
  EXPECT_EQ(PosixZoneRule::Parse("EST5EDT,0/0,J365/25")->NextChange(2200000000), std::nullopt);
}

// A change may lie up to a week outside its own year, so that one year's
// end follows the next year's start: each state still lasts from one
// change to the next.
TEST(PosixZoneRuleTest, ChangesThatCrossTheYear) {
  for (const char* text : {"AAA0BBB,J2/0,360/167:59:59", "AAA0BBB,J1/-167,J2", "EST5EDT,M3.2.0,M11.1.0"}) {
    SCOPED_TRACE(text);
    const auto rule = PosixZoneRule::Parse(text);
    ASSERT_TRUE(rule);
    for (qint64 t = 2208988800 - 20 * 86400; t < 2240611200; t += 86400 / 3 + 17) {
      const bool daylight = rule->At(t).daylight;
      const std::optional<qint64> next = rule->NextChange(t);
      ASSERT_TRUE(next) << t;
      EXPECT_NE(rule->At(*next).daylight, daylight) << t;
      EXPECT_EQ(rule->At(*next - 1).daylight, daylight) << t;
    }
  }
}

}  // namespace
