/*
 * Drives the ASCII art view through its own controls and checks the text, status line and font
 * that result. A picture arrives from the sample, a file dialog, a drop or the clipboard, and the
 * settings then decide how it is drawn. File dialogs are answered by a hook, which has to be set
 * before the button that opens one is clicked. Failed loads are compared with the earlier output,
 * which has to stay.
 */
#include "tools/fun/AsciiArtTool.h"
#include "tools/fun/AsciiArtRenderer.h"
#include "tools/fun/AsciiArtUI.h"

#include "platform/Dialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

namespace {

using ViewTesting::Click;
using ViewTesting::ShowsError;

class AsciiArtUITest : public ViewTesting::ToolViewFixture<AsciiArtTool, AsciiArtUI> {
 protected:
  // The hook set by AnswerFiles holds a pointer to this fixture, so it must be cleared before the
  // fixture is destroyed.
  void TearDown() override { Dialogs::SetFileHookForTesting({}); }

  // The file dialogs answer with `path` (empty: cancelled), noting the name
  // they suggested.
  void AnswerFiles(const QString& path) {
    // The flag is ignored, so one answer serves both opening and saving. It stays in force for
    // later dialogs until replaced.
    Dialogs::SetFileHookForTesting([this, path](bool, const QString& suggested) {
      mSuggested = suggested;
      return path;
    });
  }

  // The file is closed when the function returns, so its bytes are written out before the view
  // reads them. EXPECT is used because a gtest ASSERT cannot stand in a function that returns a
  // value.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = mDir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  QString WritePicture(const QString& name, QColor colour) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = mDir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }

  QString Output() const { return mUI->OutputArea()->toPlainText(); }

  // The folder and what was written into it go away with the fixture.
  QTemporaryDir mDir;
  QString mSuggested;
};

TEST_F(AsciiArtUITest, OpensWithTheSampleAtTheStartSettings) {
  QStringList rows;
  for (int i = 0; i < mUI->CharsMenu()->count(); ++i) rows << mUI->CharsMenu()->itemText(i);
  EXPECT_EQ(rows, (QStringList{"Standard", "Detailed", "Simple", "Blocks", "Binary"}));
  EXPECT_EQ(mUI->CharsMenu()->currentIndex(), 0);
  EXPECT_EQ(mUI->WidthValue()->text(), "100");
  EXPECT_EQ(mUI->ContrastSlider()->value(), 50);
  EXPECT_FALSE(mUI->InvertCheck()->isChecked());
  EXPECT_EQ(mUI->StatusLabel()->text(), "sample: 300 x 200 pixels shown as 100 x 33 characters.");
  EXPECT_EQ(Output().split('\n').size(), 33);
  EXPECT_EQ(mUI->OutputArea()->font().pixelSize(), 11) << "11.34 rounded down";
  const QFontMetrics metrics(mUI->OutputArea()->font());
  EXPECT_LE(metrics.horizontalAdvance(Output().split('\n').front()), mUI->OutputArea()->viewport()->width())
      << "every column fits the area";
}

TEST_F(AsciiArtUITest, EveryControlRendersAgain) {
  mUI->WidthSlider()->setValue(40);
  EXPECT_EQ(mUI->WidthValue()->text(), "40");
  EXPECT_EQ(mUI->StatusLabel()->text(), "sample: 300 x 200 pixels shown as 40 x 13 characters.");
  // Going by 11.34 at 100 columns, 40 columns would want about 28.4, so this is the upper limit of
  // 24.
  EXPECT_EQ(mUI->OutputArea()->font().pixelSize(), 24);
  const QString standard = Output();
  mUI->CharsMenu()->setCurrentIndex(4);
  EXPECT_NE(Output(), standard);
  EXPECT_TRUE(Output().contains('1'));
  EXPECT_FALSE(Output().contains('@'));
  const QString binary = Output();
  Click(mUI->InvertCheck());
  EXPECT_NE(Output(), binary);
  mUI->ContrastSlider()->setValue(100);
  EXPECT_EQ(mUI->StatusLabel()->text(), "sample: 300 x 200 pixels shown as 40 x 13 characters.");

  // A wider view refits the font, not the text.
  const QString text = Output();
  mUI->WidthSlider()->setValue(200);
  // At 200 columns the font is below its upper limit and has room to grow. At 40 columns it
  // already sat at 24, and a wider view would have shown no change.
  const int size = mUI->OutputArea()->font().pixelSize();
  mUI->resize(1044, 776);
  EXPECT_GT(mUI->OutputArea()->font().pixelSize(), size);
  // The earlier text had 40 columns, so the difference comes from the width slider. The line count
  // depends on the picture and columns alone: 200 * 200 / 300 / 2 = 66.7, rounded to 67.
  EXPECT_NE(Output(), text);
  EXPECT_EQ(Output().split('\n').size(), 67);
}

TEST_F(AsciiArtUITest, CopyAndSaveTheOutput) {
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), Output());
  EXPECT_EQ(mUI->StatusLabel()->text(), "Copied the ASCII art.");

  const QString path = mDir.filePath("art.txt");
  AnswerFiles(path);
  Click(mUI->SaveButton());
  EXPECT_EQ(mSuggested, "ascii-art.txt");
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(saved.readAll()), Output());

  AnswerFiles(QString());
  Click(mUI->SaveButton());
  // The copy message still stands, so neither the finished save nor the cancelled one wrote a
  // status.
  EXPECT_EQ(mUI->StatusLabel()->text(), "Copied the ASCII art.");

  // The parent folder does not exist, so the file cannot be created.
  AnswerFiles(mDir.filePath("missing/art.txt"));
  Click(mUI->SaveButton());
  EXPECT_TRUE(mUI->StatusLabel()->text().startsWith("Could not save the file: "));
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
}

