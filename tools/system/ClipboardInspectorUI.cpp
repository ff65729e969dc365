/*
 * Lists what the clipboard holds, shows and saves the selected entry, reduces the clipboard to
 * plain text and polls it for changes. Refresh rebuilds the list and selects a row; the selection
 * signal leads to ShowDetail, which records the row's bytes or picture, and saving writes that
 * record instead of reading the clipboard again. Refresh also stores the signature and the cheaper
 * marks that WatchTimer_Action compares on later ticks. The controls are built in the constructor,
 * but nothing is listed until Opening has loaded the extra names and set mReady.
 */
#include "tools/system/ClipboardInspectorUI.h"

#include "base/FileWriting.h"
#include "base/CodePoints.h"
#include "platform/Dialogs.h"
#include "app/widgets/MessageLine.h"
#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "base/NumberFormat.h"
#include "app/Settings.h"
#include "platform/Appearance.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Canvas.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/PlainEditor.h"
#include "editor/control/Editor.h"
#include "app/widgets/RoundedCard.h"
#include "tools/system/ClipboardFormats.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

using namespace Anchors;
using namespace FormControls;

namespace {

const QString kExtrasKey = QStringLiteral("clipboardExtras");

// Carries a sentence for the status line. The text is stored as UTF-8, and MessageOf decodes it as
// UTF-8, so characters outside ASCII survive the trip.
class ClipboardError : public std::runtime_error {
 public:
  explicit ClipboardError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

QString MessageOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The clipboard owns the returned object and may replace it when its content changes, so callers
// fetch it afresh and never read through an old pointer.
const QMimeData* ClipboardNow() { return QApplication::clipboard()->mimeData(); }

// Turns a failure to open, write or commit into a ClipboardError. The callback reports its own
// failure by returning false with the reason in its second argument.
void WriteFile(const QString& path, const std::function<bool(QIODevice&, QString&)>& write) {
  // Written beside the target and renamed over it: a failed save leaves the
  // old file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw ClipboardError(file.errorString());
  QString error;
  if (!write(file, error)) {
    file.cancelWriting();
    throw ClipboardError(error);
  }
  // An empty text from Commit counts as success.
  const QString failure = FileWriting::Commit(file);
  if (!failure.isEmpty()) throw ClipboardError(failure);
}

}  // namespace

ClipboardInspectorUI::ClipboardInspectorUI(QWidget* parent) : ToolView(parent) { BuildForm(); }

// Creates and connects the controls; the clipboard's content is not read here. Positions are given
// for a view of 744 by 776.
void ClipboardInspectorUI::BuildForm() {
  setObjectName(QStringLiteral("ClipboardInspectorUI"));
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 40), kLeftTopRight);
  auto* card = new AnchorLayout(mCard1, QSize(736, 40));
  // Positions on the card are written in the view's coordinates. The card starts at (4, 4), so 4
  // is taken off both: the Refresh button's (12, 12) becomes (8, 8) inside the card.
  auto onCard = [card](QWidget* control, QRect viewRect) { card->Place(control, viewRect.translated(-4, -4)); };

  mRefreshButton =
      Button("RefreshButton", QStringLiteral("Refresh"), this, &ClipboardInspectorUI::RefreshButton_Pressed);
  onCard(mRefreshButton, QRect(12, 12, 80, 20));
  mPlainButton =
      Button("PlainButton", QStringLiteral("Copy as Plain Text"), this, &ClipboardInspectorUI::PlainButton_Pressed);
  onCard(mPlainButton, QRect(100, 12, 130, 20));
  mSaveButton =
      Button("SaveButton", QStringLiteral("Save Selected..."), this, &ClipboardInspectorUI::SaveButton_Pressed);
  onCard(mSaveButton, QRect(238, 12, 110, 20));
  mWatchCheck = Check("WatchCheck", QStringLiteral("Watch"));
  onCard(mWatchCheck, QRect(356, 12, 64, 20));
  Guarded::Connect(mWatchCheck, &QCheckBox::toggled, this, &ClipboardInspectorUI::WatchCheck_ValueChanged);
  mExtraLabel = Label("ExtraLabel", QStringLiteral("Also check"), LabelColors::Panel);
  onCard(mExtraLabel, QRect(426, 13, 70, 20));
  mExtraField = Field("ExtraField");
  mExtraField->setPlaceholderText(QStringLiteral("Format name"));
  // The field gives up width when the window narrows; Check stays at the
  // card's end.
  card->Place(mExtraField, QRect(498, 11, 156, 22).translated(-4, -4), Anchors::kLeftTopRight);
  mExtraButton = Button("ExtraButton", QStringLiteral("Check"), this, &ClipboardInspectorUI::ExtraButton_Pressed);
  card->Place(mExtraButton, QRect(660, 12, 56, 20).translated(-4, -4), Anchors::kTopRight);

  mFormatList = new QTreeWidget();
  mFormatList->setObjectName(QStringLiteral("FormatList"));
  mFormatList->setColumnCount(2);
  mFormatList->setRootIsDecorated(false);
  mFormatList->setItemsExpandable(false);
  mFormatList->setSelectionMode(QAbstractItemView::SingleSelection);
  mFormatList->setDragEnabled(false);
  mFormatList->setSortingEnabled(false);
  mFormatList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mFormatList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The first column is 220 wide; the second takes the rest.
  mFormatList->header()->setStretchLastSection(true);
  mFormatList->setColumnWidth(0, 220);
  layout->Place(mFormatList, QRect(12, 56, 300, 650), Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
  Guarded::Connect(mFormatList, &QTreeWidget::itemSelectionChanged, this,
                   &ClipboardInspectorUI::FormatList_SelectionChanged);

  mInfoLabel = Label("InfoLabel", QString(), LabelColors::Panel);
  MessageLine::Use(mInfoLabel);
  mInfoLabel->setWordWrap(true);
  mInfoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->Place(mInfoLabel, QRect(324, 56, 408, 36), kLeftTopRight);
  mDetailArea = PlainEditor::Make(QStringLiteral("DetailArea"),
                                  {.readOnly = true,
                                   .horizontal = Qt::ScrollBarAlwaysOn,
                                   .vertical = Qt::ScrollBarAlwaysOn,
                                   .readOnlyKeepsTab = true},  // tabs are allowed in it
                                  this);
  layout->Place(mDetailArea, QRect(324, 96, 408, 610), kAll);
  // The canvas takes the same rectangle as the text area, so the two must not be visible together;
  // Refresh, ShowDetail and ShowPicture switch between them.
  mPreviewCanvas = new Canvas();
  mPreviewCanvas->setObjectName(QStringLiteral("PreviewCanvas"));
  mPreviewCanvas->setFocusPolicy(Qt::NoFocus);
  mPreviewCanvas->PaintHandler = [this](QPainter& g) { PreviewCanvas_Paint(g); };
  layout->Place(mPreviewCanvas, QRect(324, 96, 408, 610), kAll);
  mStatusLabel = Label("StatusLabel", QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(12, 714, 720, 20), kLeftRightBottom);

  mWatchTimer = new QTimer(this);
  mWatchTimer->setObjectName(QStringLiteral("WatchTimer"));
  mWatchTimer->setInterval(1000);
  Guarded::Connect(mWatchTimer, &QTimer::timeout, this, &ClipboardInspectorUI::WatchTimer_Action);
  // Only notes the change. The next watch tick acts on it, so a burst of changes costs one listing
  // at most, and the note is kept while the watch is off.
  Guarded::Connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { mAnnounced = true; });

  TabOrder(
      {mRefreshButton, mPlainButton, mSaveButton, mWatchCheck, mExtraField, mExtraButton, mFormatList, mDetailArea});
}

