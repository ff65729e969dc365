#include "app/widgets/PlainEditor.h"

#include "platform/Ticks.h"
#include "tests/support/WaitScale.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/LineManager.h"
#include "editor/model/SelectionColors.h"
#include "editor/model/TextLine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDrag>
#include <QDragEnterEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

namespace {

// Two plain editors side by side in one shown window.
class PlainEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mWindow = std::make_unique<QWidget>();
    mWindow->resize(900, 300);
    mPlain = PlainEditor::Make(QStringLiteral("Plain"), {}, mWindow.get());
    mReference = PlainEditor::Make(QStringLiteral("Reference"), {}, mWindow.get());
    mPlain->setGeometry(0, 0, 440, 300);
    mReference->setGeometry(450, 0, 440, 300);
    for (DerizeVizo::Editor* editor : {mPlain, mReference}) PlainEditor::SetFont(editor, QStringLiteral("Menlo"), 13);
    mWindow->show();
    QApplication::processEvents();
  }

  // Sets the text of each editor and lets the event loop run until every one
  // of them has reported its highlighting done.
  static bool LoadAndSettle(std::initializer_list<DerizeVizo::Editor*> editors, const QString& text) {
    int complete = 0;
    for (DerizeVizo::Editor* editor : editors) {
      editor->Events.HighlightingComplete = [&] { ++complete; };
      editor->SetText(text);
    }
    const int wanted = static_cast<int>(editors.size());
    for (int turn = 0; turn < 100000 && complete < wanted; ++turn) QApplication::processEvents();
    for (DerizeVizo::Editor* editor : editors) editor->Events.HighlightingComplete = nullptr;
    QApplication::processEvents();
    return complete >= wanted;
  }

  static QImage Picture(DerizeVizo::Editor* editor) {
    // Neither shows a caret: only the text is compared.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    return editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  std::unique_ptr<QWidget> mWindow;
  DerizeVizo::Editor* mPlain = nullptr;
  DerizeVizo::Editor* mReference = nullptr;
};

// A plain area shows exactly what an editor highlighting the same text with
// an empty plain-text grammar shows: black characters on white, blanks,
// tabs, NUL and characters outside the BMP included, a long line too.
TEST_F(PlainEditorTest, ShowsWhatAPlainGrammarWouldShow) {
  auto grammar = DerizeVizo::HighlightDefinition::Create(mReference);
  grammar->LoadFromTOML(CodeEditors::PlainTextDefinitionText());
  mReference->SetSyntaxDefinition(grammar);

  QString longLine;
  while (longLine.size() < 70000) longLine += QStringLiteral("abc def\tghi ");
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"words and blanks", QStringLiteral("pear apple  banana\n  indented\tafter a tab\n\ntrailing   ")},
      {"NUL and control characters", QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(1) +
                                         QStringLiteral("c") + QChar(0x1F) + QStringLiteral("d\r\nnext")},
      {"outside the BMP and no-break spaces", QString::fromUtf16(u"\U0001F600 smile\u00A0here \U00010400x")},
      {"mixed line ends", QStringLiteral("one\rtwo\r\nthree\nfour")},
      {"a long line", longLine + QStringLiteral("\nshort after")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadAndSettle({mPlain, mReference}, c.text));
    const QImage plain = Picture(mPlain);
    const QImage reference = Picture(mReference);
    ASSERT_EQ(plain.size(), reference.size());
    EXPECT_TRUE(plain == reference);
    // Something was drawn: the pictures are not both blank paper.
    QImage paper(plain.size(), plain.format());
    paper.fill(Qt::white);
    EXPECT_NE(plain, paper) << "nothing painted";
  }
}

