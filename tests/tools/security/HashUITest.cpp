/*
 * Drives the hash view through its widgets, with clicks, keys, the clipboard and drops, and
 * compares its six result fields and status line with values taken straight from Digests. Text is
 * hashed by the time the edit or click returns, so those tests check at once. A file goes to a
 * worker: HashFile() picks it, and WaitForHashing() must come before its digests are checked. The
 * file dialog is replaced by a hook that answers with mChosen. Several tests then make sure that a
 * refused, failed or abandoned file leaves the right results standing.
 */
#include "tools/security/HashTool.h"
#include "tools/security/HashUI.h"

#include "platform/Dialogs.h"
#include "editor/control/Editor.h"
#include "app/widgets/RoundedCard.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitScale.h"
#include "tools/security/Digests.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <functional>

#include <sys/stat.h>

namespace {

using namespace ViewTesting;
using Digests::Algorithm;

// Bounds a hung worker; the longest job it has to cover is the file of 209,715,200 bytes.
const int kWaitMs = TestTiming::Scaled(60000);

QString Hex(Algorithm algorithm, const QByteArray& data, bool upper = false) {
  return Digests::Hex(Digests::Digest(algorithm, data), upper);
}

QString HmacHex(Algorithm algorithm, const QByteArray& key, const QByteArray& data) {
  return Digests::Hex(Digests::Hmac(algorithm, key, data), false);
}

class HashUITest : public ToolViewFixture<HashTool, HashUI> {
 protected:
  void SetUp() override {
    // The expected status texts group digits the American way, as in "1,234". The default is set
    // before the base class sets up, so that whatever is built there already sees it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ToolViewFixture::SetUp();
    Show(*mUI);
    ASSERT_TRUE(mDir.isValid());
    // The hook reads mChosen when it is called, so a test changes the answer by assigning the
    // member.
    Dialogs::SetFileHookForTesting([this](bool, const QString&) { return mChosen; });
  }
  // The hook holds a pointer to this fixture and must not outlive it.
  void TearDown() override { Dialogs::SetFileHookForTesting({}); }

  // The order has to be that of Digests::kAll, because the checks below pair field k with
  // algorithm k.
  QList<QLineEdit*> Fields() const {
    return {mUI->Md5Field(),    mUI->Sha1Field(),    mUI->Sha256Field(),
            mUI->Sha512Field(), mUI->Sha3256Field(), mUI->Sha3512Field()};
  }
  // The six fields hold the plain digests of `data`.
  void ExpectDigestsOf(const QByteArray& data, bool upper = false) {
    const QList<QLineEdit*> fields = Fields();
    for (size_t k = 0; k < Digests::kAll.size(); ++k) {
      EXPECT_EQ(fields[static_cast<int>(k)]->text(), Hex(Digests::kAll[k], data, upper)) << k;
    }
  }
  void ExpectHmacsOf(const QByteArray& key, const QByteArray& data) {
    const QList<QLineEdit*> fields = Fields();
    for (size_t k = 0; k < Digests::kAll.size(); ++k) {
      EXPECT_EQ(fields[static_cast<int>(k)]->text(), HmacHex(Digests::kAll[k], key, data)) << k;
    }
  }
  QString WriteFile(const QString& name, const QByteArray& content) {
    QFile file(mDir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
  }
  // The path must be set before the click, which asks the hook for it. On return an accepted file
  // may still be hashing.
  void HashFile(const QString& path) {
    mChosen = path;
    Click(mUI->HashFileButton());
  }
  // A failed ASSERT in a helper leaves only the helper: after a timeout the calling test goes on,
  // and its later checks may fail too.
  void WaitForHashing() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !mUI->Hashing(); }, kWaitMs));
  }
  // Replaces the key as typing does (insert also takes non-ASCII text).
  void TypeKey(const QString& key) {
    // Deleting first makes an empty key work as well: insert() then adds nothing and the field
    // stays empty.
    mUI->HmacField()->setFocus();
    mUI->HmacField()->selectAll();
    QTest::keyClick(mUI->HmacField(), Qt::Key_Delete);
    mUI->HmacField()->insert(key);
  }
  QString Status() const { return mUI->StatusLabel()->text(); }

  QTemporaryDir mDir;
  QString mChosen;
};

TEST_F(HashUITest, OpensOnTheDigestsOfNothing) {
  EXPECT_EQ(mUI->Md5Field()->text(), "d41d8cd98f00b204e9800998ecf8427e");
  ExpectDigestsOf(QByteArray());
  EXPECT_EQ(Status(), "0 bytes of text");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  EXPECT_FALSE(mUI->CanOpenFile());
  EXPECT_EQ(mTool.Detect(QStringLiteral("d41d8cd98f00b204e9800998ecf8427e")), 0);
  for (QLineEdit* field : Fields()) EXPECT_TRUE(field->isReadOnly());
  EXPECT_EQ(mUI->HmacField()->echoMode(), QLineEdit::Normal);
}