// The extra names have to be loaded and mReady set before the Refresh call: it returns at once
// while mReady is false, and the first listing should already probe the user's names.
void ClipboardInspectorUI::Opening() {
  mFormatList->setHeaderLabels({QStringLiteral("Format"), QStringLiteral("Size")});
  mFormatList->setColumnWidth(0, 220);
  PlainEditor::SetFont(mDetailArea, MonospaceFontName(), 12);
  mExtras += ClipboardFormats::SplitExtras(Settings::GetString(kExtrasKey, QString()));
  mReady = true;
  Refresh();
}

// The listing and the watch both get their types here. If they probed different types, their
// signatures could differ although the clipboard had not changed.
QStringList ClipboardInspectorUI::Probes() const { return ClipboardFormats::Probes(mExtras); }

// Gives an empty text when no row is selected.
QString ClipboardInspectorUI::SelectedTag() const {
  const QList<QTreeWidgetItem*> selected = mFormatList->selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->data(0, Qt::UserRole).toString();
}

// The tag sits in column 0 under Qt::UserRole, where SelectedTag and Refresh look for it. The tree
// owns the item, and clear() deletes it.
void ClipboardInspectorUI::AddEntry(const QString& label, const QString& size, const QString& tag) {
  auto* item = new QTreeWidgetItem(mFormatList, QStringList{label, size});
  item->setData(0, Qt::UserRole, tag);
}

