/*
 * Tests the base class of the tool views: loading, pasting, clearing and saving text, where the
 * focus ends up, and how an editor control and the Edit menu take part. A recording view turns the
 * events it receives into a list of names, so a test performs an action and compares the list for
 * content and order. A hook that returns a path takes the place of the file dialogs, and files
 * live in a temporary directory. Clipboard, dialog hook and appearance are shared by the process,
 * so what one test leaves there can reach the next.
 */
#include "platform/Dialogs.h"
#include "platform/EditorControl.h"
#include "app/MainMenuBar.h"
#include "app/views/ToolView.h"
#include "platform/Appearance.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <functional>
#include <stdexcept>
#include <utility>
#include <sys/stat.h>

namespace {

// A view that records the events it receives.
class RecordingView : public ToolView {
 public:
  RecordingView() {
    resize(400, 300);
    // The view is the parent of its controls and deletes them, so the plain pointers need no
    // clean-up.
    Input = new QPlainTextEdit(this);
    Other = new QLineEdit(this);
    Status = new QLabel(this);
    Status->setObjectName("StatusLabel");
    // Tells the base class which widget gets the focus after a load, paste, sample or clear.
    PrimaryInput = Input;
  }

  using ToolView::AcceptFileDrops;
  using ToolView::ClearInput;
  using ToolView::LoadFile;
  using ToolView::LoadSample;
  using ToolView::OpenTextFile;
  using ToolView::PasteInput;
  using ToolView::SaveTextFile;
  using ToolView::ShowStatus;

  // Events in the order received, some with their text appended. Opening is not listed here but
  // counted in Openings.
  QStringList Events;
  int Openings = 0;
  QString Loaded;
  QString Sample;
  // Makes FileLoaded throw after it has recorded the event and the text.
  bool ThrowOnLoad = false;
  QPlainTextEdit* Input;
  QLineEdit* Other;
  QLabel* Status;

 protected:
  void Opening() override { ++Openings; }
  void Arrange() override { Events << "Arrange"; }
  void ClearRequested() override { Events << "ClearRequested"; }
  void FileError(const QString& message) override { Events << "FileError: " + message; }
  void FileLoaded(const QString& text, const QString&) override {
    Events << "FileLoaded";
    Loaded = text;
    if (ThrowOnLoad) throw std::runtime_error("the view choked");
  }
  QString SampleRequested() override {
    Events << "SampleRequested";
    // Empty until a test sets Sample, and an empty sample is not passed on as text.
    return Sample;
  }
  void TextReceived(const QString& text) override { Events << "TextReceived: " + text; }
};

// A view that answers no event at all.
class SilentView : public ToolView {
 public:
  using ToolView::ClearInput;
  using ToolView::LoadFile;
  using ToolView::PasteInput;
};

class ToolViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mDir.isValid());
    mView.show();
    QApplication::setActiveWindow(&mView);
    // The focus starts on another field, so finding it on the input afterwards shows that the
    // tested action moved it.
    mView.Other->setFocus();
  }
  void TearDown() override {
    // Hook and appearance outlive the view, so they are put back here; this also runs after a
    // failed assertion.
    Dialogs::SetFileHookForTesting({});
    Appearance::SetDarkForTesting(std::nullopt);
  }

  QString MakeFile(const QString& name, const QByteArray& bytes) {
    const QString path = mDir.filePath(name);
    // The file closes when it goes out of scope, so its bytes are written before the caller gets
    // the path.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  bool InputHasFocus() { return QApplication::focusWidget() == mView.Input; }

  QTemporaryDir mDir;
  RecordingView mView;
};

TEST_F(ToolViewTest, LoadFileKeepsTheBytesAndFocusesTheInput) {
  // CR LF, a lone CR and a no-break space (C2 A0 in UTF-8) must arrive unchanged, which rules out
  // reading in a mode that translates line ends.
  mView.LoadFile(MakeFile("crlf.txt", "one\r\ntwo\rthree\xC2\xA0"));
  EXPECT_EQ(mView.Events, QStringList{"FileLoaded"});
  EXPECT_EQ(mView.Loaded, QString::fromUtf8("one\r\ntwo\rthree\xC2\xA0"));
  EXPECT_TRUE(InputHasFocus());

  mView.Events.clear();
  // An empty file is a successful load: the event still comes, with empty text.
  mView.LoadFile(MakeFile("empty.txt", ""));
  EXPECT_EQ(mView.Events, QStringList{"FileLoaded"});
  EXPECT_EQ(mView.Loaded, "");
}

