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

// Deletions, word steps and their Shift forms, each from a caret (or a
// selection) between clusters, leave the text whole clusters and the caret
// and both selection ends between clusters of the text as it now is.
struct KeyCase {
  const char* name;
  QString text;
  qint64 start, length;  // the selection before the key; the caret at its end
  int key;
  Qt::KeyboardModifiers mods;
  QString want;
  qint64 wantStart, wantLength;
};

TEST_P(ClusterCaret, KeysLeaveTheCaretBetweenClusters) {
  const QString fr = u"\U0001F1EB\U0001F1F7"_qs, de = u"\U0001F1E9\U0001F1EA"_qs;
  const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs;  // five characters
  const QString marked = u"e\u0301\u0323x y"_qs;                            // e with two marks
  const QString kshe = u"\u0915\u094D\u0937"_qs;                            // a conjunct of three
  const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier,
                              both = Qt::ControlModifier | Qt::ShiftModifier;
  const KeyCase cases[] = {
      {"Backspace between two flags", fr + de, 2, 0, Qt::Key_Backspace, none, de, 0, 0},
      {"Backspace after two flags", fr + de, 4, 0, Qt::Key_Backspace, none, fr, 2, 0},
      {"Delete before two flags", fr + de, 0, 0, Qt::Key_Delete, none, de, 0, 0},
      {"Backspace after a joined family", u"a"_qs + family, 6, 0, Qt::Key_Backspace, none, u"a"_qs, 1, 0},
      {"Backspace after a skin tone", u"\U0001F44D\U0001F3FDb"_qs, 2, 0, Qt::Key_Backspace, none, u"b"_qs, 0, 0},
      {"Backspace of a jamo the next vowel would join", u"\u1100\u1161\u11A8\u1161"_qs, 3, 0, Qt::Key_Backspace, none,
       u"\u1161"_qs, 0, 0},
      {"Delete of a syllable after a vowel", u"\u1100\u1161\u1100\u1161"_qs, 2, 0, Qt::Key_Delete, none,
       u"\u1100\u1161"_qs, 2, 0},
      {"Delete of a letter with a mark", u"ae\u0301b"_qs, 1, 0, Qt::Key_Delete, none, u"ab"_qs, 1, 0},
      {"Backspace that lets two flag halves pair", u"\U0001F1EBx\U0001F1F7\U0001F1E9"_qs, 2, 0, Qt::Key_Backspace, none,
       u"\U0001F1EB\U0001F1F7\U0001F1E9"_qs, 0, 0},
      {"Delete that gives a mark back its letter", u"a\u0007\u0301b"_qs, 1, 0, Qt::Key_Delete, none, u"a\u0301b"_qs, 0,
       0},
      {"a selection removed between flag halves", u"\U0001F1EBx\U0001F1F7\U0001F1E9"_qs, 1, 1, Qt::Key_Backspace, none,
       u"\U0001F1EB\U0001F1F7\U0001F1E9"_qs, 0, 0},
      {"Ctrl+Backspace after a conjunct", kshe, 3, 0, Qt::Key_Backspace, ctrl, QString(), 0, 0},
      {"Ctrl+Delete before a letter with marks", marked, 0, 0, Qt::Key_Delete, ctrl, u" y"_qs, 0, 0},
      {"Ctrl+Right over a letter with marks", marked, 0, 0, Qt::Key_Right, ctrl, marked, 4, 0},
      {"Ctrl+Right onto flags", u"ab"_qs + fr + de + u"cd"_qs, 2, 0, Qt::Key_Right, ctrl, u"ab"_qs + fr + de + u"cd"_qs,
       4, 0},
      {"Ctrl+Left over flags", u"ab"_qs + fr + de + u"cd"_qs, 6, 0, Qt::Key_Left, ctrl, u"ab"_qs + fr + de + u"cd"_qs,
       4, 0},
      {"Ctrl+Right over a joined family", u"x"_qs + family + u"y"_qs, 1, 0, Qt::Key_Right, ctrl,
       u"x"_qs + family + u"y"_qs, 7, 0},
      {"Ctrl+Left over a joined family", u"x"_qs + family + u"y"_qs, 6, 0, Qt::Key_Left, ctrl,
       u"x"_qs + family + u"y"_qs, 0, 0},
      {"Ctrl+Left over a conjunct", u"ab "_qs + kshe, 6, 0, Qt::Key_Left, ctrl, u"ab "_qs + kshe, 3, 0},
      {"Ctrl+Right over a Devanagari word", u"\u0928\u092E\u0938\u094D\u0924\u0947 x"_qs, 0, 0, Qt::Key_Right, ctrl,
       u"\u0928\u092E\u0938\u094D\u0924\u0947 x"_qs, 6, 0},
      {"Ctrl+Shift+Right from a letter with two marks", marked, 0, 0, Qt::Key_Right, both, marked, 0, 4},
      {"Ctrl+Shift+Left over a flag", u"a"_qs + fr, 3, 0, Qt::Key_Left, both, u"a"_qs + fr, 0, 3},
      {"Ctrl+Shift+Left over a letter with marks", u"x e\u0301\u0301"_qs, 5, 0, Qt::Key_Left, both,
       u"x e\u0301\u0301"_qs, 2, 3},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    editor->SetText(c.text);
    Select(c.start, c.length);
    Key(c.key, c.mods);
    EXPECT_EQ(Text(), c.want);
    EXPECT_EQ(SelStart(), c.wantStart);
    EXPECT_EQ(SelLength(), c.wantLength);
  }
}

// Backspace after a letter with marks or a conjunct takes its last
// character only, where what is left stands alone.
TEST_P(ClusterCaret, BackspaceTakesALettersLastMark) {
  editor->SetText(u"xe\u0301\u0323\u0915\u094D\u0937"_qs);
  editor->SetCaretPos(7);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(), u"xe\u0301\u0323\u0915\u094D"_qs);
  EXPECT_EQ(Caret(), 6);
  editor->SetCaretPos(4);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(), u"xe\u0915\u094D"_qs);
  EXPECT_EQ(Caret(), 2);
}

// A double click selects a word whose letters carry marks or join into
// conjuncts, whole.
TEST_P(ClusterCaret, DoubleClickSelectsAWordOfClusters) {
  const struct {
    QString text;
    qint64 at, wantLength;
  } cases[] = {
      {u"cafe\u0301 x"_qs, 1, 5},
      {u"\u0928\u092E\u0938\u094D\u0924\u0947 x"_qs, 1, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    editor->SetText(c.text);
    Paint();
    now += 100;
    Click(At(c.at));
    now += 1;
    Click(At(c.at));
    EXPECT_EQ(SelStart(), 0);
    EXPECT_EQ(SelLength(), c.wantLength);
  }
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