// Rows and signature are taken from the same object and the same probes, so the watch later
// compares against exactly what is listed.
void ClipboardInspectorUI::Refresh() {
  if (!mReady) return;
  // Must be read before clear(), which removes the selection together with the rows.
  const QString noted = SelectedTag();
  const QMimeData* mime = ClipboardNow();
  const QStringList probes = Probes();
  mFormatList->clear();
  for (const ClipboardFormats::Row& row : ClipboardFormats::Rows(mime, probes)) AddEntry(row.format, row.size, row.tag);
  mSignature = ClipboardFormats::Signature(mime, probes);
  // From here the watch measures against this listing: the pending announcement is used up and the
  // count of quiet ticks starts over.
  mAnnounced = false;
  // Kept only to compare addresses; the object may be gone by the next tick, so it must not be
  // read through this pointer.
  mMimeSeen = mime;
  mTypesSeen = mime != nullptr ? mime->formats() : QStringList();
  mQuietTicks = 0;

  const int count = mFormatList->topLevelItemCount();
  // With no row to select, ShowDetail is not called, so the previous detail has to be cleared
  // here.
  if (count == 0) {
    mDetailArea->SetText(QString());
    mDetailArea->setVisible(true);
    mPreviewCanvas->setVisible(false);
    mInfoLabel->setText(QString());
    ShowStatus(mStatusLabel,
               QStringLiteral("The clipboard is empty, or holds only formats this tool does not check for."), false);
    return;
  }
  // The last row with the noted tag wins; the first row when none has it.
  int pick = 0;
  // With the tags "text", "picture" and "raw:text/html", a noted "raw:text/html" gives pick 2.
  // Without an earlier selection the noted tag is empty, matches none of them, and pick stays 0.
  for (int i = 0; i < count; ++i) {
    if (mFormatList->topLevelItem(i)->data(0, Qt::UserRole).toString().compare(noted, Qt::CaseInsensitive) == 0)
      pick = i;
  }
  // Raises itemSelectionChanged, which fills the detail through ShowDetail; that is why Refresh
  // does not call it directly.
  mFormatList->setCurrentItem(mFormatList->topLevelItem(pick));
  ShowStatus(mStatusLabel,
             QString::number(count) + (count == 1 ? QStringLiteral(" format") : QStringLiteral(" formats")) +
                 QStringLiteral(" found."),
             false);
}

void ClipboardInspectorUI::FormatList_SelectionChanged() {
  const QString tag = SelectedTag();
  // Clearing the list also ends up here, with nothing selected. The detail then stays until
  // Refresh selects a row or empties it.
  if (mFormatList->selectedItems().isEmpty()) return;
  ShowDetail(tag);
}

