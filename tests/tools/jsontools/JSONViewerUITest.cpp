/*
 * Drives the JSON viewer through its buttons, keys and mouse, then reads back the tree model, the
 * status label, the selection and the clipboard. Text enters either by Paste, which goes through
 * the clipboard, or by ReceiveText, which hands it to the view directly. Loading replaces the rows
 * and empties the list of matches, and texts from the BackgroundFrom size upwards are parsed on a
 * worker thread, so those tests must wait before they look at the result. Row numbers count
 * visible rows, with the root at 0.
 */
#include "platform/Dialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "tests/support/WaitScale.h"
#include "tools/jsontools/JSONTreeModel.h"
#include "tools/jsontools/JSONTreeView.h"
#include "tools/jsontools/JSONViewerTool.h"
#include "tools/jsontools/JSONViewerUI.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace ViewTesting;

namespace {

// Exposes the delegate's colouring for one cell.
struct DelegateProbe : JSONTreeDelegate {
  using JSONTreeDelegate::initStyleOption;
};

class JSONViewerUITest : public ToolViewFixture<JSONViewerTool, JSONViewerUI> {
 protected:
  // The hook is global and may capture a test's local variables, so it must not outlive the test
  // that set it.
  void TearDown() override { Dialogs::SetFileHookForTesting(nullptr); }

  JSONTreeModel& Model() const { return *mUI->Model; }
  QString Status() const { return mUI->StatusLabel->text(); }
  QString Cell(int row, int column) const { return Model().data(Model().index(row, column)).toString(); }
  int Selected() const { return mUI->JSONTree->SelectedRow(); }

  // Overwrites the clipboard, so a test that checks for kept clipboard text has to set that text
  // after its last Paste.
  void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    Click(mUI->PasteButton);
  }

  // Types the query and lets the search run.
  void Find(const QString& query) {
    // The search runs from a timer, not with each key, so matches and status may be read only
    // after the timer has stopped.
    Type(mUI->FindField, query);
    QTRY_VERIFY_WITH_TIMEOUT(!mUI->mFindTimer.isActive(), TestTiming::Scaled(2000));
  }

  // Asks the delegate for the value cell's text colour without painting. The selected state has to
  // be set by hand, because the delegate sees only the option it is given.
  QColor ValueColour(int row) {
    DelegateProbe probe;
    QStyleOptionViewItem option;
    option.initFrom(mUI->JSONTree);
    if (Selected() == row) option.state |= QStyle::State_Selected;
    probe.initStyleOption(&option, Model().index(row, 1));
    return option.palette.color(QPalette::Text);
  }
};

QString Numbers(int n) {
  QString out = u"["_qs;
  for (int i = 0; i < n; ++i) out += (i ? u","_qs : QString()) + QString::number(i);
  return out + u']';
}

}  // namespace

TEST_F(JSONViewerUITest, OpensWithTheSample) {
  // Loading expands the root but not its children, which gives the root plus three collapsed
  // objects.
  ASSERT_EQ(Model().Count(), 4);
  EXPECT_EQ(Cell(0, 0), "(root)");
  EXPECT_EQ(Cell(0, 1), "[3 items]");
  EXPECT_EQ(Cell(0, 2), "array");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Cell(i, 0), "[" + QString::number(i - 1) + "]");
    EXPECT_EQ(Cell(i, 2), "object");
    EXPECT_FALSE(Model().IsExpanded(i));
  }
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(Status(), "$   (array)");
  EXPECT_TRUE(mView->CanOpenFile());

  // The children of row 1 are inserted directly below it, so they start at row 2.
  Model().SetExpanded(1, true);
  EXPECT_EQ(Cell(2, 0), "players");
  EXPECT_EQ(Cell(2, 2), "array");
  EXPECT_TRUE(Model().IsExpandable(2));
  EXPECT_EQ(Cell(3, 0), "Team");
  EXPECT_EQ(Cell(3, 1), "\"Seagulls\"");
  EXPECT_EQ(ValueColour(3), QColor(46, 160, 67));
}

