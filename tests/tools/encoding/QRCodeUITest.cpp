/*
 * Exercises the barcode view through its widgets: text goes in by clipboard paste or tool
 * handover, segments choose code type and export size, and results are checked by decoding the
 * preview, the clipboard image or the saved file again. The fixture replaces the file dialogs with
 * hooks that log the request and answer with mChosenFile, and can replace the camera with a source
 * whose frames the test sends. Since SetInput itself writes to the clipboard, a test that checks
 * the clipboard must prepare it after setting the input.
 */
#include "tools/encoding/QRCodeTool.h"
#include "tools/encoding/QRCodeUI.h"

#include "platform/Dialogs.h"
#include "editor/control/Editor.h"
#include "platform/Fonts.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitScale.h"
#include "tools/encoding/BarcodeCodec.h"
#include "tools/encoding/BarcodeScanner.h"
#include "tools/encoding/FrameSource.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCameraDevice>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMediaDevices>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {

using namespace ViewTesting;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The reason the codec gives for a value it cannot write; the view puts a different prefix before
// it for preview, copy and save.
const QString kCannotCreate = QStringLiteral("Barcode could not be created with the supplied inputs.");
const int kWaitMs = TestTiming::Scaled(20000);  // a bound for a hung worker, not a measure of speed

// Frames a test hands to the scanner by hand.
class ScriptedFrames : public FrameSource {
 public:
  // Stops are counted where the test can read them after the scanner has
  // let go of the source.
  explicit ScriptedFrames(int& stops) : mStops(stops) {}
  // Counts starts and produces nothing by itself; frames come when the test calls Send.
  void Start() override { ++Starts; }
  void Stop() override { ++mStops; }
  // The signal is emitted straight from the test's own call, so no camera or timer decides when a
  // frame arrives.
  void Send(const QImage& frame) { emit FrameReady(frame); }
  void Fail() { emit Failed(QStringLiteral("the camera went away")); }
  // Lives in the source itself, so it has to be read while the scan is running, unlike the stop
  // count.
  int Starts = 0;

 private:
  // Refers to the fixture's counter, which therefore has to outlive this source.
  int& mStops;
};

// Holds what the hooks and the scripted camera record for one test. The view and the tool, mUI and
// mTool, come from the base fixture.
class QRCodeUITest : public ToolViewFixture<QRCodeTool, QRCodeUI> {
 protected:
  void SetUp() override {
    // The base goes first because it makes the view that the tests work on.
    ToolViewFixture::SetUp();
    // Logs "save " or "open " plus the suggested name, so a test can see which dialog was asked
    // for, in what order, or that none was. An open without a suggestion is logged as "open " with
    // the trailing space.
    Dialogs::SetFileHookForTesting([this](bool save, const QString& suggested) {
      mDialogs << (save ? QStringLiteral("save ") : QStringLiteral("open ")) + suggested;
      return mChosenFile;
    });
    // Logs in the same form as the hook above and also keeps the whole request, so folder and
    // filter can be checked.
    Dialogs::SetSaveHookForTesting([this](const Dialogs::SaveFileRequest& request) {
      mDialogs << QStringLiteral("save ") + request.suggestedName;
      mSaveRequest = request;
      return mChosenFile;
    });
  }
  void TearDown() override {
    // Both hooks capture this fixture, so they must be removed before it goes away; otherwise a
    // dialog in a later test would call into a destroyed object.
    Dialogs::SetFileHookForTesting({});
    Dialogs::SetSaveHookForTesting({});
  }

  // Replaces the input as the user would: pasting over a selection, or
  // deleting it.
  void SetInput(const QString& text) {
    mUI->InputArea()->setFocus();
    mUI->InputArea()->SelectAll();
    // An empty text is deleted by key, since pasting an empty clipboard would not be the same user
    // action and need not remove the selection.
    if (text.isEmpty()) {
      QTest::keyClick(mUI->InputArea(), Qt::Key_Delete);
      return;
    }
    // Overwrites the clipboard, so an expected clipboard value set before this call is lost.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(mUI->InputArea(), Qt::Key_V, Qt::ControlModifier);
  }
  // Index 0 is QR Code and 1 is Code 128, the same numbers the tests pass to the codec as its
  // type.
  void ChooseType(int index) { Click(mUI->TypeMenu()->Segment(index)); }
  // Indexes 0, 1 and 2 stand for export widths of 256, 512 and 1024 pixels.
  void ChooseSize(int index) { Click(mUI->SizeMenu()->Segment(index)); }

  // The scanner's frames come from a source the test drives.
  QPointer<ScriptedFrames>& ScriptCamera() {
    // Has to be installed before the scan button is clicked, because the source is made when a
    // scan starts. The count of sources tells a test whether a click began a new scan or left the
    // running one alone.
    mUI->Scanner()->SetSourceFactory([this] {
      ++mSourcesMade;
      mFrames = new ScriptedFrames(mStops);
      return mFrames.data();
    });
    // Returned by reference because no source exists yet: the caller's reference shows the source
    // once a scan has made it, and null again after it is deleted.
    return mFrames;
  }

  QString CreateStatus() const { return mUI->CreateStatus()->text(); }
  QString ReadStatus() const { return mUI->ReadStatus()->text(); }
  QString Result() const { return mUI->ResultArea()->Text(); }

  // The answer both dialog hooks give; left empty, it stands for a cancelled dialog.
  QString mChosenFile;
  QStringList mDialogs;
  Dialogs::SaveFileRequest mSaveRequest;
  // A QPointer, so it turns null by itself when the source is deleted and a test can check it
  // before sending a frame.
  QPointer<ScriptedFrames> mFrames;
  int mSourcesMade = 0;
  int mStops = 0;
  QTemporaryDir mDir;
};