// A byte-order mark is a character of the file like any other: it reaches
// the view, and saving the text writes the same bytes again.
TEST_F(ToolViewTest, LoadFileKeepsAByteOrderMark) {
  // EF BB BF is U+FEFF in UTF-8, and it is kept at the start, doubled, or at the end. The last
  // case is a mark cut short, whose two bytes decode to one U+FFFD each.
  const struct {
    const char* bytes;
    const char16_t* text;
  } cases[] = {
      {"\xEF\xBB\xBF{\"a\": 1}\r\n", u"\uFEFF{\"a\": 1}\r\n"},
      {"\xEF\xBB\xBF", u"\uFEFF"},
      {"\xEF\xBB\xBF\xEF\xBB\xBFx", u"\uFEFF\uFEFFx"},
      {"a\xEF\xBB\xBF", u"a\uFEFF"},
      {"\xEF\xBB", u"\uFFFD\uFFFD"},
  };
  int n = 0;
  for (const auto& c : cases) {
    mView.LoadFile(MakeFile(QString("bom%1.txt").arg(++n), c.bytes));
    EXPECT_EQ(mView.Loaded, QStringView(c.text).toString()) << c.bytes;
  }
  const QString saved = mDir.filePath("saved.txt");
  // The same path answers both kinds of dialog, as a save is the one request made while this hook
  // is set.
  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return saved; });
  mView.LoadFile(MakeFile("again.txt", "\xEF\xBB\xBFone\r\n"));
  mView.SaveTextFile(mView.Loaded, "again.txt");
  Dialogs::SetFileHookForTesting(nullptr);
  QFile written(saved);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray("\xEF\xBB\xBFone\r\n"));
}

TEST_F(ToolViewTest, FileAtTheLimitLoadsAndOneByteMoreIsRefused) {
  const QString path = mDir.filePath("big.txt");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Growing the file fills it with zero bytes. Each decodes to one character, so the length of the
  // text can be compared with the limit in bytes.
  ASSERT_TRUE(file.resize(ToolView::kFileLimit));
  file.close();
  mView.LoadFile(path);
  EXPECT_EQ(mView.Events, QStringList{"FileLoaded"});
  EXPECT_EQ(mView.Loaded.size(), ToolView::kFileLimit);
  mView.Loaded.clear();

  // One byte more is refused before the view sees any text, so FileLoaded is missing from the
  // events.
  ASSERT_TRUE(QFile(path).resize(ToolView::kFileLimit + 1));
  mView.Events.clear();
  mView.LoadFile(path);
  EXPECT_EQ(mView.Events, QStringList{"FileError: That file is too large (the limit is 50 MB)."});
}

// A paste or a handed text past the file limit, counted in UTF-8 bytes as a
// file is, is refused as such a file is; at the limit it goes through.
TEST_F(ToolViewTest, TextPastTheFileLimitIsRefusedAsAFileIs) {
  QString atLimit(ToolView::kFileLimit / 2, QChar(0xE9));  // two bytes each
  mView.ReceiveText(atLimit);
  ASSERT_EQ(mView.Events.size(), 1);
  // Compared by its start, since the event carries the whole text.
  EXPECT_TRUE(mView.Events.first().startsWith("TextReceived: "));
  mView.Events.clear();

  // This one byte takes the text past the limit while it has only about half as many characters. A
  // limit counted in characters would let it through.
  atLimit += u'x';
  QApplication::clipboard()->setText(atLimit);
  mView.PasteInput();
  mView.ReceiveText(atLimit);
  EXPECT_EQ(mView.Events, (QStringList{"FileError: That text is too large (the limit is 50 MB).",
                                       "FileError: That text is too large (the limit is 50 MB)."}));
  // A refused paste leaves the focus where it was.
  EXPECT_FALSE(InputHasFocus());
  // The clipboard is shared with later tests, so the huge text is not left in it.
  QApplication::clipboard()->clear();
}

