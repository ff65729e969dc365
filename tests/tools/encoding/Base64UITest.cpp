#include "app/MainMenuBar.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "tools/encoding/Base64Codec.h"
#include "tools/encoding/Base64Tool.h"
#include "tools/encoding/Base64UI.h"
#include "editor/control/Editor.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace {

using namespace ViewTesting;

class Base64UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    mView.reset(static_cast<Base64UI*>(Base64Tool().CreateView()));
    Show(*mView);
  }

  void Type(const QString& text) {
    mView->InputArea->setFocus();
    for (const QChar c : text) {
      // QTest::keyClicks only knows ASCII keys.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(mView->InputArea, &press);
    }
  }
  void Decode() { Click(mView->ModeMenu->Segment(1)); }
  void Encode() { Click(mView->ModeMenu->Segment(0)); }
  QString Output() { return mView->OutputArea->Text(); }
  QString Input() { return mView->InputArea->Text(); }
  QString Status() { return mView->StatusLabel->text(); }
  bool StatusIsError() { return ShowsError(mView->StatusLabel); }

  std::unique_ptr<Base64UI> mView;
};

TEST_F(Base64UITest, OpensWithTheEncodePromptAndSwitchingModeChangesItsLastWord) {
  EXPECT_EQ(Status(), "Type or paste some text to encode.");
  EXPECT_FALSE(StatusIsError());
  Decode();
  EXPECT_EQ(Status(), "Type or paste some text to decode.");
  EXPECT_EQ(Output(), "");
}

TEST_F(Base64UITest, EncodesAsTheUserTypes) {
  Type("a");
  EXPECT_EQ(Output(), "YQ==");
  EXPECT_EQ(Status(), "Encoded 1 bytes to 4 characters.");
  Click(mView->UrlSafeCheck);
  EXPECT_EQ(Output(), "YQ");
  EXPECT_EQ(Status(), "Encoded 1 bytes to 2 characters.");
  Type("\u00E9");
  EXPECT_EQ(Status(), "Encoded 3 bytes to 4 characters.");
}

// Return types LF and Tab types a tab, as in a plain text area, whatever
// the editor uses inside; the output takes no typing.
TEST_F(Base64UITest, TypedLineEndsAndTabsAreEncodedAsTyped) {
  Type("a");
  QTest::keyClick(mView->InputArea, Qt::Key_Return);
  QTest::keyClick(mView->InputArea, Qt::Key_Tab);
  Type("b");
  EXPECT_EQ(Input(), "a\n\tb");
  EXPECT_EQ(Output(), "YQoJYg==");
  mView->OutputArea->setFocus();
  QTest::keyClicks(mView->OutputArea, "x");
  EXPECT_EQ(Output(), "YQoJYg==");
}

TEST_F(Base64UITest, DecodeErrorsNameTheCharacterAndPosition) {
  Decode();
  struct Case {
    QString input;
    QString status;
  };
  const Case cases[] = {
      {"YQ==YQ==", "Not valid Base64: unexpected character '=' at position 3."},
      {"YWJj\nZ*", "Not valid Base64: unexpected character '*' at position 6."},
      {"YWJjZ", "Not valid Base64: the length is not valid."},
      {QString(1000, 'A') + "\u00E9", "Not valid Base64: unexpected character '\u00E9' at position 1,001."},
  };
  for (const Case& c : cases) {
    mView->InputArea->SetText(c.input);
    EXPECT_EQ(Status(), c.status);
    EXPECT_TRUE(StatusIsError());
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(Input(), c.input);
  }
  mView->InputArea->SetText("YQ");
  EXPECT_EQ(Output(), "a");
  EXPECT_EQ(Status(), "Decoded 1 bytes.");
  EXPECT_FALSE(StatusIsError());
  // A byte-order mark at the start (a file saved with one) is no character
  // of the Base64; a later one is.
  mView->InputArea->SetText(QStringLiteral("\uFEFFYWJj"));
  EXPECT_EQ(Output(), "abc");
  EXPECT_FALSE(StatusIsError());
  mView->InputArea->SetText(QStringLiteral("YW\uFEFFJj"));
  // Named in a visible form: the mark itself draws as nothing.
  EXPECT_EQ(Status(), "Not valid Base64: unexpected character 'U+FEFF' at position 3.");
}

TEST_F(Base64UITest, SampleInDecodeModeFailsOnItsExclamationMark) {
  Decode();
  Click(mView->SampleButton);
  EXPECT_EQ(Input(), "Hello from Mossglint!");
  EXPECT_EQ(Status(), "Not valid Base64: unexpected character '!' at position 19.");
  EXPECT_EQ(QApplication::focusWidget(), mView->InputArea);
}