// A text of many lines is not swept by the highlighter after it is loaded:
// plain text has nothing to find, and a million lines would keep the event
// loop busy for a second.
TEST_F(PlainEditorTest, ALoadedTextIsNotSweptLineByLine) {
  QString text;
  for (int k = 0; k < 5000; ++k) text += QStringLiteral("item %1\n").arg(k);
  ASSERT_TRUE(LoadAndSettle({mPlain}, text));
  const auto lines = mPlain->PrivateLines();
  ASSERT_EQ(lines->Count(), 5001);
  qint64 highlighted = 0;
  for (qint64 k = 0; k < lines->Count(); ++k) highlighted += lines->GetLine(k)->IsHighlighted() ? 1 : 0;
  EXPECT_EQ(highlighted, 0);
  EXPECT_EQ(mPlain->Text(), text);
  // What shows is painted all the same.
  EXPECT_FALSE(lines->GetLine(0)->Words().empty());
}

// One plain area, shown in an active window, driven by real events.
class TextAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Undo groups edits by the tick they began in: the test keeps the clock.
    Ticks::SetSourceForTesting([this] { return mNow; });
    mWindow = std::make_unique<QWidget>();
    mWindow->resize(500, 200);
    Make({});
    mWindow->show();
    QApplication::setActiveWindow(mWindow.get());
    QApplication::processEvents();
  }

  void Make(const PlainEditor::Options& options) {
    delete mArea;
    mArea = PlainEditor::Make(QStringLiteral("Area"), options, mWindow.get());
    mArea->setGeometry(0, 0, 500, 200);
    PlainEditor::SetFont(mArea, QStringLiteral("Menlo"), 13);
    mArea->show();
    mArea->setFocus();
    QApplication::processEvents();
  }

  void Type(const QString& text) { QTest::keyClicks(mArea, text); }

  // The area's contextual menu, opened as a right click opens it.
  QMenu* OpenMenu() {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), mArea->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(mArea->viewport(), &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  static QAction* Item(QMenu* menu, const QString& caption) {
    for (QAction* action : menu->actions())
      if (action->text() == caption) return action;
    return nullptr;
  }

  QVariant Query(Qt::InputMethodQuery query) {
    QInputMethodQueryEvent event(query);
    QApplication::sendEvent(mArea, &event);
    return event.value(query);
  }

  void Compose(const QString& preedit, int cursor) {
    QList<QInputMethodEvent::Attribute> attributes{{QInputMethodEvent::Cursor, cursor, 1}};
    QInputMethodEvent event(preedit, attributes);
    QApplication::sendEvent(mArea, &event);
  }

  // Pixels darker than mid-grey inside `rect` of what the area paints.
  int DarkPixels(const QRect& rect) {
    const QImage image = mArea->RenderForTesting();
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
  }

  void TearDown() override {
    mWindow.reset();
    Ticks::SetSourceForTesting(nullptr);
  }

  double mNow = 1000;
  std::unique_ptr<QWidget> mWindow;
  DerizeVizo::Editor* mArea = nullptr;
};

TEST_F(TextAreaTest, TheContextualMenuUndoesAndRedoesAsTheHistoryAllows) {
  Type(QStringLiteral("ab"));
  mNow += 1;
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  QStringList captions;
  for (QAction* a : menu->actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(captions, (QStringList{"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"}));
  EXPECT_TRUE(Item(menu, "&Undo")->isEnabled());
  EXPECT_FALSE(Item(menu, "&Redo")->isEnabled());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Item(menu, "&Undo")).center());
  EXPECT_EQ(mArea->Text(), "");

  menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(Item(menu, "&Undo")->isEnabled());
  EXPECT_TRUE(Item(menu, "&Redo")->isEnabled());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Item(menu, "&Redo")).center());
  EXPECT_EQ(mArea->Text(), "ab");

  // A read-only area has no history to offer.
  Make({.readOnly = true});
  mArea->SetText(QStringLiteral("fixed"));
  menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(Item(menu, "&Undo")->isEnabled());
  EXPECT_FALSE(Item(menu, "&Redo")->isEnabled());
  menu->close();
}

