#include "tools/time/ColumnFit.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QList<int> kDesigned = {230, 90, 110, 100, 100};

TEST(ColumnFit, ColumnsGiveUpTheirSpareWidthInProportion) {
  struct Case {
    const char* what;
    QList<int> needed;
    int available;
    QList<int> widths;
    bool fits;
  };
  const Case cases[] = {
      // Room: as designed, the last column taking the rest.
      {"room for all", {120, 60, 80, 70, 80, 100}, 736, {230, 90, 110, 100, 100, 106}, true},
      {"exactly enough room", {120, 60, 80, 70, 80, 100}, 730, {230, 90, 110, 100, 100, 100}, true},
      // 60 short; spare 110, 30, 30, 30, 20 of 220: shares 30, 8.2, 8.2, 8.2, 5.5,
      // rounded to add up to 60.
      {"60 short", {120, 60, 80, 70, 80, 100}, 670, {200, 82, 102, 92, 94, 100}, true},
      {"short by all the spare", {120, 60, 80, 70, 80, 100}, 510, {120, 60, 80, 70, 80, 100}, true},
      // Too narrow: what each needs, past the list's edge.
      {"too narrow", {120, 60, 80, 70, 80, 100}, 400, {120, 60, 80, 70, 80, 100}, false},
      // A column that needs more than its preferred width gets it and has
      // nothing to give; the others give (100 of their 110).
      {"a column wider than preferred", {300, 60, 80, 70, 80, 100}, 700, {300, 63, 83, 73, 81, 100}, true},
      {"a last column wider than the list", {120, 60, 80, 70, 80, 900}, 736, {120, 60, 80, 70, 80, 900}, false},
      {"nothing measured yet", {-1, -1, -1, -1, -1, -1}, 730, {230, 90, 110, 100, 100, 100}, true},
  };
  for (const Case& c : cases) {
    const ColumnFit::Fit fit = ColumnFit::Columns(kDesigned, c.needed, c.available);
    EXPECT_EQ(fit.Widths, c.widths) << c.what;
    EXPECT_EQ(fit.Fits, c.fits) << c.what;
  }
}

}  // namespace