TEST_F(Base64UITest, SwapConvertsTheResultBack) {
  Click(mView->SwapButton);  // empty output: nothing happens
  EXPECT_EQ(mView->ModeMenu->SelectedSegment(), 0);
  Type("word");
  Click(mView->SwapButton);
  EXPECT_EQ(mView->ModeMenu->SelectedSegment(), 1);
  EXPECT_EQ(Input(), "d29yZA==");
  EXPECT_EQ(Output(), "word");
  EXPECT_EQ(Status(), "Decoded 4 bytes.");
}

TEST_F(Base64UITest, LineEndsAndNoBreakSpacesSurviveARoundTrip) {
  const QString text = "one\r\ntwo\u00A0three\rfour";
  mView->InputArea->SetText(text);
  const QString encoded = Output();
  EXPECT_EQ(encoded, QString::fromLatin1(text.toUtf8().toBase64()));
  Click(mView->SwapButton);
  EXPECT_EQ(Output(), text);
  Click(mView->SwapButton);
  EXPECT_EQ(Input(), text);
  EXPECT_EQ(Output(), encoded);
  Click(mView->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), encoded);
}

TEST_F(Base64UITest, PastedOrDroppedLineEndsAndNoBreakSpacesAreEncodedAsTheyAre) {
  const QString text = "one\r\ntwo\u00A0three\rfour";
  const QString encoded = QString::fromLatin1(text.toUtf8().toBase64());
  struct Case {
    const char* way;
    std::function<void(DerizeVizo::Editor*)> insert;
  };
  const Case cases[] = {
      {"Ctrl+V", [](DerizeVizo::Editor* area) { QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier); }},
      {"Edit menu", [](DerizeVizo::Editor* area) { EditCommands::Perform("EditPaste", area); }},
      {"drop",
       [&text](DerizeVizo::Editor* area) {
         QMimeData mime;
         mime.setText(text);
         QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(area->viewport(), &enter);
         QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(area->viewport(), &drop);
       }},
  };
  for (const Case& c : cases) {
    Click(mView->ClearButton);
    QApplication::clipboard()->setText(text);
    mView->InputArea->setFocus();
    c.insert(mView->InputArea);
    EXPECT_EQ(Output(), encoded) << c.way;
    EXPECT_EQ(Status(), "Encoded 20 bytes to 28 characters.") << c.way;
  }
  // The decoded text copied from the output pastes back exactly.
  Click(mView->SwapButton);
  mView->OutputArea->setFocus();
  mView->OutputArea->SelectAll();
  QTest::keyClick(mView->OutputArea, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), text);
}

TEST_F(Base64UITest, BytesThatAreNotUtf8SurviveSwap) {
  Decode();
  mView->InputArea->SetText("/9j/4AAQ");  // starts like a JPEG picture
  EXPECT_EQ(Status(), "Decoded 6 bytes.");
  EXPECT_TRUE(Output().contains(QChar(0xFFFD)));
  Click(mView->SwapButton);
  EXPECT_EQ(Output(), "/9j/4AAQ");
  EXPECT_EQ(Status(), "Encoded 6 bytes to 8 characters.");
  // Once the user changes the input, its text is what gets encoded.
  mView->InputArea->SetCaretPos(mView->InputArea->TextLength());
  Type("x");
  EXPECT_NE(Output(), "/9j/4AAQ");
}

// The decoded bytes are used as they are: a byte-order mark at the start is
// a character of the output like any other.
TEST_F(Base64UITest, DecodedByteOrderMarkIsKept) {
  Decode();
  mView->InputArea->SetText("77u/aGk=");
  EXPECT_EQ(Output(), QString(QChar(0xFEFF)) + "hi");
  EXPECT_EQ(Status(), "Decoded 5 bytes.");
}