TEST_F(QRCodeUITest, OpensWithThePlaceholder) {
  EXPECT_EQ(mUI->TypeMenu()->SelectedSegment(), 0);
  // Segment 1 is the 512 pixel export size.
  EXPECT_EQ(mUI->SizeMenu()->SelectedSegment(), 1);
  EXPECT_EQ(CreateStatus(), QStringLiteral("Type or paste some text above."));
  EXPECT_FALSE(ShowsError(mUI->CreateStatus()));
  EXPECT_TRUE(ReadStatus().isEmpty());
  EXPECT_TRUE(mUI->Preview().isNull());
  EXPECT_EQ(mUI->PrimaryInput.data(), mUI->InputArea());
  for (DerizeVizo::Editor* area : {mUI->InputArea(), mUI->ResultArea()}) {
    // The font name is resolved first, so the check is on the font really used and not on the
    // requested name.
    EXPECT_TRUE(IsMonospace(Fonts::Resolved(area->FontName())));
    EXPECT_EQ(area->FontSize(), 13);
  }
  EXPECT_TRUE(mUI->ResultArea()->ReadOnly());
  EXPECT_TRUE(mUI->CreateLabel()->font().bold());
  EXPECT_FALSE(mUI->CanOpenFile());

  // White card with the grey hint around the middle; the corners stay outside the rounded edge.
  const QImage canvas = mUI->QRCanvas()->grab().toImage();
  ASSERT_EQ(canvas.size(), QSize(240, 240));
  EXPECT_EQ(canvas.pixelColor(120, 20), QColor(255, 255, 255));
  // Column 120 in the top row is the card's edge line, which has its own grey; twenty rows further
  // down the same column is plain white.
  EXPECT_EQ(canvas.pixelColor(120, 0), QColor(200, 200, 205));
  bool hint = false;
  // Looks for one pixel that is not white in rows 100 to 119 and stops at the first. Which pixels
  // the text covers depends on the font, so no exact position is expected.
  for (int y = 100; y < 120 && !hint; ++y) {
    for (int x = 20; x < 220 && !hint; ++x) hint = canvas.pixelColor(x, y) != QColor(255, 255, 255);
  }
  EXPECT_TRUE(hint);
}

TEST_F(QRCodeUITest, PreviewFollowsTheInput) {
  struct Row {
    QString text;
    const char* status;
  };
  // The status counts UTF-8 bytes and not characters: the accented letter is one character but 2
  // bytes, and CR LF adds 2 to the two letters for 4. The row of 1,234 letters checks the
  // thousands separator, and the single letter that the wording stays "1 bytes".
  const Row rows[] = {
      {QStringLiteral("abc"), "3 bytes encoded."},    {U("\xC3\xA9"), "2 bytes encoded."},
      {QStringLiteral("x"), "1 bytes encoded."},      {QString(1234, QLatin1Char('a')), "1,234 bytes encoded."},
      {QStringLiteral("a\r\nb"), "4 bytes encoded."},
  };
  for (const Row& row : rows) {
    if (row.text.contains(QLatin1Char('\r'))) {
      mTool.ReceiveText(mUI, row.text);  // the exact text, CR included
    } else {
      SetInput(row.text);
    }
    EXPECT_EQ(CreateStatus(), U(row.status));
    EXPECT_FALSE(ShowsError(mUI->CreateStatus()));
    ASSERT_EQ(mUI->Preview().size(), QSize(220, 220));
    // Decoding the preview proves that it holds the exact text, which a check of size and status
    // alone would not.
    EXPECT_EQ(BarcodeCodec::FromImage(mUI->Preview()), QStringList{row.text});
  }

  // The preview is drawn unscaled, centred in the 240 by 240 canvas.
  const QImage canvas = mUI->QRCanvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage preview = mUI->Preview().convertToFormat(QImage::Format_RGB32);
  int mismatches = 0;
  // Samples every third pixel in both directions, 74 by 74 points. The offset of 10 is the margin
  // on either side, (240 - 220) / 2, so a shifted or scaled picture gives mismatches.
  for (int y = 0; y < 220; y += 3) {
    for (int x = 0; x < 220; x += 3) mismatches += canvas.pixel(10 + x, 10 + y) != preview.pixel(x, y);
  }
  EXPECT_EQ(mismatches, 0);

  // Clearing the input must bring back the prompt and drop the last picture, not leave a code for
  // text that is gone.
  SetInput(QString());
  EXPECT_EQ(CreateStatus(), QStringLiteral("Type or paste some text above."));
  EXPECT_TRUE(mUI->Preview().isNull());
}

TEST_F(QRCodeUITest, Code128PreviewAndItsFailures) {
  SetInput(QStringLiteral("ABC-123"));
  ChooseType(1);
  // A Code 128 picture is a third as high as it is wide, rounded down: 220 / 3 gives 73.
  ASSERT_EQ(mUI->Preview().size(), QSize(220, 73));
  EXPECT_EQ(BarcodeCodec::FromImage(mUI->Preview()), QStringList{QStringLiteral("ABC-123")});

  // Not ASCII: the one message, and no picture.
  SetInput(U("caf\xC3\xA9"));
  EXPECT_EQ(CreateStatus(), QStringLiteral("That text can't be turned into this barcode: ") + kCannotCreate);
  EXPECT_TRUE(ShowsError(mUI->CreateStatus()));
  EXPECT_TRUE(mUI->Preview().isNull());
  // The same text is a fine QR Code.
  ChooseType(0);
  // Changing the type converts the text already in the input again and clears the error. The count
  // is 5 because the accented letter takes two bytes.
  EXPECT_EQ(CreateStatus(), QStringLiteral("5 bytes encoded."));
  EXPECT_FALSE(ShowsError(mUI->CreateStatus()));
}