TEST_F(ToolViewTest, LoadFileRefusesWhatIsNotARegularFile) {
  // Opening a pipe without a writer would block, and /dev/zero has no end, so the kind of file has
  // to be settled before reading. Neither is a folder, hence the different message.
  const QString fifo = mDir.filePath("pipe");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  struct Case {
    QString path;
    QString event;
  };
  const Case cases[] = {
      {mDir.path(), "FileError: That is a folder, not a file."},
      {fifo, "FileError: Could not read the file: it is not a regular file."},
      {"/dev/zero", "FileError: Could not read the file: it is not a regular file."},
  };
  for (const Case& c : cases) {
    mView.Events.clear();
    mView.LoadFile(c.path);
    EXPECT_EQ(mView.Events, QStringList{c.event}) << c.path.toStdString();
  }
  mView.Events.clear();
  mView.LoadFile(mDir.filePath("missing.txt"));
  ASSERT_EQ(mView.Events.size(), 1);
  // The fixed start is compared and the reason after it is left open.
  EXPECT_TRUE(mView.Events[0].startsWith("FileError: Could not read the file: ")) << mView.Events[0].toStdString();
}

TEST_F(ToolViewTest, AnExceptionInFileLoadedBecomesAFileError) {
  mView.ThrowOnLoad = true;
  mView.LoadFile(MakeFile("a.txt", "abc"));
  // The view records FileLoaded before it throws, so both events appear, and the exception's own
  // text ends the message. The load counts as failed, so the focus stays where it was.
  EXPECT_EQ(mView.Events, (QStringList{"FileLoaded", "FileError: Could not read the file: the view choked"}));
  EXPECT_FALSE(InputHasFocus());
}

TEST_F(ToolViewTest, PasteSampleAndClearEndWithTheInputFocused) {
  QApplication::clipboard()->setText("from the clipboard");
  mView.PasteInput();
  EXPECT_EQ(mView.Events, QStringList{"TextReceived: from the clipboard"});
  EXPECT_TRUE(InputHasFocus());

  // Moved away again, or the focus left by the paste would satisfy the next check.
  mView.Other->setFocus();
  mView.Events.clear();
  mView.Sample = "the sample";
  // The sample is first requested from the view and then delivered to it by the same event as
  // pasted text.
  mView.LoadSample();
  EXPECT_EQ(mView.Events, (QStringList{"SampleRequested", "TextReceived: the sample"}));
  EXPECT_TRUE(InputHasFocus());

  mView.Other->setFocus();
  mView.Events.clear();
  mView.ClearInput();
  EXPECT_EQ(mView.Events, QStringList{"ClearRequested"});
  EXPECT_TRUE(InputHasFocus());
}

TEST_F(ToolViewTest, NothingHappensWithoutClipboardTextOrSample) {
  auto* picture = new QMimeData;
  picture->setImageData(QImage(2, 2, QImage::Format_RGB32));
  // The clipboard takes ownership of the object, so it is not deleted here. It holds an image and
  // no text, which leaves nothing to paste.
  QApplication::clipboard()->setMimeData(picture);
  mView.PasteInput();
  mView.Sample.clear();
  mView.LoadSample();
  // The view is asked for its sample, but the empty answer raises no TextReceived and moves no
  // focus.
  EXPECT_EQ(mView.Events, QStringList{"SampleRequested"});
  EXPECT_FALSE(InputHasFocus());
}

TEST_F(ToolViewTest, ReceiveTextOnlyRaisesTheEvent) {
  mView.ReceiveText("handed over");
  EXPECT_EQ(mView.Events, QStringList{"TextReceived: handed over"});
  EXPECT_FALSE(InputHasFocus());
  mView.ArrangeControls();
  // The earlier TextReceived is still in the list, so the last entry is the one to look at.
  EXPECT_EQ(mView.Events.last(), "Arrange");
}

TEST(ToolViewSilentTest, UnansweredEventsAreSkipped) {
  // With no event overridden, the base class's own handlers must suffice, and paste and clear
  // still move the focus.
  SilentView view;
  auto* input = new QLineEdit(&view);
  auto* other = new QLineEdit(&view);
  view.PrimaryInput = input;
  view.show();
  QApplication::setActiveWindow(&view);
  other->setFocus();
  QApplication::clipboard()->setText("x");
  view.PasteInput();
  EXPECT_EQ(QApplication::focusWidget(), input);
  other->setFocus();
  view.ClearInput();
  EXPECT_EQ(QApplication::focusWidget(), input);
  // Without a primary input there is nothing to focus, and clearing must cope with the null
  // pointer.
  view.PrimaryInput = nullptr;
  view.ClearInput();
}