TEST_F(JSONViewerUITest, ValuesAreColouredByKindExceptWhenSelected) {
  Paste(R"({"s":"x","n":1,"b":false,"z":null,"o":{},"a":[]})");
  // Row 5 is the object "o"; containers have no colour of their own, so its colour serves as the
  // default to compare with.
  const QColor normal = ValueColour(5);
  const QColor expected[] = {
      QColor(46, 160, 67), QColor(45, 125, 210), QColor(214, 110, 20), QColor(128, 128, 128), normal, normal};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ValueColour(i + 1), expected[i]) << i;
  mUI->JSONTree->SelectRow(1);
  EXPECT_NE(ValueColour(1), QColor(46, 160, 67));
  EXPECT_EQ(Status(), "$.s   (string)");
}

TEST_F(JSONViewerUITest, LoadingTexts) {
  Paste("  \n ");
  EXPECT_EQ(Model().Count(), 0);
  EXPECT_EQ(Status(), "Open a file or paste some JSON.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));

  // Strict only: a comment is an error here.
  Paste("[1, // c\n2]");
  // Unlike an empty clipboard or a failed open, text that does not parse clears the tree.
  EXPECT_EQ(Model().Count(), 0);
  EXPECT_EQ(Status(), "Line 1, column 5: Unexpected character '/'");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));

  mView->ReceiveText("42");
  EXPECT_EQ(Model().Count(), 1);
  EXPECT_EQ(Cell(0, 1), "42");
  EXPECT_EQ(Status(), "$   (number)");

  // Nothing on the clipboard: tree and status stay.
  QApplication::clipboard()->setMimeData(new QMimeData);
  Click(mUI->PasteButton);
  EXPECT_EQ(Model().Count(), 1);
  EXPECT_EQ(Status(), "$   (number)");

  QTemporaryDir dir;
  // Stands in for the file dialog and picks the folder itself, which cannot be read as a file.
  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return dir.path(); });
  Click(mUI->OpenButton);
  EXPECT_EQ(Status(), "That is a folder, not a file.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  // The failed open reports its error but keeps the scalar document loaded before.
  EXPECT_EQ(Model().Count(), 1);
}