TEST_F(HashUITest, TextIsHashedAsItsExactUtf8Bytes) {
  struct Case {
    QString text;
    const char* status;
  };
  // The count is of bytes, not characters: the first text is one character but C3 A9 in UTF-8. The
  // last has six single bytes and the two of the no-break space, 8 in all; turning its CR LF into
  // one line end would give 7.
  const Case cases[] = {
      {QString::fromUtf8("\xC3\xA9"), "2 bytes of text"},
      {QStringLiteral("a"), "1 bytes of text"},
      {QString(1234, QLatin1Char('x')), "1,234 bytes of text"},
      // Pasted line ends and no-break spaces are hashed unchanged.
      {QString::fromUtf8("a\r\nb\rc\xC2\xA0"), "8 bytes of text"},
  };
  for (const Case& c : cases) {
    QApplication::clipboard()->setText(c.text);
    Click(mUI->ClipboardButton);
    EXPECT_EQ(Status(), c.status);
    ExpectDigestsOf(c.text.toUtf8());
  }
}

// NUL and U+0001 are hashed as the characters they are, whichever way
// they came into the input: pasted with the keys, taken by the Clipboard
// button or dropped.
TEST_F(HashUITest, NulAndU0001AreHashedAsGivenOnEveryWayIn) {
  const auto pasteKeys = [this](const QString& text) {
    QApplication::clipboard()->setText(text);
    mUI->InputArea()->setFocus();
    mUI->InputArea()->SelectAll();
    QTest::keyClick(mUI->InputArea(), Qt::Key_V, Qt::ControlModifier);
  };
  const auto clipboardButton = [this](const QString& text) {
    QApplication::clipboard()->setText(text);
    Click(mUI->ClipboardButton);
  };
  // A drop inserts rather than replaces, so the old text is deleted first. The events go to the
  // viewport, the widget that lies under the pointer, in the order a real drag has: enter, move,
  // drop. sendEvent() returns after handling, so the mime data may live on the stack.
  const auto drop = [this](const QString& text) {
    mUI->InputArea()->SelectAll();
    QTest::keyClick(mUI->InputArea(), Qt::Key_Delete);
    QMimeData data;
    data.setText(text);
    QWidget* canvas = mUI->InputArea()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &dropped);
  };
  const struct {
    const char* name;
    std::function<void(const QString&)> put;
  } ways[] = {{"Ctrl+V", pasteKeys}, {"the Clipboard button", clipboardButton}, {"a drop", drop}};
  // The explicit length keeps the NUL; without it the string would end after the "p".
  const QString nul = QString::fromUtf16(u"p\0q", 3);
  const QString one = QString::fromUtf16(u"p\u0001q");
  // Guards the test's own data: had the array been cut at the NUL, expected and shown digests
  // could agree on the wrong bytes.
  ASSERT_TRUE(Hex(Algorithm::Md5, QByteArray("p\0q", 3)).startsWith("d82d1a22"));
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    way.put(nul);
    EXPECT_EQ(mUI->InputArea()->Text(), nul);
    ExpectDigestsOf(QByteArray("p\0q", 3));
    way.put(one);
    EXPECT_EQ(mUI->InputArea()->Text(), one);
    ExpectDigestsOf(QByteArray("p\1q", 3));
  }
}

// A digest wider than its field shows from its first character.
TEST_F(HashUITest, DigestsShowFromTheirFirstCharacter) {
  Click(mUI->SampleButton);
  for (QLineEdit* field : Fields()) {
    SCOPED_TRACE(field->objectName().toStdString());
    field->grab();  // the field works out its scroll as it paints
    // The cursor rectangle tells how far the field has scrolled. With the start in view the cursor
    // is near the left edge; after scrolling to the end it would be near the right one.
    EXPECT_LT(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), field->width() / 4);
  }
  const QLineEdit* widest = mUI->Sha512Field();
  // If even the 128 digits of SHA-512 fitted, the check above would hold without proving anything.
  ASSERT_GT(widest->fontMetrics().horizontalAdvance(widest->text()), widest->width()) << "the case this is about";
}