TEST_F(AsciiArtUITest, PicturesComeFromFilesDropsAndTheClipboard) {
  const QString sampleArt = Output();
  AnswerFiles(WriteFile("notes.txt", "not a picture"));
  Click(mUI->OpenButton());
  EXPECT_EQ(mSuggested, "Choose an image");
  EXPECT_EQ(mUI->StatusLabel()->text(), "That file is not an image Mossglint can read.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  EXPECT_EQ(Output(), sampleArt);

  // A pipe (or a link to one) would block the read, /dev/zero would never end.
  const QString pipe = mDir.filePath("pipe");
  // The name is passed in the file system's own encoding, as mkfifo takes raw bytes. No writer
  // ever opens the pipe, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(pipe, mDir.filePath("link-to-pipe")));
  for (const QString& path : {pipe, mDir.filePath("link-to-pipe"), QStringLiteral("/dev/zero")}) {
    AnswerFiles(path);
    Click(mUI->OpenButton());
    EXPECT_EQ(mUI->StatusLabel()->text(), "Could not read the file: it is not a regular file.") << path.toStdString();
    EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
    EXPECT_EQ(Output(), sampleArt);
  }
  // The reader refuses the pipe by itself too, without help from the view's check.
  EXPECT_TRUE(AsciiArt::ReadPicture(pipe).image.isNull());

  AnswerFiles(WritePicture("black.png", Qt::black));
  Click(mUI->OpenButton());
  // 100 * 20 / 40 / 2 = 25 rows. A good load also clears the error look left by the refused files.
  EXPECT_EQ(mUI->StatusLabel()->text(), "black.png: 40 x 20 pixels shown as 100 x 25 characters.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  EXPECT_EQ(Output().split('\n').first(), QString(100, '@'));

  // Of two dropped files only the first counts.
  auto* mime = new QMimeData;
  mime->setUrls({QUrl::fromLocalFile(WritePicture("grey.png", Qt::gray)),
                 QUrl::fromLocalFile(WritePicture("white.png", Qt::white))});
  QWidget* target = mUI->OutputArea()->viewport();
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  // Sending an event directly does not hand over its mime data, so the test frees it, and only
  // after both events have used it.
  delete mime;
  EXPECT_TRUE(mUI->StatusLabel()->text().startsWith("grey.png: 40 x 20 pixels"));

  QApplication::clipboard()->setText("only text");
  Click(mUI->PasteButton());
  EXPECT_EQ(mUI->StatusLabel()->text(), "There is no image on the clipboard.");
  QImage white(10, 10, QImage::Format_RGB32);
  white.fill(Qt::white);
  QApplication::clipboard()->setImage(white);
  Click(mUI->PasteButton());
  EXPECT_EQ(mUI->StatusLabel()->text(), "clipboard image: 10 x 10 pixels shown as 100 x 50 characters.");
  // White gives empty lines: 50 rows leave 49 breaks.
  EXPECT_EQ(Output(), QString(49, '\n'));

  Click(mUI->SampleButton());
  EXPECT_EQ(mUI->SourceName(), "sample");
  EXPECT_EQ(Output(), sampleArt);
}

}  // namespace