// Every code the writer makes shows in the preview, with whole pixels per
// module where they fit and scaled down where they do not; a copy or a save
// at a size too small for the code's modules comes out at the next size
// that holds it, and a code no size holds says how wide it needs to be.
TEST_F(QRCodeUITest, LongCodesPreviewAndExportAtASizeThatHoldsThem) {
  const QString texts[] = {
      QStringLiteral("A1"), QString(16, QLatin1Char('A')),
      QStringLiteral("SN-2026-0042-ABCDEFGH-serial-0123456789X"),                                          // 40
      QStringLiteral("https://example.com/orders/2026/12/15/item?id=0123456789&ref=abcdefghijklmnopqrs"),  // 80
  };
  const int sizes[] = {256, 512, 1024};
  // The type serves both as segment index and as the codec's type argument, so the two numberings
  // have to agree.
  for (int type : {0, 1}) {
    ChooseType(type);
    for (const QString& text : texts) {
      SCOPED_TRACE(QStringLiteral("type %1, %2 characters").arg(type).arg(text.size()).toStdString());
      SetInput(text);
      // The smallest width in pixels that holds this code; the expected export sizes below are
      // worked out from it.
      const int needed = BarcodeCodec::NeededWidth(text, type);
      // The number of characters can stand for the number of bytes here because the four texts are
      // plain ASCII.
      EXPECT_EQ(CreateStatus(), QStringLiteral("%1 bytes encoded.").arg(text.size()));
      EXPECT_FALSE(ShowsError(mUI->CreateStatus()));
      const QImage preview = mUI->Preview();
      ASSERT_EQ(preview.size(), QSize(220, type == 1 ? 73 : 220));
      // Dark bars or modules reach across the picture's middle row.
      const QImage gray = preview.convertToFormat(QImage::Format_Grayscale8);
      // Scaling down blends thin bars with the white between them, so the darkest pixel of the
      // middle row need not be black. A limit of 160 accepts such grey but fails a blank or
      // washed-out picture.
      int darkest = 255;
      for (int x = 0; x < 220; ++x) darkest = std::min(darkest, qGray(gray.pixel(x, gray.height() / 2)));
      EXPECT_LT(darkest, 160);
      // A code that needs more than 220 pixels is shown scaled down, and its modules may then be
      // too fine to read, so the round trip is checked just for those that fit.
      if (needed <= 220) {
        EXPECT_EQ(BarcodeCodec::FromImage(preview), QStringList{text});
      }
      for (int i = 0; i < 3; ++i) {
        ChooseSize(i);
        // Works out the size the view should pick: the chosen one, doubled until it holds the code
        // or reaches 1024. With a needed width of 300, for example, a choice of 256 becomes 512,
        // while 512 and 1024 stay as they are.
        int made = sizes[i];
        while (made < needed && made < 1024) made *= 2;
        // Emptied first so that the image of the previous round cannot pass for this one's.
        QApplication::clipboard()->clear();
        Click(mUI->CopyImageButton());
        const QImage copied = QApplication::clipboard()->image();
        // Integer division gives the Code 128 heights: 85 for 256, 170 for 512 and 341 for 1024.
        EXPECT_EQ(copied.size(), QSize(made, type == 1 ? made / 3 : made)) << "export size " << sizes[i];
        EXPECT_EQ(CreateStatus(), QStringLiteral("Copied a %1 pixel image.").arg(made));
        EXPECT_EQ(BarcodeCodec::FromImage(copied), QStringList{text}) << "export size " << sizes[i];
      }
    }
  }

  // Control characters and lower case alternate: each needs a shift, and
  // the bars outgrow the largest export size.
  const QString shifting = QStringLiteral(
                               "\x01"
                               "a")
                               .repeated(40);
  SetInput(shifting);
  ChooseType(1);
  const int needed = BarcodeCodec::NeededWidth(shifting, 1);
  // The checks below are about a code no export size holds, so the test stops here if the text
  // turns out to fit after all.
  ASSERT_GT(needed, 1024);
  // The preview is not bound by the export limit: it still shows the code, scaled down to its
  // usual size.
  EXPECT_EQ(mUI->Preview().size(), QSize(220, 73));
  // Copy and save each refuse it as their own failure, and the save before
  // asking for a file.
  const QString tooWide =
      QStringLiteral("the code needs a picture %1 pixels wide, and the largest export size is 1024.").arg(needed);
  // Set after SetInput, which used the clipboard itself. Finding this text again shows that the
  // refused copy did not clear or replace it.
  QApplication::clipboard()->setText(QStringLiteral("untouched"));
  Click(mUI->CopyImageButton());
  EXPECT_EQ(CreateStatus(), QStringLiteral("Could not copy the image: ") + tooWide);
  EXPECT_TRUE(ShowsError(mUI->CreateStatus()));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
  // A valid path is supplied, so the save would succeed if it got as far as the dialog; the empty
  // log and the absent file show that it did not.
  mChosenFile = mDir.filePath(QStringLiteral("wide.png"));
  mDialogs.clear();
  Click(mUI->SaveButton());
  EXPECT_EQ(CreateStatus(), QStringLiteral("Could not save the image: ") + tooWide);
  EXPECT_TRUE(ShowsError(mUI->CreateStatus()));
  EXPECT_TRUE(mDialogs.isEmpty());
  EXPECT_FALSE(QFile::exists(mChosenFile));
}