TEST_F(ToolViewTest, CanOpenFileIsDecidedOnceByAnOpenFileButton) {
  RecordingView withButton;
  // The button is recognised by its text in any case, with the ellipsis as the single character
  // U+2026. The view owns the button, so the pointer is not kept.
  new QPushButton("open file\u2026", &withButton);
  EXPECT_TRUE(withButton.CanOpenFile());

  EXPECT_FALSE(mView.CanOpenFile());
  // The answer was fixed by the question before, so a button added now changes nothing. A view
  // needs its button in place before it is first asked.
  new QPushButton("Open File\u2026", &mView);
  EXPECT_FALSE(mView.CanOpenFile());

  int asked = 0;
  Dialogs::SetFileHookForTesting([&](bool, const QString&) {
    ++asked;
    // An empty path acts as a cancelled dialog, so nothing is loaded and the number of times asked
    // is the result.
    return QString();
  });
  // A view that cannot open files does not even show the dialog.
  mView.OpenFile();
  EXPECT_EQ(asked, 0);
  withButton.OpenFile();
  EXPECT_EQ(asked, 1);
}

TEST_F(ToolViewTest, OpenTextFileLoadsTheChosenFile) {
  const QString path = MakeFile("chosen.txt", "chosen");
  // The path is given for an open dialog alone; a view that asked to save would get an empty path
  // and load nothing.
  Dialogs::SetFileHookForTesting([&](bool save, const QString&) { return save ? QString() : path; });
  mView.OpenTextFile();
  EXPECT_EQ(mView.Loaded, "chosen");
}

TEST_F(ToolViewTest, SaveTextFileWritesExactBytesAndReportsFailures) {
  QString target = mDir.filePath("out.txt");
  QString suggested;
  // The target is captured by reference, so assigning to it below redirects the next save without
  // a new hook.
  Dialogs::SetFileHookForTesting([&](bool save, const QString& name) {
    suggested = name;
    return save ? target : QString();
  });
  // Text is saved as UTF-8 without translating line ends: U+00A0 becomes C2 A0 and CR LF stays two
  // bytes.
  mView.SaveTextFile("a\r\nb\u00A0", "formatted.json");
  EXPECT_EQ(suggested, "formatted.json");
  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray("a\r\nb\xC2\xA0"));
  written.close();

  mView.SaveTextFile("", "empty.txt");
  // The same file held text a moment ago, so size 0 shows that saving replaces the content, even
  // with nothing.
  EXPECT_EQ(QFileInfo(target).size(), 0);
  EXPECT_TRUE(mView.Events.isEmpty());

  // The folders do not exist and saving does not create them, so this must end in an error.
  target = mDir.filePath("no/such/folder/out.txt");
  mView.SaveTextFile("x", "out.txt");
  ASSERT_EQ(mView.Events.size(), 1);
  EXPECT_TRUE(mView.Events[0].startsWith("FileError: Could not save the file: ")) << mView.Events[0].toStdString();

  // Cancelling writes nothing and reports nothing.
  target.clear();
  mView.Events.clear();
  mView.SaveTextFile("x", "out.txt");
  EXPECT_TRUE(mView.Events.isEmpty());
}