TEST_F(Base64UITest, ClipboardClearAndCopy) {
  QApplication::clipboard()->setText("from clipboard");
  Click(mView->PasteButton);
  EXPECT_EQ(Input(), "from clipboard");
  EXPECT_EQ(Output(), "ZnJvbSBjbGlwYm9hcmQ=");

  auto* picture = new QMimeData;
  picture->setImageData(QImage(2, 2, QImage::Format_RGB32));
  QApplication::clipboard()->setMimeData(picture);
  Click(mView->PasteButton);
  EXPECT_EQ(Input(), "from clipboard");

  Click(mView->ClearButton);
  EXPECT_EQ(Input(), "");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Type or paste some text to encode.");
  Click(mView->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(Status(), "Type or paste some text to encode.");
}

TEST_F(Base64UITest, TextHandedOverIsConvertedInTheSelectedMode) {
  Base64Tool tool;
  tool.ReceiveText(mView.get(), "YWJjZGVmZ2hp");
  EXPECT_EQ(Output(), "WVdKalpHVm1aMmhw");
  EXPECT_EQ(mView->ModeMenu->SelectedSegment(), 0);
}

TEST_F(Base64UITest, DroppedFileBecomesTheInputAndErrorsShowInTheStatus) {
  QTemporaryDir dir;
  const QString path = dir.filePath("in.txt");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("a\r\nb");
  file.close();
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(mView->InputArea->viewport(), &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(mView->InputArea->viewport(), &drop);
  EXPECT_EQ(Input(), "a\r\nb");
  EXPECT_EQ(Output(), "YQ0KYg==");

  mime.setUrls({QUrl::fromLocalFile(dir.path())});
  QDragEnterEvent enterFolder(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(mView->InputArea->viewport(), &enterFolder);
  QDropEvent dropFolder(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(mView->InputArea->viewport(), &dropFolder);
  EXPECT_EQ(Status(), "That is a folder, not a file.");
  EXPECT_TRUE(StatusIsError());
  EXPECT_EQ(Output(), "YQ0KYg==");
}

TEST_F(Base64UITest, WideningAndHeighteningFollowTheLockedEdges) {
  mView->resize(944, 876);
  EXPECT_EQ(mView->Card1->geometry(), QRect(4, 4, 936, 72));
  EXPECT_EQ(mView->InputArea->geometry(), QRect(12, 100, 920, 280));
  EXPECT_EQ(mView->OutputArea->geometry(), QRect(12, 412, 920, 388));
  EXPECT_EQ(mView->CopyButton->geometry(), QRect(12, 812, 80, 20));
  EXPECT_EQ(mView->StatusLabel->geometry(), QRect(192, 814, 740, 20));
  EXPECT_EQ(mView->PasteButton->mapTo(mView.get(), QPoint(0, 0)), QPoint(12, 12));
}

TEST_F(Base64UITest, ToolTextsAndNoOpenFileButton) {
  Base64Tool tool;
  EXPECT_EQ(tool.ToolName(), "Base64");
  EXPECT_EQ(tool.Category(), "Encoding");
  EXPECT_EQ(tool.IconText(), "64");
  EXPECT_EQ(tool.Keywords(), "base64 encode decode url-safe");
  EXPECT_EQ(tool.Description(), "Encode text to Base64 or decode Base64 back to text");
  EXPECT_FALSE(mView->CanOpenFile());
}

}  // namespace

// Big inputs are converted on a worker thread. What shows in the end is what
// the same input shows when converted at once: output, status, error colour,
// and what Swap then encodes.
TEST_F(Base64UITest, BigInputsShowWhatConvertingAtOnceShows) {
  // Inputs of several megabytes are decoded in parts: lines that end in
  // CR LF, bytes that are not UTF-8, and a bad character in a later part.
  // The words start with a line end and a space: their second part then
  // starts inside a group.
  const auto lines = [](const QByteArray& bytes) {
    const QString plain = Base64Codec::Encode(bytes, false);
    QString out;
    for (qsizetype at = 0; at < plain.size(); at += 75) out += plain.mid(at, 75) + "\r\n";
    return out;
  };
  QByteArray binary(3'300'000, '\0'), words;
  for (qsizetype n = 0; n < binary.size(); ++n) binary[n] = static_cast<char>((n * 53 + 7) & 0xFF);
  while (words.size() < 3'300'000) words += "caf\xC3\xA9 word\n";
  // Records with an emoji in each, and bytes that are not UTF-8 at the end.
  QByteArray records;
  for (int n = 0; records.size() < 3'300'000; ++n)
    records += "{\"id\":" + QByteArray::number(n) + ",\"v\":\"\xF0\x9F\x98\x80\"}\n";
  const QByteArray brokenRecords = records + "\xF0\x9F";
  const QString bigBinary = lines(binary), bigWords = "\n " + lines(words);
  QString bigError = bigWords;
  bigError.insert(bigError.size() * 3 / 4 + 1, QString::fromUtf16(u"\U0001F600"));
  const struct {
    const char* name;
    bool decode;
    bool urlSafe;
    QString input;
    // What Swap then shows as the output, for a decode that succeeds.
    QString swapped;
  } cases[] = {
      {"encode", false, false, QString::fromUtf16(u"line\r\nnext \u00e9\U0001F600>>>?"), {}},
      {"encode URL-safe", false, true, QString::fromUtf16(u"line\r\nnext \u00e9\U0001F600>>>?"), {}},
      {"encode ASCII, one group", false, false, "abc", {}},
      {"encode ASCII, padded", false, false, "ab", {}},
      {"encode ASCII, URL-safe, short", false, true, "a", {}},
      {"encode lines", false, false, "one\ntwo\r\nthree\rfour\n", {}},
      {"encode Latin-1", false, false, QString::fromUtf16(u"caf\u00e9 na\u00efve \u00ff\u00a0"), {}},
      {"encode beyond Latin-1", false, true, QString::fromUtf16(u"\u20ac \u4e2d\u6587 \U0001F600\U0001F680"), {}},
      {"encode a lone surrogate", false, false, QString(QChar(0xD800)) + "x", {}},
      {"decode with a byte-order mark", true, false, "77u/\naGk=", "77u/aGk="},
      {"decode bytes that are not UTF-8", true, false, "/9j/4AAQ", "/9j/4AAQ"},
      {"decode ASCII lines", true, false, "b25l\nCnR3bw==", "b25lCnR3bw=="},
      {"decode Latin-1", true, false, "Y2Fmw6kgwqA=", "Y2Fmw6kgwqA="},
      {"decode beyond Latin-1", true, false, "4oKsIPCfmIA=", "4oKsIPCfmIA="},
      {"decode error", true, false, "YWJj\nZ*", {}},
      {"decode bad length", true, false, "YWJjZ", {}},
      {"decode big, not UTF-8", true, false, bigBinary, Base64Codec::Encode(binary, false)},
      {"decode big words", true, false, bigWords, Base64Codec::Encode(words, false)},
      {"decode big, an emoji a record", true, false, lines(records), Base64Codec::Encode(records, false)},
      {"decode big, records cut in an emoji", true, false, lines(brokenRecords),
       Base64Codec::Encode(brokenRecords, false)},
      {"decode big, a bad character late", true, false, bigError, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.decode)
      Decode();
    else
      Encode();
    if (mView->UrlSafeCheck->isChecked() != c.urlSafe) Click(mView->UrlSafeCheck);
    mView->BackgroundFrom = qsizetype(1) << 40;
    mView->InputArea->SetText(c.input);
    const QString output = Output(), status = Status();
    const bool error = StatusIsError();
    Click(mView->ClearButton);
    mView->BackgroundFrom = 0;
    QApplication::clipboard()->setText(c.input);
    Click(mView->PasteButton);
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Input(), c.input);
    EXPECT_EQ(Output(), output);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(StatusIsError(), error);
    if (!c.decode || error) continue;
    // The decoded bytes came back with the output: Swap gives the input again.
    Click(mView->SwapButton);
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Output(), c.swapped);
  }
}

// A conversion still working never replaces that of a newer input or
// option, whether that newer one also runs on the worker or at once.
TEST_F(Base64UITest, ANewerInputOrOptionWinsOverWorkStillRunning) {
  mView->BackgroundFrom = 0;
  mView->InputArea->SetText("first");
  mView->InputArea->SetText("second");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "c2Vjb25k");
  mView->InputArea->SetText(">>>?");
  Click(mView->UrlSafeCheck);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "Pj4-Pw");
  Decode();
  mView->InputArea->SetText("Pj4-Pw");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), ">>>?");
  EXPECT_EQ(Status(), "Decoded 4 bytes.");
  // A small input converted at once outlives the big one before it.
  mView->InputArea->SetText("Zmlyc3Q=");
  mView->BackgroundFrom = qsizetype(1) << 40;
  mView->InputArea->SetText("bGFzdA==");
  EXPECT_EQ(Output(), "last");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "last");
  // So does the empty input's prompt.
  mView->BackgroundFrom = 0;
  mView->InputArea->SetText("Zmlyc3Q=");
  Click(mView->ClearButton);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Type or paste some text to decode.");
}

// A big input reaches the input area from a worker thread. Meanwhile the
// area takes no typing, an option changed converts the text on its way in,
// and a newer input, however small, wins over it.
TEST_F(Base64UITest, ABigInputArrivesInTheInputAreaAfterItsWork) {
  mView->BackgroundFrom = 0;
  QApplication::clipboard()->setText(">>>?");
  Click(mView->PasteButton);
  Type("x");
  Click(mView->UrlSafeCheck);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Input(), ">>>?");
  EXPECT_EQ(Output(), "Pj4-Pw");
  EXPECT_EQ(Status(), "Encoded 4 bytes to 6 characters.");
  // Typed into once it is there, it converts as typed.
  mView->InputArea->SetCaretPos(4);
  Type("a");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Input(), ">>>?a");
  EXPECT_EQ(Output(), "Pj4-P2E");

  Click(mView->PasteButton);
  mView->BackgroundFrom = qsizetype(1) << 40;
  Click(mView->ClearButton);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Input(), "");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Type or paste some text to encode.");
  Type("a");
  EXPECT_EQ(Output(), "YQ");
}