// A pasted megabyte is refused as more than each code holds, before the
// writer spends most of a second finding that out; a copy says the same.
TEST_F(QRCodeUITest, TextBeyondWhatTheCodeHoldsIsRefused) {
  // The piece is 16 characters long, and 16 times 65,536 makes 1,048,576.
  const QString line = QStringLiteral("aGVsbG8gd29ybGQ=").repeated(65536);  // 1 MB of Base64
  SetInput(line);
  const QString refusal = QStringLiteral("Barcode could not be created with the supplied inputs.");
  EXPECT_EQ(CreateStatus(), QStringLiteral("That text can't be turned into this barcode: ") + refusal);
  EXPECT_TRUE(ShowsError(mUI->CreateStatus()));
  EXPECT_TRUE(mUI->Preview().isNull());
  // Placed after the large paste, so the clipboard holds this text and not the megabyte when the
  // copy is refused.
  QApplication::clipboard()->setText(QStringLiteral("untouched"));
  Click(mUI->CopyImageButton());
  EXPECT_EQ(CreateStatus(), QStringLiteral("Could not copy the image: ") + refusal);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
  // The second type refuses the text as well, with the same message, though its capacity is a
  // different one.
  ChooseType(1);
  EXPECT_EQ(CreateStatus(), QStringLiteral("That text can't be turned into this barcode: ") + refusal);
  EXPECT_TRUE(mUI->Preview().isNull());
  // Cut down to what the code holds, it shows.
  SetInput(line.left(80));
  EXPECT_EQ(CreateStatus(), QStringLiteral("80 bytes encoded."));
  EXPECT_FALSE(mUI->Preview().isNull());
}

TEST_F(QRCodeUITest, Code128PreviewIsCentredUnscaled) {
  SetInput(QStringLiteral("ABC-123"));
  ChooseType(1);
  ASSERT_EQ(mUI->Preview().size(), QSize(220, 73));
  // 220 by 73 in the 240 by 240 canvas lands at (10, 83.5): the bars take
  // rows 83 or 84 to 155 or 156, and a row of the canvas repeats a row of
  // the picture ten pixels to the right.
  const QImage canvas = mUI->QRCanvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Splits pixels at mid-grey, so slight blending at the edge of a bar does not change the
  // outcome.
  const auto dark = [](QRgb pixel) { return qGray(pixel) < 128; };
  int first = -1;
  int last = -1;
  // Rows 0 and 239 are left out because the card's edge line runs there, and columns 10 to 229 are
  // those the picture covers. The inner loop ends at a row's first dark pixel, so first and last
  // become the top and bottom rows that contain bars.
  for (int y = 1; y < 239; ++y) {
    for (int x = 10; x < 230; ++x) {
      if (!dark(canvas.pixel(x, y))) continue;
      if (first < 0) first = y;
      last = y;
      break;
    }
  }
  EXPECT_TRUE(first == 83 || first == 84) << first;
  EXPECT_TRUE(last == 155 || last == 156) << last;
  const QImage preview = mUI->Preview().convertToFormat(QImage::Format_RGB32);
  for (int x = 0; x < 220; ++x) {
    // Row 120 of the canvas falls near row 36 of the picture, the middle of its 73. Bars look the
    // same from top to bottom, so half a pixel of vertical offset does not matter, while a
    // horizontal shift or scaling would.
    ASSERT_EQ(dark(canvas.pixel(10 + x, 120)), dark(preview.pixel(x, 36))) << "column " << x;
  }
  // Columns 5 and 234 lie in the margins to the left and right of the picture, so bars must not
  // reach them.
  EXPECT_FALSE(dark(canvas.pixel(5, 120)));
  EXPECT_FALSE(dark(canvas.pixel(234, 120)));
}

TEST_F(QRCodeUITest, NoSegmentSelectedMeansQRCodeAt512) {
  SetInput(QStringLiteral("no segment"));
  // An index of -1 leaves the menu with no segment selected, a state in which the view has to fall
  // back to its defaults.
  mUI->TypeMenu()->SetSelectedSegment(-1);
  mUI->SizeMenu()->SetSelectedSegment(-1);
  // A different text makes the view build the preview again, now with neither menu having a
  // selection.
  SetInput(QStringLiteral("no segment chosen"));
  EXPECT_EQ(mUI->Preview().size(), QSize(220, 220));
  Click(mUI->CopyImageButton());
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(512, 512));
  EXPECT_EQ(CreateStatus(), QStringLiteral("Copied a 512 pixel image."));
  // The empty answer cancels the save; the test just needs the suggested name, which shows that
  // the type was taken as QR Code.
  mChosenFile.clear();
  Click(mUI->SaveButton());
  EXPECT_EQ(mDialogs, QStringList{QStringLiteral("save qrcode.png")});
}

TEST_F(QRCodeUITest, ExportSizeChangesNothingUntilCopied) {
  SetInput(QStringLiteral("hello"));
  // Kept for a pixel comparison: the export size must not cause a preview with different content
  // or dimensions.
  const QImage before = mUI->Preview();
  ChooseSize(2);
  EXPECT_EQ(CreateStatus(), QStringLiteral("5 bytes encoded."));
  EXPECT_EQ(mUI->Preview(), before);
}