TEST_F(HashUITest, AKeyMakesHmacsAndCaseOnlyRewritesTheDigits) {
  Click(mUI->SampleButton);
  EXPECT_EQ(mUI->InputArea()->Text(), "Hello, Mossglint!");
  EXPECT_EQ(QApplication::focusWidget(), mUI->InputArea());
  // A single space is a key like any other and must not be trimmed away.
  TypeKey(QStringLiteral(" "));
  ExpectHmacsOf(" ", "Hello, Mossglint!");
  EXPECT_EQ(Status(), "17 bytes of text (HMAC)");
  TypeKey(QString::fromUtf8("cl\xC3\xA9"));
  ExpectHmacsOf("cl\xC3\xA9", "Hello, Mossglint!");
  // In the view an empty key field means no key, so plain digests return. Digests::Hmac() differs:
  // there an empty key still gives an HMAC.
  TypeKey(QString());
  ExpectDigestsOf("Hello, Mossglint!");
  EXPECT_EQ(Status(), "17 bytes of text");
  Click(mUI->UpperCheck());
  ExpectDigestsOf("Hello, Mossglint!", true);
  EXPECT_EQ(Status(), "17 bytes of text");
  Click(mUI->CopySha256Button());
  EXPECT_EQ(QApplication::clipboard()->text(), Hex(Algorithm::Sha256, "Hello, Mossglint!", true));
  // Clear empties the text but keeps the choice of case, hence the upper-case digests of nothing.
  Click(mUI->ClearButton);
  EXPECT_TRUE(mUI->UpperCheck()->isChecked());
  ExpectDigestsOf(QByteArray(), true);
}

TEST_F(HashUITest, AFileIsHashedOnAWorkerAndHeld) {
  // Each repeat has 19 bytes, which makes the 760,000 in the status. The mixed line ends must
  // reach the hash unchanged.
  const QByteArray content = QByteArray("line one\r\nline two\n").repeated(40000);
  TypeKey(QStringLiteral("k"));
  HashFile(WriteFile(QStringLiteral("notes.txt"), content));
  const QString fileStatus =
      QStringLiteral("Hashing the file notes.txt (760,000 bytes). Edit the input text to go back to text.");
  EXPECT_EQ(Status(), fileStatus);
  WaitForHashing();
  ExpectHmacsOf("k", content);
  EXPECT_EQ(Status(), fileStatus);

  // A new key re-keys the held bytes; the status stays the file's.
  TypeKey(QString());
  WaitForHashing();
  ExpectDigestsOf(content);
  EXPECT_EQ(Status(), fileStatus);
  // Changing the case only rewrites the digits already there, so no worker starts and no wait is
  // needed.
  Click(mUI->UpperCheck());
  EXPECT_FALSE(mUI->Hashing());
  ExpectDigestsOf(content, true);
  Click(mUI->UpperCheck());
  EXPECT_FALSE(mUI->Hashing());
  ExpectDigestsOf(content);

  // A refused second file leaves the first one's results.
  HashFile(mDir.path());
  EXPECT_EQ(Status(), "That is a folder, not a file.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  HashFile(mDir.filePath(QStringLiteral("missing.bin")));
  WaitForHashing();
  EXPECT_EQ(Status(), "Could not read the file: No such file or directory");
  // The new key is applied to the bytes of notes.txt, which shows that neither refused path
  // replaced them.
  TypeKey(QStringLiteral("again"));
  WaitForHashing();
  ExpectHmacsOf("again", content);

  // Typing goes back to the text.
  mUI->InputArea()->setFocus();
  QTest::keyClicks(mUI->InputArea(), QStringLiteral("x"));
  ExpectHmacsOf("again", "x");
  EXPECT_EQ(Status(), "1 bytes of text (HMAC)");
}

TEST_F(HashUITest, EditingWhileAFileIsReadDropsItsResult) {
  // At 48 MiB the file should still be in work when the typing begins.
  HashFile(WriteFile(QStringLiteral("big.bin"), QByteArray(48 << 20, 'q')));
  EXPECT_TRUE(mUI->Hashing());
  mUI->InputArea()->setFocus();
  QTest::keyClicks(mUI->InputArea(), QStringLiteral("ab"));
  EXPECT_FALSE(mUI->Hashing());
  ExpectDigestsOf("ab");
  // Leaves the dropped result time to arrive; the fields and status must still be those of "ab"
  // afterwards.
  QTest::qWait(1500);
  ExpectDigestsOf("ab");
  EXPECT_EQ(Status(), "2 bytes of text");
}

// Devices and pipes, and links to them, are refused before the worker sees
// them: /dev/zero would be read without end, a pipe would block the worker
// and with it Quit.
TEST_F(HashUITest, WhatIsNotARegularFileIsRefused) {
  const QString pipe = mDir.filePath(QStringLiteral("pipe"));
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString linkToPipe = mDir.filePath(QStringLiteral("link-to-pipe"));
  ASSERT_TRUE(QFile::link(pipe, linkToPipe));
  const QString linkToZero = mDir.filePath(QStringLiteral("link-to-zero"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), linkToZero));
  Click(mUI->SampleButton);
  for (const QString& path : {pipe, linkToPipe, QStringLiteral("/dev/zero"), linkToZero}) {
    HashFile(path);
    // No wait comes before this check: the refusal must already stand when the click returns, and
    // the sample's digests stay in the fields.
    EXPECT_EQ(Status(), "Could not read the file: it is not a regular file.") << path.toStdString();
    EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
    EXPECT_FALSE(mUI->Hashing());
    ExpectDigestsOf("Hello, Mossglint!");
  }
}

