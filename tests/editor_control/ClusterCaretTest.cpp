// The caret steps over whole grapheme clusters, and a click never puts it
// inside one, in a plain area, a wrapping one and a code editor alike.

#include "tests/editor_control/EditorHarness.h"

#include "base/GraphemeBreaker.h"
#include "editor/control/CodeEditors.h"

#include <QString>

#include <set>
#include <vector>

using EditorTesting::EditorHarness;

namespace {

enum class Area { Plain, Wrapping, Code };

class ClusterCaret : public EditorHarness, public ::testing::WithParamInterface<Area> {
 protected:
  void SetUp() override {
    EditorHarness::SetUp();
    if (GetParam() == Area::Wrapping) editor->SetWrapLines(true);
    if (GetParam() == Area::Code)
      CodeEditors::Setup(editor, QStringLiteral("json"), QStringLiteral("Menlo"), 12, true, true);
  }
};

// a | e + two marks | a joined family | a flag | a syllable of jamo | a
// conjunct with its vowel sign | b
const QString kText =
    u"ae\u0301\u0323\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1EB\U0001F1F7"
    u"\u1100\u1161\u11A8\u0915\u094D\u0937\u093F"
    u"b"_qs;
const std::vector<qint64> kStops = {0, 1, 4, 9, 11, 14, 18, 19};

TEST_P(ClusterCaret, ArrowsStepOverWholeClusters) {
  editor->SetText(kText);
  Paint();
  editor->SetCaretPos(0);
  std::vector<qint64> right{Caret()};
  for (size_t i = 0; i < kStops.size(); ++i) {
    Key(Qt::Key_Right);
    if (Caret() != right.back()) right.push_back(Caret());
  }
  EXPECT_EQ(right, kStops);
  std::vector<qint64> left{Caret()};
  for (size_t i = 0; i < kStops.size(); ++i) {
    Key(Qt::Key_Left);
    if (Caret() != left.front()) left.insert(left.begin(), Caret());
  }
  EXPECT_EQ(left, kStops);
}

TEST_P(ClusterCaret, ShiftArrowsSelectWholeClusters) {
  editor->SetText(kText);
  Paint();
  editor->SetCaretPos(1);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 1);
  EXPECT_EQ(SelLength(), 8);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(SelLength(), 3);
  editor->SetCaretPos(18);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 11);
  EXPECT_EQ(SelLength(), 7);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 14);
  EXPECT_EQ(SelLength(), 4);
}

// Clicks anywhere along the line land between clusters, and a click on a
// cluster's left or right part lands before or after it.
TEST_P(ClusterCaret, ClicksLandBetweenClusters) {
  editor->SetText(kText);
  Paint();
  const std::set<qint64> stops(kStops.begin(), kStops.end());
  const QPoint start = At(0), end = At(kStops.back());
  for (int x = start.x() - 3; x <= end.x() + 3; ++x) {
    Click(QPoint(x, start.y()));
    now += 100;  // no double click
    EXPECT_TRUE(stops.count(Caret())) << "x " << x << " gave " << Caret();
  }
  const QPoint e = At(1), after = At(4);
  ASSERT_LT(e.x() + 2, after.x());
  Click(QPoint(e.x() + 1, e.y()));
  now += 100;
  EXPECT_EQ(Caret(), 1);
  Click(QPoint(after.x() - 1, e.y()));
  EXPECT_EQ(Caret(), 4);
}

// A run of marks longer than any real text steps in clusters of the bound,
// counted from its base, from either end of the run.
TEST_P(ClusterCaret, ALongRunOfMarksStepsAtTheBound) {
  constexpr qint64 kRun = 100000;
  editor->SetText(u"a"_qs + QString(kRun, QChar(0x0301)) + u"z"_qs);
  editor->SetCaretPos(0);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  EXPECT_EQ(Caret(), 2 * GraphemeBreaker::kMostInCluster);
  editor->SetCaretPos(kRun + 2);
  Key(Qt::Key_Left);
  EXPECT_EQ(Caret(), kRun + 1);
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);
  EXPECT_EQ(Caret(), (kRun / GraphemeBreaker::kMostInCluster - 1) * GraphemeBreaker::kMostInCluster);
}

INSTANTIATE_TEST_SUITE_P(Areas, ClusterCaret, ::testing::Values(Area::Plain, Area::Wrapping, Area::Code),
                         [](const ::testing::TestParamInfo<Area>& info) {
                           switch (info.param) {
                             case Area::Plain:
                               return "Plain";
                             case Area::Wrapping:
                               return "Wrapping";
                             default:
                               return "Code";
                           }
                         });

}  // namespace