TEST_F(QRCodeUITest, CopyImageAtEveryExportSize) {
  SetInput(QStringLiteral("copy me"));
  struct Row {
    int type;
    int size;
    QSize expected;
  };
  // Type index, size index and the expected picture. QR Codes are square; Code 128 takes a third
  // of the width as its height, rounded down.
  const Row rows[] = {{0, 0, {256, 256}}, {0, 1, {512, 512}}, {0, 2, {1024, 1024}},
                      {1, 0, {256, 85}},  {1, 1, {512, 170}}, {1, 2, {1024, 341}}};
  for (const Row& row : rows) {
    ChooseType(row.type);
    ChooseSize(row.size);
    // Without this, an image left by the row before could hide a copy that did nothing.
    QApplication::clipboard()->clear();
    Click(mUI->CopyImageButton());
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), row.expected);
    EXPECT_EQ(BarcodeCodec::FromImage(copied), QStringList{QStringLiteral("copy me")});
    EXPECT_EQ(CreateStatus(), QStringLiteral("Copied a %1 pixel image.").arg(row.expected.width()));
  }
  // The preview stays at its own size.
  EXPECT_EQ(mUI->Preview().size(), QSize(220, 73));
}

TEST_F(QRCodeUITest, CopyImageWithNothingOrAnUnwritableValue) {
  SetInput(QString());
  QApplication::clipboard()->setText(QStringLiteral("untouched"));
  Click(mUI->CopyImageButton());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
  // With no input, a copy is ignored without an error: the prompt stays and so does the clipboard.
  EXPECT_EQ(CreateStatus(), QStringLiteral("Type or paste some text above."));

  ChooseType(1);
  // An emoji, which is outside the ASCII that Code 128 accepts here.
  SetInput(U("\xF0\x9F\x98\x80"));
  // Needed again because SetInput has just put the emoji on the clipboard.
  QApplication::clipboard()->setText(QStringLiteral("untouched"));
  Click(mUI->CopyImageButton());
  EXPECT_EQ(CreateStatus(), QStringLiteral("Could not copy the image: ") + kCannotCreate);
  EXPECT_TRUE(ShowsError(mUI->CreateStatus()));
  EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasImage());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
}

TEST_F(QRCodeUITest, SavePngAtTheExportSize) {
  ASSERT_TRUE(mDir.isValid());
  SetInput(QStringLiteral("saved"));
  ChooseType(1);
  ChooseSize(2);
  mChosenFile = mDir.filePath(QStringLiteral("label.png"));
  Click(mUI->SaveButton());
  // The suggested name follows the type: barcode.png for Code 128 and qrcode.png for a QR Code.
  EXPECT_EQ(mDialogs, QStringList{QStringLiteral("save barcode.png")});
  // The status names the file without its folder.
  EXPECT_EQ(CreateStatus(), QStringLiteral("Saved label.png."));
  // Reads the file back from disk, which checks its format as well as its size and content.
  QImageReader reader(mChosenFile);
  EXPECT_EQ(reader.format(), QByteArray("png"));
  const QImage saved = reader.read();
  EXPECT_EQ(saved.size(), QSize(1024, 341));
  EXPECT_EQ(BarcodeCodec::FromImage(saved), QStringList{QStringLiteral("saved")});

  ChooseType(0);
  ChooseSize(0);
  // The hook still answers with the same path, so this save replaces the first picture; the new
  // size below proves that it was overwritten.
  Click(mUI->SaveButton());
  EXPECT_EQ(mDialogs.last(), QStringLiteral("save qrcode.png"));
  EXPECT_EQ(QImage(mChosenFile).size(), QSize(256, 256));
}

// The save dialog opens in the user's pictures folder, else documents,
// else home, and offers PNG files.
TEST_F(QRCodeUITest, TheSaveDialogStartsAmongPicturesWithAPngFilter) {
  SetInput(QStringLiteral("x"));
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The test's own home has neither folder to begin with.
  QDir().rmdir(pictures);
  // rmdir removes a folder only if it is empty, so existing files are not lost. If either folder
  // remains, the assertions below end the test.
  QDir().rmdir(documents);
  ASSERT_FALSE(QFileInfo::exists(pictures));
  ASSERT_FALSE(QFileInfo::exists(documents));
  const struct {
    const char* made;
    // The order matters, because folders made in one round stay for the next. In the last round
    // both exist, which shows that pictures is preferred to documents.
    QString folder;
  } cases[] = {{"neither", QDir::homePath()}, {"documents", documents}, {"pictures", pictures}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.made);
    if (c.folder != QDir::homePath()) {
      ASSERT_TRUE(QDir().mkpath(c.folder));
    }
    // No file is chosen in this test, so the save is cancelled after the hook has kept the
    // request.
    Click(mUI->SaveButton());
    EXPECT_EQ(mSaveRequest.folder, c.folder);
    EXPECT_EQ(mSaveRequest.suggestedName, QStringLiteral("qrcode.png"));
    EXPECT_EQ(mSaveRequest.filter, QStringLiteral("PNG image (*.png)"));
  }
  // Both folders are removed again so that the next test finds the home as this one did.
  QDir().rmdir(pictures);
  QDir().rmdir(documents);
}

TEST_F(QRCodeUITest, SaveDoesNothingWithoutInputOrWhenCancelled) {
  SetInput(QString());
  // A usable path is set, so it is the empty input and not a cancelled dialog that stops the save.
  // The empty log confirms that no dialog was asked for.
  mChosenFile = mDir.filePath(QStringLiteral("never.png"));
  Click(mUI->SaveButton());
  EXPECT_TRUE(mDialogs.isEmpty());

  SetInput(QStringLiteral("x"));
  mChosenFile.clear();
  Click(mUI->SaveButton());
  EXPECT_EQ(mDialogs.size(), 1);
  // A cancelled save is no failure, so the earlier status stays in place.
  EXPECT_EQ(CreateStatus(), QStringLiteral("1 bytes encoded."));
  EXPECT_FALSE(QFile::exists(mDir.filePath(QStringLiteral("never.png"))));
}