// Drops the previous row's record before reading, so that a failed read cannot leave old data
// behind for saving. Failures inside the try block end as a status line.
void ClipboardInspectorUI::ShowDetail(const QString& tag) {
  const QMimeData* mime = ClipboardNow();
  mDetailArea->setVisible(true);
  mPreviewCanvas->setVisible(false);
  mSelectedData.clear();
  mSelectedPicture = QImage();
  mSelectedIsText = false;
  try {
    if (mime == nullptr) throw ClipboardError(QStringLiteral("the clipboard cannot be read."));
    if (tag == QLatin1String("text")) {
      const QString text = mime->text();
      mSelectedData = text.toUtf8();
      mSelectedIsText = true;
      mDetailArea->SetText(text);
      // The facts are counted on the UTF-8 type's own bytes when the clipboard offers it, and on
      // the decoded text otherwise.
      const QString facts = mime->hasFormat(ClipboardFormats::kUtf8Text)
                                ? QString::fromUtf8(mime->data(ClipboardFormats::kUtf8Text))
                                : text;
      mInfoLabel->setText(ClipboardFormats::TextFacts(facts));
    } else if (tag == QLatin1String("picture")) {
      mSelectedPicture = ClipboardFormats::PictureOf(mime);
      // Comes before the null check on purpose of order: a null picture also replaces the old
      // preview, so the canvas shows its bare background and not an outdated image.
      ShowPicture(mSelectedPicture);
      if (mSelectedPicture.isNull()) throw ClipboardError(QStringLiteral("the clipboard no longer holds a picture."));
      mInfoLabel->setText(QStringLiteral("Picture, ") + QString::number(mSelectedPicture.width()) +
                          QStringLiteral(" x ") + QString::number(mSelectedPicture.height()) +
                          QStringLiteral(" pixels."));
    } else if (tag.startsWith(QLatin1String("raw:"))) {
      // Cuts the four characters of the prefix: "raw:text/html" gives "text/html".
      const QString type = tag.mid(4);
      mSelectedData = ClipboardFormats::DataOf(mime, type);
      QString info = type + QStringLiteral(": ") +
                     NumberFormat::Format(static_cast<qint64>(mSelectedData.size()), QStringLiteral("#,0")) +
                     QStringLiteral(" bytes.");
      mInfoLabel->setText(info);
      // A type that sounds like an image but cannot be decoded falls through to the text or hex
      // view below. When it does decode, mSelectedData still holds the original bytes, and those
      // are what saving writes.
      if (ClipboardFormats::LooksLikeImage(type)) {
        QImage picture;
        if (picture.loadFromData(mSelectedData) && !picture.isNull()) {
          mSelectedPicture = picture;
          ShowPicture(picture);
          mInfoLabel->setText(info + QStringLiteral(" Image, ") + QString::number(picture.width()) +
                              QStringLiteral(" x ") + QString::number(picture.height()) + QStringLiteral(" pixels."));
          return;
        }
      }
      if (ClipboardFormats::LooksLikeText(type)) {
        const QString lower = type.toLower();
        // The name alone decides: "text/plain;charset=UTF-16" is decoded as little-endian UTF-16,
        // so the bytes 41 00 become "A"; a name without either spelling is decoded as UTF-8. The
        // array is the complete value, so the decoder need not carry a state over to a next piece.
        const bool utf16 = lower.contains(QLatin1String("utf16")) || lower.contains(QLatin1String("utf-16"));
        QStringDecoder decode(utf16 ? QStringConverter::Utf16LE : QStringConverter::Utf8,
                              QStringConverter::Flag::Stateless);
        mSelectedIsText = true;
        mDetailArea->SetText(decode(mSelectedData));
      } else {
        // mSelectedIsText stays false here, so saving suggests a .bin name.
        mDetailArea->SetText(ClipboardFormats::HexDump(mSelectedData));
      }
    }
  } catch (const std::exception& e) {
    mDetailArea->SetText(QString());
    ShowStatus(mStatusLabel, QStringLiteral("Could not read that format: ") + MessageOf(e), true);
  }
}

// The picture is kept in mPreview because painting happens later, each time the canvas needs it,
// and not within this call.
void ClipboardInspectorUI::ShowPicture(const QImage& picture) {
  mPreview = picture;
  mDetailArea->setVisible(false);
  mPreviewCanvas->setVisible(true);
  mPreviewCanvas->update();
}

void ClipboardInspectorUI::PreviewCanvas_Paint(QPainter& g) {
  const int w = mPreviewCanvas->width();
  const int h = mPreviewCanvas->height();
  g.fillRect(QRect(0, 0, w, h), Appearance::IsDark() ? QColor(40, 40, 42) : QColor(236, 236, 240));
  // A null picture has width and height 0, and the scale below divides by both.
  if (mPreview.isNull()) return;
  // Scaled down to fit, never enlarged, centred.
  const double scale =
      std::min({1.0, static_cast<double>(w) / mPreview.width(), static_cast<double>(h) / mPreview.height()});
  // A picture of 816 x 400 on a canvas of 408 x 610 gets the scale 0.5, the smallest of 1.0, 0.5
  // and 1.525. It is drawn 408 x 200, with its left edge at 0 and its top at 205.
  const int drawnW = static_cast<int>(mPreview.width() * scale);
  const int drawnH = static_cast<int>(mPreview.height() * scale);
  g.setRenderHint(QPainter::SmoothPixmapTransform);
  g.drawImage(QRectF((w - drawnW) / 2.0, (h - drawnH) / 2.0, drawnW, drawnH), mPreview);
}

void ClipboardInspectorUI::RefreshButton_Pressed() { Refresh(); }