TEST_F(HashUITest, TheTwoHundredMegabyteLimit) {
  // 200 x 1024 x 1024 bytes. The limit itself is still accepted, and one byte more is refused.
  // Both files are made with resize(), which fills them with zeros without the test writing any
  // data.
  const qint64 limit = 209715200;
  QFile over(mDir.filePath(QStringLiteral("over.bin")));
  ASSERT_TRUE(over.open(QIODevice::WriteOnly));
  ASSERT_TRUE(over.resize(limit + 1));
  over.close();
  Click(mUI->SampleButton);
  HashFile(over.fileName());
  EXPECT_EQ(Status(), "That file is too large (the limit is 200 MB).");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  EXPECT_FALSE(mUI->Hashing());
  ExpectDigestsOf("Hello, Mossglint!");

  QFile exact(mDir.filePath(QStringLiteral("exact.bin")));
  ASSERT_TRUE(exact.open(QIODevice::WriteOnly));
  ASSERT_TRUE(exact.resize(limit));
  exact.close();
  HashFile(exact.fileName());
  EXPECT_EQ(Status(), "Hashing the file exact.bin (209,715,200 bytes). Edit the input text to go back to text.");
  WaitForHashing();
  // The grown file reads as zero bytes, so an array of as many zeros gives the expected value. One
  // algorithm is enough here, as a full check would hash the 200 MB six more times.
  EXPECT_EQ(mUI->Sha256Field()->text(), Hex(Algorithm::Sha256, QByteArray(limit, '\0')));
}

// Files of /proc report a size of 0 but hold text: the status counts the
// bytes read, and the digests are those of the bytes.
TEST_F(HashUITest, AFileThatReportsNoSizeIsCountedAsRead) {
  const QString path = QStringLiteral("/proc/self/cmdline");
  if (!QFileInfo::exists(path) || QFileInfo(path).size() != 0) GTEST_SKIP() << "no /proc here";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The worker is a thread of this same process, so /proc/self gives it the same bytes as read
  // here.
  const QByteArray content = file.readAll();
  ASSERT_FALSE(content.isEmpty());
  HashFile(path);
  // Before the read is done, the status can only show the reported size of 0; the real count
  // replaces it once the result is in.
  EXPECT_EQ(Status(), "Hashing the file cmdline (0 bytes). Edit the input text to go back to text.");
  WaitForHashing();
  EXPECT_EQ(Status(), QStringLiteral("Hashing the file cmdline (%1 bytes). Edit the input text to go back to text.")
                          .arg(QLocale(QLocale::English).toString(content.size())));
  EXPECT_EQ(mUI->Sha256Field()->text(), Hex(Algorithm::Sha256, content));
}

TEST_F(HashUITest, WideningMovesTheCopyButtonsAndTallerMovesNothing) {
  // At this width the cards span 836 with a margin of 4 on either side. The copy button ends at
  // 752 + 80 = 832, flush with the input area at 12 + 820, and starts 16 after its field ends at
  // 736. The status line ends at 502 of 876, so the extra height stays empty below it.
  mUI->resize(844, 876);
  EXPECT_EQ(mUI->Card1->geometry(), QRect(4, 4, 836, 72));
  EXPECT_EQ(mUI->Card2()->geometry(), QRect(4, 244, 836, 226));
  EXPECT_EQ(mUI->InputArea()->geometry(), QRect(12, 100, 820, 130));
  EXPECT_EQ(mUI->Sha3512Field()->geometry(), QRect(96, 436, 640, 22));
  EXPECT_EQ(mUI->CopySha3512Button()->geometry(), QRect(752, 437, 80, 20));
  EXPECT_EQ(mUI->HmacField()->geometry(), QRect(88, 46, 330, 22));
  EXPECT_EQ(mUI->StatusLabel()->geometry(), QRect(12, 482, 720, 20));
}

}  // namespace