TEST_F(QRCodeUITest, SaveFailuresAreReportedAndKeepTheOldFile) {
  // Writing into a folder that does not exist.
  SetInput(QStringLiteral("x"));
  mChosenFile = mDir.filePath(QStringLiteral("missing/folder/out.png"));
  Click(mUI->SaveButton());
  EXPECT_TRUE(CreateStatus().startsWith(QStringLiteral("Could not save the image: "))) << CreateStatus().toStdString();
  // The reason after the prefix comes from the failed write and is not spelled out here; the test
  // requires that there is one.
  EXPECT_GT(CreateStatus().size(), QStringLiteral("Could not save the image: ").size());
  EXPECT_TRUE(ShowsError(mUI->CreateStatus()));

  // A value the writer rejects leaves an existing file as it was.
  mChosenFile = mDir.filePath(QStringLiteral("old.png"));
  {
    // The inner block closes the file before the save, so the old contents are on disk by then.
    QFile old(mChosenFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }
  ChooseType(1);
  // The accented letter cannot be written as Code 128, so the save fails although the path itself
  // is writable.
  SetInput(U("\xC3\xA9"));
  Click(mUI->SaveButton());
  EXPECT_EQ(CreateStatus(), QStringLiteral("Could not save the image: ") + kCannotCreate);
  QFile old(mChosenFile);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  // Comparing the contents shows that the existing file was neither truncated nor replaced before
  // the failure was noticed.
  EXPECT_EQ(old.readAll(), QByteArray("old contents"));
}

TEST_F(QRCodeUITest, OpenImageReadsEveryCode) {
  ASSERT_TRUE(mDir.isValid());
  // A picture made by another encoder.
  mChosenFile = QStringLiteral(MOSSGLINT_TEST_DATA "/encoding/qrencode-utf8.png");
  Click(mUI->OpenImageButton());
  EXPECT_EQ(mDialogs, QStringList{QStringLiteral("open ")});
  // The text mixes accented letters, a check mark and a web address, so it also checks that the
  // bytes are read as UTF-8.
  EXPECT_EQ(Result(), U("Made by qrencode: h\xC3\xA9llo, w\xC3\xB6rld \xE2\x9C\x93 https://example.org/?q=1&r=2"));
  EXPECT_EQ(ReadStatus(), QStringLiteral("Found 1 code."));
  EXPECT_FALSE(ShowsError(mUI->ReadStatus()));

  // Three codes in one picture: one line each, no line end after the last.
  QImage sheet(760, 260, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  {
    // The block ends the painter before the sheet is saved.
    QPainter p(&sheet);
    // The pictures do not overlap: the first covers columns 10 to 229, the second 260 to 479 and
    // the barcode 500 to 749, with white between them for the reader to tell them apart.
    p.drawImage(10, 20, BarcodeCodec::Image(QStringLiteral("one"), 220, 220, BarcodeCodec::QRCode));
    p.drawImage(260, 20, BarcodeCodec::Image(QStringLiteral("two"), 220, 220, BarcodeCodec::QRCode));
    p.drawImage(500, 90, BarcodeCodec::Image(QStringLiteral("THREE"), 250, 83, BarcodeCodec::Code128));
  }
  mChosenFile = mDir.filePath(QStringLiteral("three.png"));
  ASSERT_TRUE(sheet.save(mChosenFile));
  Click(mUI->OpenImageButton());
  QStringList lines = Result().split(QLatin1Char('\n'));
  // Sorted because the test does not depend on the order in which codes are found. Upper case
  // sorts before lower case, so THREE comes first. An extra line end would appear as an empty
  // entry and fail the comparison.
  lines.sort();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("THREE"), QStringLiteral("one"), QStringLiteral("two")}));
  EXPECT_EQ(ReadStatus(), QStringLiteral("Found 3 codes."));

  // A picture without codes empties the earlier result.
  QImage blank(200, 100, QImage::Format_RGB32);
  blank.fill(Qt::white);
  mChosenFile = mDir.filePath(QStringLiteral("blank.png"));
  ASSERT_TRUE(blank.save(mChosenFile));
  Click(mUI->OpenImageButton());
  EXPECT_TRUE(Result().isEmpty());
  EXPECT_EQ(ReadStatus(), QStringLiteral("No QR code or barcode was found in that image."));
  EXPECT_TRUE(ShowsError(mUI->ReadStatus()));
}

TEST_F(QRCodeUITest, OpenImageFailuresKeepTheResult) {
  // Produces a known result without a file: the text becomes a code, is copied as an image and is
  // pasted into the reading half.
  mTool.ReceiveText(mUI, QStringLiteral("kept"));
  Click(mUI->CopyImageButton());
  Click(mUI->PasteImageButton());
  ASSERT_EQ(Result(), QStringLiteral("kept"));

  mChosenFile = mDir.filePath(QStringLiteral("notes.txt"));
  {
    QFile text(mChosenFile);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
  }
  Click(mUI->OpenImageButton());
  // Just the start is compared, since the rest is the reason reported for the file.
  EXPECT_TRUE(ReadStatus().startsWith(QStringLiteral("Could not open that file as an image: ")))
      << ReadStatus().toStdString();
  EXPECT_TRUE(ShowsError(mUI->ReadStatus()));
  EXPECT_EQ(Result(), QStringLiteral("kept"));

  // A pipe (or a link to one) would block the read, /dev/zero would never end.
  const QString pipe = mDir.filePath(QStringLiteral("pipe"));
  // Nothing writes to this pipe, so a view that tried to read it would hang the test instead of
  // failing it.
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString link = mDir.filePath(QStringLiteral("link-to-pipe"));
  ASSERT_TRUE(QFile::link(pipe, link));
  // The link checks that it is the target that counts, and the device that a path outside the
  // test's folder is judged in the same way. All three must be refused with the earlier result
  // left in place.
  for (const QString& path : {pipe, link, QStringLiteral("/dev/zero")}) {
    mChosenFile = path;
    Click(mUI->OpenImageButton());
    EXPECT_EQ(ReadStatus(), QStringLiteral("Could not read the file: it is not a regular file.")) << path.toStdString();
    EXPECT_TRUE(ShowsError(mUI->ReadStatus()));
    EXPECT_EQ(Result(), QStringLiteral("kept"));
  }

  // Cancelling the dialog changes nothing.
  const QString status = ReadStatus();
  mChosenFile.clear();
  Click(mUI->OpenImageButton());
  // The error of the last refused path is still showing; a cancelled dialog neither clears nor
  // replaces it.
  EXPECT_EQ(ReadStatus(), status);
  EXPECT_EQ(Result(), QStringLiteral("kept"));
}