// Puts the text back on the clipboard alone, which drops the other formats. Without text the
// clipboard is left as it was.
void ClipboardInspectorUI::PlainButton_Pressed() {
  const QMimeData* mime = ClipboardNow();
  if (mime == nullptr || !mime->hasText()) {
    ShowStatus(mStatusLabel, QStringLiteral("There is no text on the clipboard."), true);
    return;
  }
  QString text;
  // Text from the UTF-8 type keeps its line endings; only the decoded text has them turned into
  // LF.
  if (mime->hasFormat(ClipboardFormats::kUtf8Text)) {
    text = QString::fromUtf8(mime->data(ClipboardFormats::kUtf8Text));
  } else {
    text = mime->text();
    // The pairs have to go first: "a\r\nb" becomes "a\nb", whereas replacing single CRs first
    // would leave "a\n\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  // Setting the text replaces the clipboard's data, so `mime` must not be used after this line.
  QApplication::clipboard()->setText(text);
  // Runs before the message below, because Refresh writes a status of its own that would replace
  // it.
  Refresh();
  ShowStatus(mStatusLabel,
             QStringLiteral("The clipboard now holds only plain text (") +
                 NumberFormat::Format(static_cast<qint64>(CodePoints::Count(text)), QStringLiteral("#,0")) +
                 QStringLiteral(" characters)."),
             false);
}

// Writes what ShowDetail recorded for the selected row, not what the clipboard holds by now.
void ClipboardInspectorUI::SaveButton_Pressed() {
  if (mFormatList->selectedItems().isEmpty()) return;
  const QString tag = SelectedTag();
  // Only this row is encoded as PNG. An image under a "raw:" tag is saved byte for byte.
  const bool picture = tag == QLatin1String("picture");
  const QString suggested = picture           ? QStringLiteral("clipboard.png")
                            : mSelectedIsText ? QStringLiteral("clipboard.txt")
                                              : QStringLiteral("clipboard.bin");
  const QString path = Dialogs::ChooseSaveFile(suggested);
  if (path.isEmpty()) return;
  try {
    if (picture) {
      // A picture row whose picture could not be read has nothing to save:
      // an empty file would pass for a saved picture.
      if (mSelectedPicture.isNull())
        throw ClipboardError(QStringLiteral("no picture could be read from the clipboard."));
      const QImage image = mSelectedPicture;
      WriteFile(path, [&image](QIODevice& out, QString& error) {
        QImageWriter writer(&out, "png");
        if (writer.write(image)) return true;
        error = writer.errorString();
        return false;
      });
    } else {
      const QByteArray data = mSelectedData;
      WriteFile(path, [&data](QIODevice& out, QString& error) {
        // A short write counts as a failure, as does the -1 that write returns on an error. An
        // empty entry passes, 0 being equal to 0, and gives an empty file.
        if (out.write(data) == data.size()) return true;
        error = out.errorString();
        return false;
      });
    }
    ShowStatus(mStatusLabel, QStringLiteral("Saved ") + QFileInfo(path).fileName() + QLatin1Char('.'), false);
  } catch (const std::exception& e) {
    ShowStatus(mStatusLabel, QStringLiteral("Could not save the file: ") + MessageOf(e), true);
  }
}

// Ticking the box checks nothing at once; the first check follows one interval, 1,000 ms, later.
void ClipboardInspectorUI::WatchCheck_ValueChanged(bool checked) {
  if (checked)
    mWatchTimer->start();
  else
    mWatchTimer->stop();
}

// White space around the name is dropped, and a blank field does nothing. The name joins mExtras
// before Refresh, so the new listing already probes it.
void ClipboardInspectorUI::ExtraButton_Pressed() {
  const QString name = ExactText::Get(mExtraField).trimmed();
  if (name.isEmpty()) return;
  mExtras << name;
  // Stores the complete list, earlier names included, in the form that Opening splits again.
  Settings::SetString(kExtrasKey, mExtras.join(QLatin1Char(';')));
  Settings::Save();
  ExactText::Set(mExtraField, QString());
  Refresh();
}

void ClipboardInspectorUI::WatchTimer_Action() {
  // A hidden view leaves the marks untouched, so a change announced meanwhile is still acted on at
  // the first tick after it is shown.
  if (!isVisible()) return;
  const QMimeData* mime = ClipboardNow();
  // Cheap first: the whole text is read only once something hints at a change.
  const QStringList types = mime != nullptr ? mime->formats() : QStringList();
  const bool hinted = mAnnounced || mime != mMimeSeen || types != mTypesSeen;
  // The counter rises only on ticks without a hint. Nine of them in a row return here; the tenth
  // goes on to the signature.
  if (!hinted && ++mQuietTicks < kTicksBetweenFullChecks) return;
  mQuietTicks = 0;
  mAnnounced = false;
  // Refresh renews the signature and all the marks itself, so nothing more is to be done on this
  // path.
  if (ClipboardFormats::Signature(mime, Probes()) != mSignature) {
    Refresh();
    return;
  }
  // A change and back between two ticks: nothing to list again.
  mMimeSeen = mime;
  mTypesSeen = types;
}