TEST_F(ToolViewTest, SaveTextFileOnAFullDiskSaysSoAndKeepsTheOldFile) {
  FullDisk disk;
  if (!disk.Ready()) GTEST_SKIP() << "no right to mount a small file system";
  const QString target = disk.Path("out.txt");
  {
    // The block closes the file, so its bytes are written before the disk is filled.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  disk.Fill();
  Dialogs::SetFileHookForTesting([&](bool save, const QString&) { return save ? target : QString(); });
  // A short text can sit in a buffer and fail as late as the flush, while a long one can fail
  // during the write. Both must be reported alike.
  for (const QString& text : {QString("x"), QString(300000, 'y')}) {
    mView.Events.clear();
    mView.SaveTextFile(text, "out.txt");
    EXPECT_EQ(mView.Events, QStringList({"FileError: Could not save the file: The disk is full."})) << text.size();
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // A save must not empty its target before the new bytes are known to fit, or the old text
    // would be lost here.
    EXPECT_EQ(kept.readAll(), "old") << text.size();
  }
}

TEST_F(ToolViewTest, ShowStatusGivesBackTheLabelsOwnColour) {
  // The first colour of the pair is for the light appearance, the second for the dark one.
  ApplyColorPair(mView.Status, QPalette::WindowText, {QColor(10, 20, 30), QColor(200, 210, 220)});
  auto colour = [&] { return mView.Status->palette().color(QPalette::WindowText); };

  mView.ShowStatus(mView.Status, "Broken.", true);
  EXPECT_EQ(mView.Status->text(), "Broken.");
  EXPECT_EQ(colour(), QColor(220, 60, 50));
  // A change of appearance follows the label's colour pair, and it must not paint over the error
  // colour while the error is shown.
  Appearance::SetDarkForTesting(true);
  EXPECT_EQ(colour(), QColor(220, 60, 50));

  mView.ShowStatus(mView.Status, "Fine.", false);
  // The appearance changed while the error was up. The label must get the colour for the present
  // appearance, not the one it had when the error began.
  EXPECT_EQ(colour(), QColor(200, 210, 220));
  Appearance::SetDarkForTesting(false);
  EXPECT_EQ(colour(), QColor(10, 20, 30));
}

TEST_F(ToolViewTest, ShowStatusRemembersAPlainLabelsPalette) {
  QLabel* plain = new QLabel(&mView);
  // This label has no colour pair, so the colour to return to is the one its palette held before
  // the error.
  const QColor before = plain->palette().color(QPalette::WindowText);
  mView.ShowStatus(plain, "Broken.", true);
  mView.ShowStatus(plain, "Fine.", false);
  EXPECT_EQ(plain->palette().color(QPalette::WindowText), before);
}

TEST_F(ToolViewTest, AFileDroppedOnATextAreaLoadsOnlyTheFirst) {
  mView.AcceptFileDrops(mView.Input);
  const QString first = MakeFile("first.txt", "first");
  auto* mime = new QMimeData;
  mime->setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(MakeFile("second.txt", "second")),
                 QUrl::fromLocalFile(MakeFile("third.txt", "third"))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  // In a scroll area the viewport is the widget that receives drags, so the events go there. The
  // enter event comes first, as in a real drag, where a drop follows an accepted enter.
  QApplication::sendEvent(mView.Input->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(mView.Input->viewport(), &drop);
  EXPECT_EQ(mView.Events, QStringList{"FileLoaded"});
  EXPECT_EQ(mView.Loaded, "first");
  // Drag events do not own their data, so it is deleted here once both have been handled.
  delete mime;
}

TEST(ToolViewOpeningTest, AViewOpensOnceWhenFirstShownOrOpened) {
  RecordingView shown;
  EXPECT_EQ(shown.Openings, 0);
  shown.show();
  EXPECT_EQ(shown.Openings, 1);
  shown.hide();
  // Neither a second show nor an explicit Open after it opens the view again.
  shown.show();
  shown.Open();
  EXPECT_EQ(shown.Openings, 1);

  RecordingView opened;
  // Opening works before the view is visible, and the show that follows finds it already done.
  opened.Open();
  EXPECT_EQ(opened.Openings, 1);
  opened.show();
  EXPECT_EQ(opened.Openings, 1);
}

TEST_F(ToolViewTest, MonospaceFontIsMenlo) { EXPECT_EQ(ToolView::MonospaceFontName(), "Menlo"); }

}  // namespace

namespace {

// A stand-in for the code editor: records what the shell asks of it.
class FakeEditor : public QWidget, public EditorControl {
 public:
  // A plain QWidget has no focus policy; a strong one accepts the focus by click and by Tab.
  FakeEditor() { setFocusPolicy(Qt::StrongFocus); }

  QWidget* EditorWidget() override { return this; }
  void ResetScroll() override { Calls << "ResetScroll"; }
  // Keeps the handler so that a test can call it as a drop would, without building drag events.
  void SetFileDropHandler(std::function<void(const QString&)> handler) override { DropHandler = std::move(handler); }
  void Cut() override { Calls << "Cut"; }
  void Copy() override { Calls << "Copy"; }
  void Paste() override { Calls << "Paste"; }
  void Clear() override { Calls << "Clear"; }
  void SelectAll() override { Calls << "SelectAll"; }
  void Undo() override { Calls << "Undo"; }
  void Redo() override { Calls << "Redo"; }
  // The answers come from Able under the same names that Calls uses, so a test enables one command
  // by naming it.
  bool CanCut() const override { return Able.contains("Cut"); }
  bool CanCopy() const override { return Able.contains("Copy"); }
  bool CanPaste() const override { return Able.contains("Paste"); }
  bool CanClear() const override { return Able.contains("Clear"); }
  bool CanSelectAll() const override { return Able.contains("SelectAll"); }
  bool CanUndo() const override { return Able.contains("Undo"); }
  bool CanRedo() const override { return Able.contains("Redo"); }

  QStringList Calls;
  QStringList Able;
  std::function<void(const QString&)> DropHandler;
};

class ToolViewEditorTest : public ToolViewTest {
 protected:
  void SetUp() override {
    ToolViewTest::SetUp();
    mEditor = new FakeEditor;
    mEditor->setParent(&mView);
    // Changing the parent hides a widget, and a hidden one cannot take the focus, so it is shown
    // afterwards.
    mEditor->show();
    // Replaces the text area set by the view's constructor; scroll and focus now go to the editor.
    mView.PrimaryInput = mEditor;
  }
  bool EditorHasFocus() { return QApplication::focusWidget() == mEditor; }
  FakeEditor* mEditor = nullptr;
};

TEST_F(ToolViewEditorTest, NewInputScrollsTheEditorBackAndFocusesIt) {
  const QString file = MakeFile("in.txt", "from a file");
  mView.Sample = "sample";
  QApplication::clipboard()->setText("pasted");
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"paste", [&] { mView.PasteInput(); }},
      {"sample", [&] { mView.LoadSample(); }},
      {"clear", [&] { mView.ClearInput(); }},
      {"file", [&] { mView.LoadFile(file); }},
  };
  for (const auto& [way, replace] : ways) {
    // Focus and calls are reset on each turn, or what the way before left behind could pass for
    // this one's result.
    mView.Other->setFocus();
    mEditor->Calls.clear();
    replace();
    EXPECT_EQ(mEditor->Calls, QStringList{"ResetScroll"}) << way;
    EXPECT_TRUE(EditorHasFocus()) << way;
  }
  // Text handed over by the shell leaves the scroll and the focus alone.
  mView.Other->setFocus();
  mEditor->Calls.clear();
  mView.ReceiveText("handed over");
  EXPECT_TRUE(mEditor->Calls.isEmpty());
  EXPECT_FALSE(EditorHasFocus());
}