TEST_F(QRCodeUITest, PasteImageAndCopyResult) {
  // The text contains a line end and a character outside ASCII, both of which have to survive in
  // the result. Its two lines still count as one code.
  QApplication::clipboard()->setImage(BarcodeCodec::Image(U("line one\nline two \xE2\x9C\x93"), 300, 300, 0));
  Click(mUI->PasteImageButton());
  EXPECT_EQ(Result(), U("line one\nline two \xE2\x9C\x93"));
  EXPECT_EQ(ReadStatus(), QStringLiteral("Found 1 code."));

  Click(mUI->CopyResultButton());
  EXPECT_EQ(QApplication::clipboard()->text(), U("line one\nline two \xE2\x9C\x93"));
  // Copying the result gives no message of its own, so the count from the reading stays.
  EXPECT_EQ(ReadStatus(), QStringLiteral("Found 1 code."));

  // Only text on the clipboard: the earlier result stays.
  QApplication::clipboard()->setText(QStringLiteral("just text"));
  Click(mUI->PasteImageButton());
  EXPECT_EQ(ReadStatus(), QStringLiteral("There is no image on the clipboard."));
  EXPECT_TRUE(ShowsError(mUI->ReadStatus()));
  EXPECT_EQ(Result(), U("line one\nline two \xE2\x9C\x93"));
}

TEST_F(QRCodeUITest, CopyResultWhenEmpty) {
  QApplication::clipboard()->setText(QStringLiteral("before"));
  Click(mUI->CopyResultButton());
  // Copying an empty result replaces the clipboard with empty text and does not keep what was
  // there, unlike copying an image with no input.
  EXPECT_EQ(QApplication::clipboard()->text(), QString());
  EXPECT_TRUE(ReadStatus().isEmpty());
}

TEST_F(QRCodeUITest, CameraScanReadsAFrameAndStops) {
  // Bound before the scan starts; it refers to the fixture's pointer and so follows the source
  // made by the click.
  QPointer<ScriptedFrames>& frames = ScriptCamera();
  // Several lines are put in first so that the check at the end shows the scan replacing the
  // result and not adding to it.
  mUI->ResultArea()->SetText(QStringLiteral("one\ntwo\nthree"));
  Click(mUI->ScanButton());
  EXPECT_EQ(ReadStatus(), QStringLiteral("Point the camera at a QR code or barcode..."));
  EXPECT_FALSE(ShowsError(mUI->ReadStatus()));
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->Starts, 1);
  ASSERT_NE(mUI->Scanner()->PreviewWindow(), nullptr);
  EXPECT_TRUE(mUI->Scanner()->PreviewWindow()->isVisible());

  QImage empty(320, 240, QImage::Format_RGB32);
  empty.fill(Qt::gray);
  // A frame without a code must leave the scan running, or the next one would have nobody to read
  // it.
  frames->Send(empty);
  QImage frame(480, 360, QImage::Format_RGB32);
  frame.fill(Qt::white);
  // The temporary painter ends with this statement, before the frame is sent. The code sits in the
  // middle: (480 - 220) / 2 is 130 and (360 - 220) / 2 is 70.
  QPainter(&frame).drawImage(130, 70, BarcodeCodec::Image(QStringLiteral("from the camera"), 220, 220, 0));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // The pointer is checked on each poll because the scanner deletes the source once it has
        // its result, while the wait may go round again.
        if (frames) frames->Send(frame);  // dropped while an earlier frame is still being read
        return ReadStatus() == QStringLiteral("Scanned with the camera.");
      },
      kWaitMs));
  EXPECT_EQ(Result(), QStringLiteral("from the camera"));
  EXPECT_FALSE(mUI->Scanner()->IsScanning());
  EXPECT_EQ(mUI->Scanner()->PreviewWindow(), nullptr);
  // Read from the fixture, since the source may be gone by now. One stop means the scan was ended
  // once and not again during clean-up.
  EXPECT_EQ(mStops, 1);
}

TEST_F(QRCodeUITest, RepeatedStartKeepsTheRunningScan) {
  ScriptCamera();
  // Watches from before the first click, so a completion cannot be missed.
  QSignalSpy completed(mUI->Scanner(), &BarcodeScanner::ScanCompleted);
  Click(mUI->ScanButton());
  Click(mUI->ScanButton());
  // The second click made no new source, so the preview and the frames belong to the first scan
  // still.
  EXPECT_EQ(mSourcesMade, 1);
  EXPECT_EQ(ReadStatus(), QStringLiteral("Point the camera at a QR code or barcode..."));
  ASSERT_TRUE(mFrames);
  mFrames->Send(BarcodeCodec::Image(QStringLiteral("once"), 220, 220, 0));
  ASSERT_TRUE(completed.wait(kWaitMs));
  // Two clicks give one completion, because they share one scan.
  EXPECT_EQ(completed.count(), 1);
  EXPECT_EQ(Result(), QStringLiteral("once"));

  // A new scan after the first ended starts a new source.
  Click(mUI->ScanButton());
  EXPECT_EQ(mSourcesMade, 2);
}