TEST_F(TextAreaTest, CtrlBackspaceDeletesAWordAsOneUndoStep) {
  Type(QStringLiteral("alpha beta"));
  mNow += 1;
  QTest::keyClick(mArea, Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(mArea->Text(), "alpha ");
  mNow += 1;
  QTest::keyClick(mArea, Qt::Key_Home);
  mNow += 1;
  QTest::keyClick(mArea, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(mArea->Text(), " ");
  QTest::keyClick(mArea, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(mArea->Text(), "alpha ");
}

TEST_F(TextAreaTest, ThePreeditTextShowsAtTheCaretUntilItIsCommitted) {
  Type(QStringLiteral("ab"));
  double x = 0, y = 0;
  mArea->XYAtCharPos(2, x, y);
  const int left = static_cast<int>(x) + 2;
  const QRect afterCaret(left, 2, 150, static_cast<int>(y) - 4);
  EXPECT_EQ(DarkPixels(afterCaret), 0);

  Compose(QString::fromUtf16(u"\u306b\u307b"), 2);
  EXPECT_GT(DarkPixels(afterCaret), 20);
  EXPECT_EQ(mArea->Text(), "ab");  // nothing is in the text yet
  // The input method's candidate window goes to the pre-edit's cursor.
  EXPECT_GT(Query(Qt::ImCursorRectangle).toRectF().left(), x + 5);

  // Cancelled: the box goes and the text is as it was.
  Compose(QString(), 0);
  EXPECT_EQ(DarkPixels(afterCaret), 0);
  EXPECT_EQ(mArea->Text(), "ab");

  Compose(QStringLiteral("ni"), 2);
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf16(u"\u65e5\u672c"));
  QApplication::sendEvent(mArea, &commit);
  EXPECT_EQ(mArea->Text(), QString::fromUtf16(u"ab\u65e5\u672c"));
  EXPECT_EQ(mArea->CaretPos(), 4);
}

TEST_F(TextAreaTest, AnInputMethodIsToldTheTextAroundTheCaretInUtf16Units) {
  mArea->SetText(QString::fromUtf16(u"first line\na\U0001F600bc\nlast"));
  mArea->SetCaretPos(14);  // after "a", the emoji and "b"
  EXPECT_TRUE(Query(Qt::ImEnabled).toBool());
  EXPECT_EQ(Query(Qt::ImSurroundingText).toString(), QString::fromUtf16(u"a\U0001F600bc"));
  EXPECT_EQ(Query(Qt::ImCursorPosition).toInt(), 4);
  EXPECT_EQ(Query(Qt::ImAnchorPosition).toInt(), 4);
  EXPECT_EQ(Query(Qt::ImTextBeforeCursor).toString(), QString::fromUtf16(u"a\U0001F600b"));
  EXPECT_EQ(Query(Qt::ImTextAfterCursor).toString(), "c");
  mArea->ChangeSelection(12, 2, false);  // the emoji and "b"
  EXPECT_EQ(Query(Qt::ImCurrentSelection).toString(), QString::fromUtf16(u"\U0001F600b"));

  // A commit that replaces what lies before the caret (in UTF-16 units).
  mArea->SetCaretPos(13);  // after the emoji
  QInputMethodEvent replace;
  replace.setCommitString(QStringLiteral("X"), -2, 2);
  QApplication::sendEvent(mArea, &replace);
  EXPECT_EQ(mArea->Text(), QStringLiteral("first line\naXbc\nlast"));

  // A read-only area takes no input method.
  mArea->SetReadOnly(true);
  EXPECT_FALSE(Query(Qt::ImEnabled).toBool());
}

// Every way text comes into or leaves a plain area keeps NUL and U+0001 as
// the characters they are; holding NUL as U+0001 is the code editor's own
// convention.
TEST_F(TextAreaTest, NulAndU0001ComeAndGoExactlyAsGiven) {
  const QString exact = QString::fromUtf16(u"p\0q\u0001r", 5);
  QClipboard* clipboard = QApplication::clipboard();
  const auto fresh = [&](const QString& text) {
    mArea->SetText(text);
    mArea->setFocus();
    mNow += 1;
  };
  const auto pointAt = [&](qint64 offset) {
    double x = 0, y = 0;
    mArea->XYAtCharPos(offset, x, y);
    return QPoint(static_cast<int>(x) + 1, static_cast<int>(y - mArea->TextHeight() / 2));
  };
  const auto dropOn = [&](const QMimeData* data, QPoint p) {
    QWidget* canvas = mArea->viewport();
    QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QDropEvent drop(QPointF(p), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
  };
  // Each way answers the text as it arrived in the area or on the clipboard.
  const struct {
    const char* name;
    std::function<QString()> run;
  } ways[] = {
      {"Ctrl+V",
       [&] {
         fresh(QString());
         clipboard->setText(exact);
         QTest::keyClick(mArea, Qt::Key_V, Qt::ControlModifier);
         return mArea->Text();
       }},
      {"the menu's Paste",
       [&] {
         fresh(QString());
         clipboard->setText(exact);
         QMenu* menu = OpenMenu();
         if (!menu) return QStringLiteral("no menu");
         Item(menu, "&Paste")->trigger();
         menu->close();
         return mArea->Text();
       }},
      {"a drop",
       [&] {
         fresh(QString());
         QMimeData data;
         data.setText(exact);
         dropOn(&data, QPoint(10, 5));
         return mArea->Text();
       }},
      {"a drag within",
       [&] {
         fresh(exact + QStringLiteral(" end"));
         mArea->ChangeSelection(0, 5, false);
         const QPoint to = pointAt(9);
         DerizeVizo::Editor::SetDragRunnerForTesting([&](QDrag& drag) {
           dropOn(drag.mimeData(), to);
           return Qt::MoveAction;
         });
         const QPoint from = pointAt(2);
         QTest::mousePress(mArea->viewport(), Qt::LeftButton, {}, from);
         QMouseEvent move(QEvent::MouseMove, from + QPoint(10, 0), mArea->viewport()->mapToGlobal(from + QPoint(10, 0)),
                          Qt::LeftButton, Qt::LeftButton, {});
         QApplication::sendEvent(mArea->viewport(), &move);
         DerizeVizo::Editor::SetDragRunnerForTesting(nullptr);
         const QString text = mArea->Text();
         return text.startsWith(QStringLiteral(" end")) ? text.mid(4) : QStringLiteral("not moved: ") + text;
       }},
      {"Copy",
       [&] {
         fresh(exact);
         mArea->SelectAll();
         QTest::keyClick(mArea, Qt::Key_C, Qt::ControlModifier);
         return clipboard->text();
       }},
      {"Cut",
       [&] {
         fresh(exact);
         mArea->SelectAll();
         QTest::keyClick(mArea, Qt::Key_X, Qt::ControlModifier);
         return mArea->Text().isEmpty() ? clipboard->text() : QStringLiteral("not cut");
       }},
      {"an input method's view of the line",
       [&] {
         fresh(exact);
         return Query(Qt::ImSurroundingText).toString();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    clipboard->clear();
    EXPECT_EQ(way.run(), exact);
  }
}

// A text area shows its selection only while it has the focus; the
// selection is kept, and shows again when the focus comes back.
TEST_F(TextAreaTest, TheSelectionHidesWhileTheAreaHasNoFocus) {
  auto* other = new QLineEdit(mWindow.get());
  other->setGeometry(0, 0, 10, 10);
  other->show();
  mArea->SetText(QStringLiteral("WWWW WWWW\nWWWW"));
  const auto focus = [](QWidget* widget) {
    widget->setFocus();
    QApplication::processEvents();
  };
  focus(other);
  const QImage unselected = mArea->RenderForTesting();
  mArea->ChangeSelection(0, 12, false);
  EXPECT_EQ(mArea->RenderForTesting(), unselected);
  focus(mArea);
  mArea->ChangeSelection(0, 12, false);
  const QImage focusedSelected = mArea->RenderForTesting();
  focus(other);
  EXPECT_EQ(mArea->RenderForTesting(), unselected);
  EXPECT_EQ(mArea->SelectionLength(), 12);
  // The focus ring aside, what differs with the focus back is the selection.
  focus(mArea);
  EXPECT_NE(mArea->RenderForTesting(), unselected);
  EXPECT_EQ(mArea->RenderForTesting(), focusedSelected);
}

TEST_F(TextAreaTest, AReadOnlyAreaRefusesDraggedTextAtOnce) {
  QMimeData data;
  data.setText(QStringLiteral("dragged"));
  const auto enters = [&] {
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mArea->viewport(), &enter);
    return enter.isAccepted();
  };
  EXPECT_TRUE(enters());
  Make({.readOnly = true});
  EXPECT_FALSE(enters());
}

TEST_F(TextAreaTest, TheTextAndTheCaretKeepAMarginFromTheBorder) {
  mArea->SetText(QStringLiteral("WWWW\nWWWW"));
  mArea->setFocus();
  QApplication::processEvents();
  mArea->SetCaretPos(0);  // the caret shows from here until the blink's first tick
  const QImage image = mArea->RenderForTesting();
  const int rowHeight = static_cast<int>(mArea->TextHeight());
  // Between the border and the margin nothing but paper; the caret at the
  // start of the line stands at the margin, in sight.
  for (int y = 2; y < 2 * rowHeight; ++y)
    for (int x = 1; x < PlainEditor::kInnerMargin - 1; ++x)
      EXPECT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
  int caretPixels = 0;
  for (int y = 2; y < rowHeight - 2; ++y) {
    bool dark = false;
    for (int x = PlainEditor::kInnerMargin - 1; x <= PlainEditor::kInnerMargin; ++x)
      dark |= qGray(image.pixel(x, y)) < 128;
    caretPixels += dark ? 1 : 0;
  }
  EXPECT_GT(caretPixels, rowHeight / 2);
}

// Selected text follows the rule every editor follows, on the light
// palette's paper and on the dark one's alike: a highlight the area's inks
// would not read on is blended towards the paper, one they read on is used
// as it comes, and either way the selection shows against the paper and the
// text reads on it (never in the highlighted-text colour).
TEST_F(TextAreaTest, SelectedTextStaysReadableOnTheHighlight) {
  const QPalette saved = QApplication::palette();
  struct Case {
    const char* name;
    QColor base, text, highlight;
    bool asItComes;
  };
  const QColor white(255, 255, 255), black(0, 0, 0), darkBase(30, 30, 33), lightText(230, 230, 230);
  const Case cases[] = {{"light, dark blue", white, black, QColor(0, 0, 160), false},
                        {"light, pale blue", white, black, QColor(0xB3, 0xD7, 0xFF), true},
                        {"dark, pale blue", darkBase, lightText, QColor(0xB3, 0xD7, 0xFF), false},
                        {"dark, mid blue", darkBase, lightText, QColor(10, 95, 200), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPalette palette = saved;
    if (c.base != white) palette.setColor(QPalette::Window, QColor(40, 40, 42));
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::Text, c.text);
    palette.setColor(QPalette::Highlight, c.highlight);
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    QApplication::setPalette(palette);
    // Widgets hear of a new application palette from the event loop.
    QApplication::processEvents();
    mArea->SetText(QStringLiteral("WWWWWWWW"));
    mArea->ChangeSelection(0, 8, false);
    const QImage image = mArea->RenderForTesting();
    QApplication::setPalette(saved);
    QApplication::processEvents();
    double right = 0, bottom = 0;
    mArea->XYAtCharPos(8, right, bottom);
    QMap<QRgb, int> counts;
    for (int y = 1; y < static_cast<int>(bottom); ++y)
      for (int x = PlainEditor::kInnerMargin; x < static_cast<int>(right); ++x) ++counts[image.pixel(x, y)];
    QRgb fill = counts.firstKey();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      if (it.value() > counts.value(fill)) fill = it.key();
    const auto contrast = [](QRgb a, QRgb b) {
      return DerizeVizo::SelectionColors::Contrast(DerizeVizo::FromQColor(QColor(a)),
                                                   DerizeVizo::FromQColor(QColor(b)));
    };
    EXPECT_EQ(fill == c.highlight.rgb(), c.asItComes) << QColor(fill).name().toStdString();
    EXPECT_GE(contrast(fill, c.base.rgb()), DerizeVizo::SelectionColors::kFillContrast);
    // The text is not drawn in the highlighted-text colour, and reads as
    // body text on the fill.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
      const QColor pixel(it.key());
      EXPECT_FALSE(pixel.red() > 200 && pixel.green() > 200 && pixel.blue() < 100) << pixel.name().toStdString();
      best = std::max(best, contrast(it.key(), fill));
    }
    EXPECT_GE(best, DerizeVizo::SelectionColors::kTextContrast);
  }
}

// Without X11's selection (the offscreen platform here, Wayland where the
// compositor offers none) the middle button neither pastes nor moves the
// caret or drops the selection; neither does it paste the clipboard.
TEST_F(TextAreaTest, AMiddleClickWithoutASelectionToPasteChangesNothing) {
  ASSERT_FALSE(QApplication::clipboard()->supportsSelection());
  QApplication::clipboard()->setText(QStringLiteral("clipboard"));
  mArea->SetText(QStringLiteral("pear apple\nbanana"));
  mArea->ChangeSelection(0, 4, false);
  const QPoint onBanana(PlainEditor::kInnerMargin + 20, static_cast<int>(mArea->TextHeight() * 1.5));
  QTest::mouseClick(mArea->viewport(), Qt::MiddleButton, {}, onBanana);
  EXPECT_EQ(mArea->Text(), QStringLiteral("pear apple\nbanana"));
  EXPECT_EQ(mArea->SelectionStart(), 0);
  EXPECT_EQ(mArea->SelectionLength(), 4);
}

// An area with a horizontal bar keeps a long line on one row and scrolls
// sideways to its end.
TEST_F(TextAreaTest, ALongLineIsReachedWithAHorizontalScrollBar) {
  Make({.horizontal = Qt::ScrollBarAsNeeded});
  mArea->SetText(QString(400, QLatin1Char('x')) + QStringLiteral("END"));
  mArea->grab();
  QApplication::processEvents();
  EXPECT_FALSE(mArea->WrapLines());
  EXPECT_TRUE(mArea->horizontalScrollBar()->isVisible());
  EXPECT_GT(mArea->horizontalScrollBar()->maximum(), 0);
  QTest::keyClick(mArea, Qt::Key_End);
  mArea->grab();
  EXPECT_GT(mArea->ScrollPositionX(), 0);
  // The end of the line, caret included, shows inside the area.
  double x = 0, y = 0;
  mArea->XYAtCharPos(403, x, y);
  EXPECT_LT(x, mArea->viewport()->width() - 1);

  mArea->SetText(QStringLiteral("short"));
  mArea->grab();
  QApplication::processEvents();
  EXPECT_FALSE(mArea->horizontalScrollBar()->isVisible());
}

// Where each character of the text shows: its row (from the view's top) and x.
struct Spot {
  int row;
  double x;
};

class WrappedAreaTest : public TextAreaTest {
 protected:
  void SetUp() override {
    TextAreaTest::SetUp();
    Make({.horizontal = Qt::ScrollBarAlwaysOff});
  }

  Spot At(qint64 offset) {
    double x = 0, y = 0;
    mArea->XYAtCharPos(offset, x, y);
    return {static_cast<int>(std::lround(y / mArea->TextHeight())) - 1, x};
  }
  Spot Caret() { return At(mArea->CaretPos()); }
  // The point in the middle of character `offset` as drawn.
  QPoint PointOf(qint64 offset) {
    const Spot s = At(offset), next = At(offset + 1);
    const double right = next.row == s.row ? next.x : s.x + 4;
    return QPoint(static_cast<int>((s.x + right) / 2), static_cast<int>((s.row + 0.5) * mArea->TextHeight()));
  }
  void Settle() {
    mArea->grab();
    QApplication::processEvents();
  }
  // Lets the event loop run until the rows left for later are worked out
  // (and a view that waits for them shows its place), however many turns
  // that takes on a slow machine.
  void SettleRows() {
    QDeadlineTimer deadline(TestTiming::Scaled(60000));
    while (mArea->WorkLeftForTesting() && !deadline.hasExpired())
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(mArea->WorkLeftForTesting()) << "the rows were not worked out in time";
    Settle();
  }
};

// Lines wrap at the area's width after the last blank that fits: no
// horizontal bar, nothing drawn past the edge, each row but the last of a
// line starts after a blank, and a narrower area makes more rows.
TEST_F(WrappedAreaTest, WrapsAfterBlanksAtTheAreasWidth) {
  QString words;
  for (int i = 0; words.size() < 600; ++i) words += QStringLiteral("word%1 ").arg(i * 7);
  mArea->SetText(words + QStringLiteral("\nEND"));
  Settle();
  EXPECT_TRUE(mArea->WrapLines());
  EXPECT_FALSE(mArea->horizontalScrollBar()->isVisible());
  EXPECT_EQ(mArea->ScrollPositionX(), 0);
  const auto rowsOfFirstLine = [&] {
    int rows = 1;
    for (qint64 i = 1; i < words.size() - 1; ++i) {
      const Spot s = At(i);
      EXPECT_LT(s.x, mArea->viewport()->width() - 1) << i;
      if (s.row == At(i - 1).row) continue;
      EXPECT_EQ(s.row, At(i - 1).row + 1) << i;
      EXPECT_EQ(words[i - 1], QLatin1Char(' ')) << i;
      EXPECT_LE(s.x, PlainEditor::kInnerMargin + 1) << i;
      ++rows;
    }
    return rows;
  };
  const int rows = rowsOfFirstLine();
  EXPECT_GE(rows, 3);
  EXPECT_EQ(At(words.size() + 1).row, rows);  // the next line on the row after
  // Resized, the area cuts its lines again.
  mArea->setGeometry(0, 0, 300, 200);
  Settle();
  const int narrower = rowsOfFirstLine();
  EXPECT_GT(narrower, rows);
  EXPECT_EQ(At(words.size() + 1).row, narrower);
  EXPECT_FALSE(mArea->horizontalScrollBar()->isVisible());
}

// Rows are the unit of caret moves: Up and Down, Home and End go by rows, a
// click or a drag reads the row under the pointer, and the input method's
// rectangle follows the caret's row.
TEST_F(WrappedAreaTest, RowsAreTheUnitOfCaretMovesAndClicks) {
  QString text;
  while (text.size() < 400) text += QStringLiteral("abcd efgh ");
  mArea->SetText(text);
  Settle();
  QTest::keyClick(mArea, Qt::Key_Home, Qt::ControlModifier);
  ASSERT_EQ(Caret().row, 0);
  QTest::keyClick(mArea, Qt::Key_Down);
  EXPECT_EQ(Caret().row, 1);
  const qint64 rowStart = mArea->CaretPos();
  EXPECT_EQ(text[rowStart - 1], QLatin1Char(' '));  // (the caret was at a row's start)
  QTest::keyClick(mArea, Qt::Key_End);
  EXPECT_EQ(Caret().row, 1) << "End stays on its row";
  EXPECT_GT(Caret().x, mArea->viewport()->width() / 2);
  const qint64 rowEnd = mArea->CaretPos();
  EXPECT_EQ(At(rowEnd + 1).row, 2);
  QTest::keyClick(mArea, Qt::Key_Home);
  EXPECT_EQ(mArea->CaretPos(), rowStart);
  QTest::keyClick(mArea, Qt::Key_Right);
  QTest::keyClick(mArea, Qt::Key_Up);
  EXPECT_EQ(Caret().row, 0);
  EXPECT_EQ(mArea->CaretPos(), 1);  // the same column
  QTest::keyClick(mArea, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(mArea->SelectionLength(), rowStart);

  // A click on the second row puts the caret there; past a row's end, at
  // that row's end.
  QTest::mouseClick(mArea->viewport(), Qt::LeftButton, {}, PointOf(rowStart + 6));
  EXPECT_EQ(Caret().row, 1);
  EXPECT_NEAR(static_cast<double>(mArea->CaretPos()), static_cast<double>(rowStart + 6), 1.0);
  QTest::mouseClick(mArea->viewport(), Qt::LeftButton, {},
                    QPoint(mArea->viewport()->width() - 3, PointOf(rowStart).y()));
  EXPECT_EQ(Caret().row, 1);
  EXPECT_GE(mArea->CaretPos(), rowEnd);
  // A drag from the first row to the third selects across the rows.
  const qint64 third = rowEnd + 1;
  QTest::mousePress(mArea->viewport(), Qt::LeftButton, {}, PointOf(2));
  QMouseEvent move(QEvent::MouseMove, PointOf(third + 3), mArea->viewport()->mapToGlobal(PointOf(third + 3)),
                   Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(mArea->viewport(), &move);
  QTest::mouseRelease(mArea->viewport(), Qt::LeftButton, {}, PointOf(third + 3));
  EXPECT_NEAR(static_cast<double>(mArea->SelectionStart()), 2.0, 1.0);
  EXPECT_NEAR(static_cast<double>(mArea->SelectionStart() + mArea->SelectionLength()), static_cast<double>(third + 3),
              1.0);

  // The input method is told of the caret's row.
  QTest::mouseClick(mArea->viewport(), Qt::LeftButton, {}, PointOf(rowStart + 2));
  const QRectF caret = Query(Qt::ImCursorRectangle).toRectF();
  const QPoint origin = mArea->viewport()->mapTo(mArea, QPoint(0, 0));
  EXPECT_NEAR(caret.top() - origin.y(), mArea->TextHeight(), 2.0);
}

// An unbroken line far longer than the area wraps into rows the view pages
// and scrolls through; the caret's row is brought into view.
TEST_F(WrappedAreaTest, ALongUnbrokenLineScrollsByRows) {
  const QString line = QString(300000, QLatin1Char('q')) + QStringLiteral("END");
  mArea->SetText(line);
  Settle();
  EXPECT_FALSE(mArea->horizontalScrollBar()->isVisible());
  EXPECT_GT(mArea->verticalScrollBar()->maximum(), 0);
  const int visibleRows = static_cast<int>(mArea->viewport()->height() / mArea->TextHeight());
  QTest::keyClick(mArea, Qt::Key_End, Qt::ControlModifier);
  SettleRows();
  EXPECT_EQ(mArea->CaretPos(), line.size());
  EXPECT_GE(Caret().row, 0);
  EXPECT_LT(Caret().row, visibleRows);
  EXPECT_GT(mArea->verticalScrollBar()->value(), mArea->verticalScrollBar()->maximum() * 9 / 10);
  QTest::keyClick(mArea, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Caret().row, 0);
  EXPECT_EQ(mArea->verticalScrollBar()->value(), 0);
  // A page is the rows the area shows less one; the caret goes with the
  // view and keeps its row in it.
  QTest::keyClick(mArea, Qt::Key_PageDown);
  EXPECT_EQ(At(0).row, -(visibleRows - 1));
  EXPECT_EQ(Caret().row, 0);
  EXPECT_GT(mArea->CaretPos(), 0);
  QTest::keyClick(mArea, Qt::Key_PageUp);
  EXPECT_EQ(At(0).row, 0);
  EXPECT_EQ(mArea->CaretPos(), 0);
  // Shift+PageDown selects that page of rows.
  QTest::keyClick(mArea, Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(mArea->SelectionStart(), 0);
  EXPECT_EQ(At(0).row, -(visibleRows - 1));
  EXPECT_EQ(At(mArea->SelectionLength()).row, 0);
  // The scroll bar moves the view by rows.
  mArea->verticalScrollBar()->setValue(mArea->verticalScrollBar()->maximum() / 2);
  Settle();
  const qint64 middle = mArea->CharPosAtXY(10, 5);
  EXPECT_GT(middle, line.size() / 4);
  EXPECT_LT(middle, line.size() * 3 / 4);
}

}  // namespace