TEST_F(ToolViewEditorTest, AFileDroppedOnTheEditorLoadsIntoTheView) {
  // Empty until AcceptFileDrops installs a handler, which proves that the one called below came
  // from the view.
  EXPECT_FALSE(mEditor->DropHandler);
  // FakeEditor converts to QWidget as well as to EditorControl, so the cast states which is meant.
  mView.AcceptFileDrops(static_cast<EditorControl*>(mEditor));
  ASSERT_TRUE(mEditor->DropHandler);
  mEditor->DropHandler(MakeFile("dropped.txt", "a\r\nb"));
  EXPECT_EQ(mView.Events, QStringList{"FileLoaded"});
  EXPECT_EQ(mView.Loaded, "a\r\nb");
  EXPECT_TRUE(EditorHasFocus());
  mView.Events.clear();
  // A dropped folder goes through the same checks as a loaded path and gives the same error.
  mEditor->DropHandler(mDir.path());
  EXPECT_EQ(mView.Events, QStringList{"FileError: That is a folder, not a file."});
}

TEST_F(ToolViewEditorTest, EditItemsActOnAFocusedEditorAndEnableFromIt) {
  const char* const names[] = {"EditUndo",  "EditRedo",  "EditCut",      "EditCopy",
                               "EditPaste", "EditClear", "EditSelectAll"};
  // Matched by position with the item names above, so both lists must keep the same order.
  const char* const calls[] = {"Undo", "Redo", "Cut", "Copy", "Paste", "Clear", "SelectAll"};
  // The items act on the widget that has the focus, so the editor needs it before the first
  // trigger.
  mEditor->setFocus();
  MainMenuBar* bar = MainMenuBar::Instance();
  for (size_t i = 0; i < std::size(names); ++i) {
    mEditor->Calls.clear();
    bar->Item(names[i])->trigger();
    EXPECT_EQ(mEditor->Calls, QStringList{calls[i]}) << names[i];
    mEditor->Able = {};
    EXPECT_FALSE(EditCommands::Available(names[i], mEditor)) << names[i];
    // Able names this one command and no other. An item that asked about the wrong command would
    // stay unavailable here.
    mEditor->Able = {calls[i]};
    EXPECT_TRUE(EditCommands::Available(names[i], mEditor)) << names[i];
  }
}

}  // namespace