TEST_F(QRCodeUITest, CancellingOrFailingKeepsTheResult) {
  ScriptCamera();
  // Goes through create, copy and paste so that there is an earlier result for the three endings
  // below to preserve.
  mTool.ReceiveText(mUI, QStringLiteral("earlier"));
  Click(mUI->CopyImageButton());
  Click(mUI->PasteImageButton());
  ASSERT_EQ(Result(), QStringLiteral("earlier"));

  Click(mUI->ScanButton());
  // Found by object name, which the preview window must therefore keep even if the button's
  // wording changes.
  auto* cancel = mUI->Scanner()->PreviewWindow()->findChild<QPushButton*>(QStringLiteral("CancelButton"));
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
  Click(cancel);
  EXPECT_EQ(ReadStatus(), QStringLiteral("Scanning was cancelled."));
  // Cancelling is the user's choice, so it is reported as plain text and not in the error colour.
  EXPECT_FALSE(ShowsError(mUI->ReadStatus()));
  EXPECT_FALSE(mUI->Scanner()->IsScanning());
  EXPECT_EQ(Result(), QStringLiteral("earlier"));

  // Closing the preview window is cancelling too.
  Click(mUI->ScanButton());
  mUI->Scanner()->PreviewWindow()->close();
  EXPECT_EQ(ReadStatus(), QStringLiteral("Scanning was cancelled."));

  Click(mUI->ScanButton());
  ASSERT_TRUE(mFrames);
  // The failure is emitted directly, so status and scanner have changed by the time the call
  // returns and no waiting is needed.
  mFrames->Fail();
  EXPECT_EQ(ReadStatus(), QStringLiteral("The camera scan failed. Check that Mossglint is allowed to use the camera."));
  EXPECT_TRUE(ShowsError(mUI->ReadStatus()));
  EXPECT_FALSE(mUI->Scanner()->IsScanning());
  EXPECT_EQ(Result(), QStringLiteral("earlier"));
}

TEST_F(QRCodeUITest, NoCameraTakesTheFailurePath) {
  // No scripted source is installed here, so the scanner uses its own. On a machine with a camera
  // a real scan would start, which this test cannot judge.
  if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
  // Created before the click so that the failure is caught however soon it arrives.
  QSignalSpy failed(mUI->Scanner(), &BarcodeScanner::ScanFailed);
  Click(mUI->ScanButton());
  // The failure arrives later, from the event loop.
  EXPECT_EQ(ReadStatus(), QStringLiteral("Point the camera at a QR code or barcode..."));
  ASSERT_TRUE(failed.wait(kWaitMs));
  EXPECT_EQ(ReadStatus(), QStringLiteral("The camera scan failed. Check that Mossglint is allowed to use the camera."));
  EXPECT_TRUE(ShowsError(mUI->ReadStatus()));
  EXPECT_FALSE(mUI->Scanner()->IsScanning());
}

TEST_F(QRCodeUITest, ToolTextsAndNoScore) {
  EXPECT_EQ(mTool.ToolName(), QStringLiteral("Barcodes"));
  EXPECT_EQ(mTool.Category(), QStringLiteral("Encoding"));
  EXPECT_EQ(mTool.Description(),
            QStringLiteral("Create QR codes and Code 128 barcodes; read them from images or the camera"));
  EXPECT_EQ(mTool.Keywords(), QStringLiteral("qr code barcode code128 scan camera read generate image png"));
  EXPECT_EQ(mTool.IconText(), QStringLiteral("QR"));
  for (const char* text : {"", "https://example.org", "0x1F", "hello world", "SGVsbG8gd29ybGQh"}) {
    // A score of 0 for empty text, a web address, a hex number, plain words and Base64: the tool
    // does not claim content that may belong to another one.
    EXPECT_EQ(mTool.Detect(U(text)), 0) << text;
  }
  // A second view is independent of the first.
  std::unique_ptr<ToolView> second(mTool.CreateView());
  SetInput(QStringLiteral("first only"));
  auto* other = dynamic_cast<QRCodeUI*>(second.get());
  ASSERT_NE(other, nullptr);
  // Typing into the first view has given this one no picture, so the two do not share input or
  // preview.
  EXPECT_TRUE(other->Preview().isNull());
  EXPECT_EQ(other->SizeMenu()->SelectedSegment(), 1);
}

TEST_F(QRCodeUITest, WideningGrowsTheCardsAndAreasOnly) {
  // Both cards end 4 pixels from the right edge, 844 - 8 being 836, and the text areas 12 pixels
  // from it, 844 - 24 being 820.
  mUI->resize(844, 900);
  EXPECT_EQ(mUI->Card1()->geometry(), QRect(4, 4, 836, 384));
  EXPECT_EQ(mUI->Card2()->geometry(), QRect(4, 394, 836, 176));
  EXPECT_EQ(mUI->InputArea()->geometry(), QRect(12, 40, 820, 80));
  EXPECT_EQ(mUI->ResultArea()->geometry(), QRect(12, 464, 820, 72));
  // The canvas stays 240 by 240 at the left. The tests that compare its pixels with the preview
  // rely on that size for their margin of 10.
  EXPECT_EQ(mUI->QRCanvas()->geometry(), QRect(12, 132, 240, 240));
  EXPECT_EQ(mUI->ScanButton()->geometry(), QRect(288, 432, 160, 20));
  EXPECT_EQ(mUI->ReadStatus()->geometry(), QRect(124, 550, 606, 20));
}

}  // namespace