TEST_F(JSONViewerUITest, LargeContainersAndExpandAll) {
  Paste(Numbers(12345));
  ASSERT_EQ(Model().Count(), 5002);
  EXPECT_EQ(Cell(5001, 0), "\u2026 7,345 more not shown");
  mUI->JSONTree->SelectRow(5001);
  // The closing row has no path of its own, so the status shows that of the array it belongs to.
  EXPECT_EQ(Status(), "$   (array)");
  // Copying from the row of children not shown does nothing.
  QApplication::clipboard()->setText("kept");
  Click(mUI->CopyPathButton);
  Click(mUI->CopyValueButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");

  QString doc = u"["_qs;
  for (int i = 0; i < 30; ++i) doc += (i ? u","_qs : QString()) + Numbers(1000);
  Paste(doc + u']');
  Click(mUI->ExpandAllButton);
  EXPECT_EQ(Status(), "Stopped expanding at 20,000 rows.");
  EXPECT_GT(Model().Count(), 20000);
  Click(mUI->CollapseAllButton);
  // The root stays open over its 30 collapsed arrays.
  EXPECT_EQ(Model().Count(), 31);
  EXPECT_TRUE(Model().IsExpanded(0));

  Paste(R"({"a":[[1]]})");
  Click(mUI->ExpandAllButton);
  EXPECT_EQ(Model().Count(), 4);
  EXPECT_EQ(Status(), "$   (object)");  // unchanged below the limit
}

TEST_F(JSONViewerUITest, FindAndNext) {
  Paste(R"({"Name":"x","list":[{"name":"NAMED"},"y"],"deep":{"a":{"b":{"c":{"name":1}}}}})");
  Find("NAME");
  // A match is named by child positions from the root: "1/0/0" is member 1 (list), its element 0,
  // that object's member 0. That member matches by key and by value but is listed once.
  EXPECT_EQ(mUI->Matches(), (QStringList{"0", "1/0/0", "2/0/0/0/0"}));
  EXPECT_EQ(Status(), "Match 1 of 3   $.Name");
  EXPECT_EQ(Selected(), 1);
  Click(mUI->NextButton);
  EXPECT_EQ(Status(), "Match 2 of 3   $.list[0].name");
  // The way to a match inside collapsed containers is expanded.
  Click(mUI->NextButton);
  EXPECT_EQ(Status(), "Match 3 of 3   $.deep.a.b.c.name");
  EXPECT_EQ(Cell(Selected(), 0), "name");
  EXPECT_EQ(Model().Depth(Selected()), 5);
  // Next on the last match wraps round to the first.
  Click(mUI->NextButton);
  EXPECT_EQ(Status(), "Match 1 of 3   $.Name");

  // Case makes no difference.
  Find("name");
  EXPECT_EQ(mUI->Matches().size(), 3);
  // One character empties the list and changes nothing else; Next does nothing.
  Find("n");
  EXPECT_TRUE(mUI->Matches().isEmpty());
  EXPECT_EQ(Status(), "Match 1 of 3   $.Name");
  Click(mUI->NextButton);
  EXPECT_EQ(Status(), "Match 1 of 3   $.Name");
  Find("zzz");
  EXPECT_EQ(Status(), "No matches.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
}

// The two-character minimum counts characters: one emoji is one.
TEST_F(JSONViewerUITest, FindCountsCharacters) {
  // The emoji is one character but two UTF-16 units, so a minimum based on QString::size() would
  // wrongly let a single one through.
  const QString wave = QString::fromUtf16(u"\U0001F44B");
  Paste("{\"a\":\"" + wave + "\",\"b\":\"" + wave + wave + "\"}");
  // Set, not typed: the test keyboard has no emoji keys.
  for (const QString& query : {wave, wave + wave}) {
    mUI->FindField->setText(query);
    QTRY_VERIFY_WITH_TIMEOUT(!mUI->mFindTimer.isActive(), TestTiming::Scaled(2000));
    EXPECT_EQ(mUI->Matches(), query == wave ? QStringList() : QStringList{"1"});
  }
}

TEST_F(JSONViewerUITest, FindCapsAndScrolls) {
  QString doc = u"["_qs;
  for (int i = 0; i < 1500; ++i) doc += i ? u",\"ab\""_qs : u"\"ab\""_qs;
  Paste(doc + u']');
  Find("ab");
  // The search stops at 1,000 of the 1,500 matching elements, and the status marks the count with
  // "+".
  EXPECT_EQ(mUI->Matches().size(), 1000);
  EXPECT_EQ(Status(), "Match 1 of 1,000+   $[0]");
  for (int i = 0; i < 40; ++i) Click(mUI->NextButton);
  EXPECT_EQ(Status(), "Match 41 of 1,000+   $[40]");
  // Three rows stay visible above the match.
  EXPECT_EQ(mUI->JSONTree->verticalScrollBar()->value(), 41 - 3);

  // A scalar document matches as its root.
  Paste("42");
  EXPECT_TRUE(mUI->Matches().isEmpty());  // loading empties the list
  Find("42");
  EXPECT_EQ(Status(), "Match 1 of 1   $");
  EXPECT_EQ(Selected(), 0);
}

TEST_F(JSONViewerUITest, CopyPathAndValue) {
  Paste(R"({"s":"two\nlines","n":1.50,"o":{"b c":[1,{"x":null}]},"t":true})");
  struct Case {
    int row;
    QString path;
    QString value;
  } cases[] = {
      {0, "$",
       "{\n    \"s\": \"two\\nlines\",\n    \"n\": 1.50,\n    \"o\": {\n        \"b c\": [\n"
       "            1,\n            {\n                \"x\": null\n            }\n        ]\n    },\n"
       "    \"t\": true\n}"},
      {1, "$.s", "two\nlines"},
      {2, "$.n", "1.50"},
      {3, "$.o", "{\n    \"b c\": [\n        1,\n        {\n            \"x\": null\n        }\n    ]\n}"},
      {4, "$.t", "true"},
  };
  // Strings are copied decoded and without quotes, numbers keep their source spelling (1.50 does
  // not become 1.5), and containers are laid out with four spaces. Copying must leave status and
  // selection as they were.
  for (const Case& c : cases) {
    mUI->JSONTree->SelectRow(c.row);
    const QString status = Status();
    Click(mUI->CopyPathButton);
    EXPECT_EQ(QApplication::clipboard()->text(), c.path);
    Click(mUI->CopyValueButton);
    EXPECT_EQ(QApplication::clipboard()->text(), c.value);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(Selected(), c.row);
  }
  // Row -1 clears the selection, and then neither button may touch the clipboard.
  mUI->JSONTree->SelectRow(-1);
  QApplication::clipboard()->setText("kept");
  Click(mUI->CopyPathButton);
  Click(mUI->CopyValueButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

TEST_F(JSONViewerUITest, TheTriangleAndKeysExpandAndCollapse) {
  Paste(R"({"a":{"b":1}})");
  ASSERT_EQ(Model().Count(), 2);
  const QRect cell = mUI->JSONTree->visualRect(Model().index(1, 0));
  // Row 1 has depth 1, so its triangle lies in the second indent step; the click aims at the
  // middle of it, 1.5 indents from the cell's left edge.
  const QPoint triangle(cell.left() + JSONTreeView::kIndent + JSONTreeView::kIndent / 2, cell.center().y());
  QTest::mouseClick(mUI->JSONTree->viewport(), Qt::LeftButton, {}, triangle);
  EXPECT_EQ(Model().Count(), 3);
  QTest::mouseClick(mUI->JSONTree->viewport(), Qt::LeftButton, {}, triangle);
  EXPECT_EQ(Model().Count(), 2);
  mUI->JSONTree->SelectRow(1);
  mUI->JSONTree->setFocus();
  QTest::keyClick(mUI->JSONTree, Qt::Key_Right);
  EXPECT_EQ(Model().Count(), 3);
  QTest::keyClick(mUI->JSONTree, Qt::Key_Left);
  EXPECT_EQ(Model().Count(), 2);
  EXPECT_EQ(Selected(), 1);
}

// Big texts are parsed on a worker thread, saying so meanwhile; what shows
// in the end is what parsing at once shows, errors included.
TEST_F(JSONViewerUITest, BigTextsShowWhatParsingAtOnceShows) {
  const QString texts[] = {R"({"a": [1, 2, {"b": null}], "c": "d"})", "[1, // c\n2]", "42", "[1,"};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    // A threshold far above these sizes forces parsing at once, which yields the reference values;
    // 0 below sends every text to the worker.
    mUI->BackgroundFrom = qsizetype(1) << 40;
    mView->ReceiveText(text);
    const qint64 rows = Model().Count();
    const QString first = rows ? Cell(0, 1) : QString();
    const QString status = Status();
    const bool error = ShowsError(mUI->StatusLabel);
    mUI->BackgroundFrom = 0;
    mView->ReceiveText(text);
    EXPECT_EQ(Model().Count(), 0);  // not yet: the text has just arrived
    EXPECT_EQ(Status(), "Reading the document…");
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Model().Count(), rows);
    if (rows) {
      EXPECT_EQ(Cell(0, 1), first);
    }
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(ShowsError(mUI->StatusLabel), error);
  }
}

// A newer text wins over a document still being parsed, small or big.
TEST_F(JSONViewerUITest, ANewerTextWinsOverParsingStillRunning) {
  mUI->BackgroundFrom = 0;
  mView->ReceiveText("[1, 2, 3]");
  mView->ReceiveText("{\"x\": true}");
  // Both parses may finish, but only the result of the later text may reach the tree.
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Cell(0, 1), "{1 key}");

  mView->ReceiveText("[4, 5]");
  mUI->BackgroundFrom = qsizetype(1) << 40;
  // Blank text is handled at once while "[4, 5]" may still be parsing; when that result arrives it
  // must not fill the emptied tree.
  mView->ReceiveText("  ");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Model().Count(), 0);
  EXPECT_EQ(Status(), "Open a file or paste some JSON.");
}
