/*
 * Drives the clipboard inspector through its own widgets, against the real clipboard of the test
 * process. A test usually fills the clipboard, opens the view, which reads it on being shown, and
 * then compares rows, detail, info line and status. Later clipboard changes reach the view through
 * the Refresh button or a watch tick, which is called directly instead of waiting for the timer.
 * Saving goes through a file hook that stands in for the dialog.
 */
#include "tools/system/ClipboardInspectorTool.h"
#include "tools/system/ClipboardInspectorUI.h"

#include "platform/Dialogs.h"
#include "app/Settings.h"
#include "app/widgets/Canvas.h"
#include "editor/control/Editor.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <memory>

namespace {

using ViewTesting::Click;
using ViewTesting::ShowsError;

// The same size gives the same bytes on each call, so tests can encode a picture again to work out
// the size a row should show.
QByteArray Png(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The clipboard of this test program only (the offscreen platform keeps
// one per process).
void Put(std::initializer_list<std::pair<const char*, QByteArray>> types) {
  // The clipboard takes ownership of the object, so it is not deleted here. Each call replaces the
  // whole content, and an empty list leaves no types at all.
  auto* mime = new QMimeData;
  for (const auto& [type, data] : types) mime->setData(QString::fromLatin1(type), data);
  QApplication::clipboard()->setMimeData(mime);
}

// Gives each test an empty clipboard, a view it opens when ready, and short readers for what the
// view shows. The view is created by the tool and owned by the fixture.
class ClipboardInspectorUITest : public ::testing::Test {
 protected:
  // The clipboard outlives a single test, so what an earlier one left must go first.
  void SetUp() override { QApplication::clipboard()->clear(); }
  void TearDown() override { Dialogs::SetFileHookForTesting({}); }

  // The clipboard has to be filled before this call for the first listing to hold it, because
  // showing the view is what reads it.
  void Open() {
    mView.reset(static_cast<ClipboardInspectorUI*>(mTool.CreateView()));
    mView->show();
  }

  QStringList Rows() const {
    QStringList rows;
    QTreeWidget* list = mView->FormatList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      rows << list->topLevelItem(i)->text(0) + " | " + list->topLevelItem(i)->text(1);
    return rows;
  }

  // Picks the first row with this name, so the second of two equal rows cannot be reached. A
  // missing name fails the test but does not stop it. Choosing the row that is already current
  // changes nothing.
  void Select(const QString& format) {
    QTreeWidget* list = mView->FormatList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      if (list->topLevelItem(i)->text(0) == format) {
        list->setCurrentItem(list->topLevelItem(i));
        return;
      }
    }
    ADD_FAILURE() << "no row " << format.toStdString();
  }

  QString Status() const { return mView->StatusLabel()->text(); }
  QString Detail() const { return mView->DetailArea()->Text(); }

  // Saves the selected row to a new file; returns its bytes, or null when
  // no file was written. `suggested` receives the offered name.
  QByteArray Save(QString* suggested = nullptr) {
    // A fresh number for each save keeps an earlier file from being read by mistake. It is also
    // the file name that the status reports, as in "Saved 1."
    const QString path = mDir.filePath(QString::number(++mSaves));
    // Takes the place of the file dialog: it records the offered name and answers with the path to
    // write.
    Dialogs::SetFileHookForTesting([&](bool, const QString& name) {
      if (suggested) *suggested = name;
      return path;
    });
    Click(mView->SaveButton());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    QByteArray bytes = file.readAll();
    // Reading an empty file may give a null array, which would look like no file. An empty but
    // non-null array keeps the two apart.
    if (bytes.isEmpty()) bytes = QByteArray("");
    return bytes;
  }

  // Declared before the view, so that the view is destroyed first and the tool that created it
  // afterwards.
  ClipboardInspectorTool mTool;
  std::unique_ptr<ClipboardInspectorUI> mView;
  QTemporaryDir mDir;
  int mSaves = 0;
};

TEST_F(ClipboardInspectorUITest, ListsTextAndTheTypesThatHoldIt) {
  QApplication::clipboard()->setText(QString::fromUtf8("h\xC3\xA9llo\r\nworld"));
  Open();
  EXPECT_EQ(mView->FormatList()->headerItem()->text(0), "Format");
  EXPECT_EQ(mView->FormatList()->headerItem()->text(1), "Size");
  EXPECT_EQ(Rows(), (QStringList{"Text (plain) | 13 B", "text/plain | 13 B"}));
  EXPECT_EQ(Status(), "2 formats found.");
  // The first row is selected on opening, without a click.
  EXPECT_EQ(mView->FormatList()->currentItem()->text(0), "Text (plain)");
  // The text is shown exactly, CR LF kept.
  EXPECT_EQ(Detail(), QString::fromUtf8("h\xC3\xA9llo\r\nworld"));
  EXPECT_EQ(mView->InfoLabel()->text(), "12 characters, 13 bytes, 2 lines. Line endings: CRLF.");
  EXPECT_TRUE(mView->SelectedIsText());
  EXPECT_EQ(mView->SelectedData(), QByteArray("h\xC3\xA9llo\r\nworld"));
}

// A clipboard text of the app's 50 MB input limit, in many short lines and
// with characters outside UTF-8's one-byte range, opens whole and exact; the
// shown text can be copied back from the read-only area.
TEST_F(ClipboardInspectorUITest, ABigClipboardTextIsShownWhole) {
  const QString line = QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80 line\r\n");  // 17 bytes
  // Rounded down to whole lines: 52428800 / 17 gives 3084047 lines, or 52428799 bytes, which still
  // reads as 50.0 MB. Each line is 13 characters but 17 bytes, as the accented letter takes 2 and
  // the emoji 4.
  const int lines = 50 * 1024 * 1024 / 17;
  const QString text = line.repeated(lines);
  QApplication::clipboard()->setText(text);
  Open();
  EXPECT_EQ(Rows().first(), "Text (plain) | 50.0 MB");
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both huge texts on a failure.
  EXPECT_TRUE(Detail() == text);
  const QLocale english(QLocale::English);
  EXPECT_EQ(mView->InfoLabel()->text(),
            QString("%1 characters, %2 bytes, %3 lines. Line endings: CRLF. Has leading or trailing whitespace.")
                .arg(english.toString(qint64(lines) * 13), english.toString(qint64(lines) * 17),
                     english.toString(qint64(lines) + 1)));
  EXPECT_EQ(mView->SelectedData().size(), qint64(lines) * 17);

  mView->DetailArea()->setFocus();
  QTest::keyClick(mView->DetailArea(), Qt::Key_A, Qt::ControlModifier);
  // With everything selected, an editable area would replace the text by these keys.
  QTest::keyClicks(mView->DetailArea(), "typed");
  // Emptied first, so the text found after Ctrl+C can only have come from the area.
  QApplication::clipboard()->clear();
  QTest::keyClick(mView->DetailArea(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QApplication::clipboard()->text() == text);
}

TEST_F(ClipboardInspectorUITest, NothingIsListedBeforeTheViewOpensAndTextIsIgnored) {
  QApplication::clipboard()->setText("abc");
  // Does not use Open, since that would show the view. While it is hidden even an explicit Refresh
  // lists nothing and takes no signature.
  mView.reset(static_cast<ClipboardInspectorUI*>(mTool.CreateView()));
  mView->Refresh();
  EXPECT_EQ(mView->FormatList()->topLevelItemCount(), 0);
  EXPECT_TRUE(mView->SignatureTaken().isEmpty());
  mView->show();
  EXPECT_EQ(Rows().size(), 2);
  // Text handed to the view is ignored: detail and rows still come from the clipboard.
  mView->ReceiveText("handed over");
  EXPECT_EQ(Detail(), "abc");
  EXPECT_EQ(Rows().size(), 2);
}

TEST_F(ClipboardInspectorUITest, AnEmptyClipboardListsNothing) {
  Open();
  EXPECT_EQ(Rows(), QStringList{});
  // Finding nothing is an ordinary status, not an error, and the text area stays visible in place
  // of the preview.
  EXPECT_EQ(Status(), "The clipboard is empty, or holds only formats this tool does not check for.");
  EXPECT_FALSE(ShowsError(mView->StatusLabel()));
  EXPECT_TRUE(mView->DetailArea()->isVisible());
  EXPECT_FALSE(mView->PreviewCanvas()->isVisible());
  EXPECT_EQ(mView->InfoLabel()->text(), "");
  EXPECT_TRUE(mView->SignatureTaken().isEmpty());
}

TEST_F(ClipboardInspectorUITest, RawTypesShowAsTextPictureOrHexDump) {
  QByteArray utf16;
  // A zero after each letter makes little-endian UTF-16, so "hi" becomes the four bytes 68 00 69
  // 00.
  for (char c : QByteArray("hi")) utf16.append(c).append('\0');
  Put({{"text/html", "<b>x</b>"},
       {"text/plain;charset=utf-16", utf16},
       {"image/png", Png(30, 20)},
       {"image/jpeg", "not a jpeg"},
       {"application/octet-stream", QByteArray("\x00\x01"
                                               "AB",
                                               4)}});
  Open();
  // Rows follow the probe order, not the order in which the types were put. UTF-16 text alone
  // gives no "Text (plain)" row.
  EXPECT_EQ(Rows(), (QStringList{"text/plain;charset=utf-16 | 4 B", "text/html | 8 B",
                                 "image/png | " + QString::number(Png(30, 20).size()) + " B", "image/jpeg | 10 B",
                                 "application/octet-stream | 4 B"}));
  Select("text/html");
  EXPECT_EQ(Detail(), "<b>x</b>");
  EXPECT_EQ(mView->InfoLabel()->text(), "text/html: 8 bytes.");
  EXPECT_TRUE(mView->SelectedIsText());

  Select("text/plain;charset=utf-16");
  EXPECT_EQ(Detail(), "hi");
  // Only the detail is decoded; the selected data stays the four raw bytes, which is what a save
  // writes.
  EXPECT_EQ(mView->SelectedData(), utf16);

  Select("image/png");
  EXPECT_TRUE(mView->PreviewCanvas()->isVisible());
  EXPECT_FALSE(mView->DetailArea()->isVisible());
  EXPECT_TRUE(mView->InfoLabel()->text().endsWith(" bytes. Image, 30 x 20 pixels."));
  EXPECT_EQ(mView->SelectedPicture().size(), QSize(30, 20));
  EXPECT_FALSE(mView->SelectedIsText());

  Select("image/jpeg");  // does not decode: neither text, so a dump
  EXPECT_TRUE(mView->DetailArea()->isVisible());
  EXPECT_EQ(Detail(), "000000  6E 6F 74 20 61 20 6A 70 65 67                    not a jpeg");
  EXPECT_EQ(mView->InfoLabel()->text(), "image/jpeg: 10 bytes.");
  EXPECT_EQ(mView->Preview().size(), QSize(30, 20));  // kept while hidden

  Select("application/octet-stream");
  EXPECT_EQ(Detail(), "000000  00 01 41 42                                      ..AB");
}

TEST_F(ClipboardInspectorUITest, APictureShowsScaledInThePreview) {
  QImage picture(1000, 100, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QApplication::clipboard()->setImage(picture);
  Open();
  ASSERT_FALSE(Rows().isEmpty());
  EXPECT_EQ(Rows().first(), "Picture (1000 x 100) | ");
  EXPECT_TRUE(mView->PreviewCanvas()->isVisible());
  EXPECT_EQ(mView->InfoLabel()->text(), "Picture, 1000 x 100 pixels.");
  // The picture row stands for the image itself and has no bytes of its own, hence also the empty
  // size in the list.
  EXPECT_TRUE(mView->SelectedData().isEmpty());
  const QImage shown = mView->PreviewCanvas()->grab().toImage();
  const int w = shown.width();
  const int h = shown.height();
  // Scaled to the canvas width and centred vertically on the fill.
  EXPECT_EQ(shown.pixel(w / 2, h / 2), qRgb(255, 0, 0));
  // The picture is ten times as wide as high, so at full canvas width it fills only a band in the
  // middle. A pixel near the top is therefore background, while one at the left edge belongs to
  // the picture.
  EXPECT_EQ(shown.pixel(w / 2, 2), qRgb(236, 236, 240));
  EXPECT_EQ(shown.pixel(1, h / 2), qRgb(255, 0, 0));
}

// A picture copied in this program sits under Qt's own picture type as a
// picture, not bytes: its row counts the PNG other programs are handed, and
// its detail shows the picture.
TEST_F(ClipboardInspectorUITest, QtsOwnPictureTypeCountsAsThePngItIsHandedOutAs) {
  QImage picture(30, 20, QImage::Format_RGB32);
  // Size and colour must match those in Png, since the expected byte count comes from encoding
  // that picture.
  picture.fill(Qt::darkGreen);
  QApplication::clipboard()->setImage(picture);
  Open();
  const QByteArray png = Png(30, 20);
  ASSERT_GT(png.size(), 0);
  EXPECT_TRUE(Rows().contains(QStringLiteral("application/x-qt-image | %1 B").arg(png.size())))
      << Rows().join(", ").toStdString();
  Select("application/x-qt-image");
  EXPECT_EQ(mView->SelectedData().size(), png.size());
  EXPECT_TRUE(mView->PreviewCanvas()->isVisible());
  EXPECT_EQ(mView->InfoLabel()->text(),
            QStringLiteral("application/x-qt-image: %1 bytes. Image, 30 x 20 pixels.").arg(png.size()));
}

TEST_F(ClipboardInspectorUITest, RefreshKeepsTheSelectedTypeAtItsNewPlace) {
  Put({{"text/html", "<i>"}, {"application/json", "{}"}});
  Open();
  Select("application/json");
  // The new text/csv type moves the others, so keeping a row index would not be enough; the
  // selection follows the name and shows the new content.
  Put({{"text/csv", "a,b"}, {"text/html", "<i>"}, {"application/json", "[1]"}});
  Click(mView->RefreshButton());
  EXPECT_EQ(mView->FormatList()->currentItem()->text(0), "application/json");
  EXPECT_EQ(Detail(), "[1]");
  // The selected type is gone now, so the selection falls back to the row that is left.
  Put({{"text/csv", "a,b"}});
  Click(mView->RefreshButton());
  EXPECT_EQ(mView->FormatList()->currentItem()->text(0), "text/csv");
  EXPECT_EQ(Status(), "1 format found.");
}

TEST_F(ClipboardInspectorUITest, CopyAsPlainTextLeavesOnlyText) {
  Put({{"text/plain", "a\r\nb"}, {"text/html", "<p>a</p>"}});
  Open();
  Click(mView->PlainButton());
  // Taken from text/plain, the CR LF comes out as a lone LF, which makes three characters instead
  // of four.
  EXPECT_EQ(QApplication::clipboard()->text(), "a\nb");
  EXPECT_EQ(Status(), "The clipboard now holds only plain text (3 characters).");
  EXPECT_FALSE(Rows().join(' ').contains("text/html"));

  // No refresh comes between this and the click: the button works on the clipboard as it is then,
  // not on the list. The UTF-8 type wins over text/plain, and its CR LF is kept.
  Put({{"text/plain", "x"}, {"text/plain;charset=utf-8", "a\r\nb"}});
  Click(mView->PlainButton());
  EXPECT_EQ(QApplication::clipboard()->text(), "a\r\nb");
  EXPECT_EQ(Status(), "The clipboard now holds only plain text (4 characters).");

  Put({{"image/png", Png(2, 2)}});
  Click(mView->PlainButton());
  EXPECT_EQ(Status(), "There is no text on the clipboard.");
  EXPECT_TRUE(ShowsError(mView->StatusLabel()));
  // Without any text the clipboard is left alone, so the picture is not lost.
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("image/png"));
}

TEST_F(ClipboardInspectorUITest, SaveWritesTheShownBytes) {
  // The length is given because the zero bytes would otherwise end the string early.
  QByteArray utf16("h\0i\0", 4);
  const QByteArray png = Png(4, 4);
  Put({{"text/plain", "t\r\n"}, {"text/plain;charset=utf-16", utf16}, {"image/png", png}});
  Open();
  QString suggested;
  EXPECT_EQ(Save(&suggested), QByteArray("t\r\n"));
  EXPECT_EQ(suggested, "clipboard.txt");
  EXPECT_EQ(Status(), "Saved 1.");
  Select("text/plain;charset=utf-16");
  EXPECT_EQ(Save(&suggested), utf16);
  EXPECT_EQ(suggested, "clipboard.txt");
  Select("image/png");
  // The type's own bytes, not a re-encoded picture.
  Put({});
  // The clipboard was emptied after the row was selected, so these bytes come from what the view
  // kept at selection.
  EXPECT_EQ(Save(&suggested), png);
  EXPECT_EQ(suggested, "clipboard.bin");

  // An empty path means the dialog was cancelled. Nothing is written and the status of the third
  // save stays.
  Dialogs::SetFileHookForTesting([](bool, const QString&) { return QString(); });
  Click(mView->SaveButton());
  EXPECT_EQ(Status(), "Saved 3.");
}

TEST_F(ClipboardInspectorUITest, SavingAPictureRowWithoutAPictureWritesNoFile) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QApplication::clipboard()->setImage(picture);
  Open();
  QString suggested;
  const QByteArray saved = Save(&suggested);
  // The offered ending depends on the row: png for the picture row, txt for text, bin for the raw
  // bytes of an image type.
  EXPECT_EQ(suggested, "clipboard.png");
  EXPECT_EQ(QImage::fromData(saved).size(), QSize(8, 8));

  // The picture is gone by the time the row is shown again.
  QApplication::clipboard()->clear();
  // The list is not refreshed, so both rows are still there. Going to another row and back makes
  // the view ask for the picture again, which now fails.
  Select("application/x-qt-image");
  Select("Picture (8 x 8)");
  EXPECT_TRUE(ShowsError(mView->StatusLabel()));
  EXPECT_TRUE(Save().isNull());
  EXPECT_TRUE(Status().startsWith("Could not save the file: "));
  EXPECT_TRUE(ShowsError(mView->StatusLabel()));
}

TEST_F(ClipboardInspectorUITest, TheWatchRefreshesOnlyWhenTheSignatureChanges) {
  QApplication::clipboard()->setText("abc");
  Open();
  EXPECT_FALSE(mView->WatchTimer()->isActive());
  Click(mView->WatchCheck());
  EXPECT_TRUE(mView->WatchTimer()->isActive());
  EXPECT_EQ(mView->WatchTimer()->interval(), 1000);

  // Listing the clipboard rewrites the status, so this marker survives only if a tick did not list
  // anything.
  mView->StatusLabel()->setText("untouched");
  mView->WatchTimer_Action();
  EXPECT_EQ(mView->StatusLabel()->text(), "untouched");

  QApplication::clipboard()->setText("abd");  // same length, other digest
  // A tick does nothing while the view is hidden. The change is not lost, as the tick after
  // showing it again lists the new text.
  mView->hide();
  mView->WatchTimer_Action();
  EXPECT_EQ(mView->StatusLabel()->text(), "untouched");
  mView->show();
  mView->WatchTimer_Action();
  EXPECT_EQ(Detail(), "abd");
  EXPECT_EQ(Status(), "2 formats found.");

  Click(mView->WatchCheck());
  EXPECT_FALSE(mView->WatchTimer()->isActive());
}

// Clipboard data that counts how often its content is read.
class CountingMime : public QMimeData {
 public:
  // Mutable because the overridden read is const.
  mutable int reads = 0;

 protected:
  QVariant retrieveData(const QString& type, QMetaType metaType) const override {
    ++reads;
    return QMimeData::retrieveData(type, metaType);
  }
};

// Reading a large clipboard text and digesting it each second stalls the
// window; a quiet clipboard is not read again until something hints at a
// change, or at the tenth tick.
TEST_F(ClipboardInspectorUITest, TheWatchLeavesAQuietClipboardUnread) {
  // The clipboard owns this object and deletes it when other content is set, so the pointer may be
  // used only until the next setText.
  auto* mime = new CountingMime;
  mime->setText(QString("a line of clipboard text\n").repeated(40000));
  QApplication::clipboard()->setMimeData(mime);
  Open();
  Click(mView->WatchCheck());
  mView->StatusLabel()->setText("untouched");
  // Opening the view has already read the text, so the count starts again here.
  mime->reads = 0;
  // Runs one tick fewer than a full check needs, so with a full check at every tenth tick these
  // are the nine that must read nothing.
  for (int tick = 1; tick < ClipboardInspectorUI::kTicksBetweenFullChecks; ++tick) mView->WatchTimer_Action();
  EXPECT_EQ(mime->reads, 0);
  mView->WatchTimer_Action();
  EXPECT_GT(mime->reads, 0);
  // The full check read the text but found the same signature, so nothing was listed again.
  EXPECT_EQ(mView->StatusLabel()->text(), "untouched");

  // A change is announced, and the next tick lists it.
  QApplication::clipboard()->setText("short");
  mView->WatchTimer_Action();
  EXPECT_EQ(Detail(), "short");
  EXPECT_EQ(Status(), "2 formats found.");

  // Changed and changed back between two ticks: read, but not listed again.
  QApplication::clipboard()->setText("other");
  QApplication::clipboard()->setText("short");
  mView->StatusLabel()->setText("untouched");
  // The changes were announced, so this tick reads the clipboard, but the signature equals the
  // last one taken.
  mView->WatchTimer_Action();
  EXPECT_EQ(mView->StatusLabel()->text(), "untouched");
}

TEST_F(ClipboardInspectorUITest, ExtraNamesAreProbedAndRemembered) {
  Settings::SetString("clipboardExtras", ";x/one;;x/two;");
  Put({{"x/two", "22"}, {"x/custom", "c"}});
  Open();
  // Empty parts of the stored setting are dropped. x/one is still probed, but it is not on the
  // clipboard and so has no row.
  EXPECT_EQ(mView->Extras(), (QStringList{"x/one", "x/two"}));
  EXPECT_EQ(Rows(), (QStringList{"x/two | 2 B"}));

  ViewTesting::Type(mView->ExtraField(), "   ");
  Click(mView->ExtraButton());
  // A blank name is not added, and the field keeps what was typed; a name that is accepted clears
  // it.
  EXPECT_EQ(mView->ExtraField()->text(), "   ");
  EXPECT_EQ(mView->Extras().size(), 2);

  ViewTesting::Type(mView->ExtraField(), "  x/custom ");
  Click(mView->ExtraButton());
  EXPECT_EQ(mView->ExtraField()->text(), "");
  EXPECT_EQ(mView->Extras(), (QStringList{"x/one", "x/two", "x/custom"}));
  EXPECT_EQ(Settings::GetString("clipboardExtras", ""), "x/one;x/two;x/custom");
  // Adding a name lists the clipboard at once, without Refresh. The name was trimmed first, so it
  // matches the type exactly.
  EXPECT_EQ(Rows(), (QStringList{"x/two | 2 B", "x/custom | 1 B"}));
  ViewTesting::Type(mView->ExtraField(), "x/two");
  Click(mView->ExtraButton());
  // A name already in the list is accepted again and gives a second row, after the earlier ones.
  EXPECT_EQ(Rows(), (QStringList{"x/two | 2 B", "x/custom | 1 B", "x/two | 2 B"}));
}

}  // namespace
