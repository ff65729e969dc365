#include "tools/text/TextDiffUI.h"

#include "platform/Dialogs.h"
#include "app/widgets/MessageLine.h"
#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "base/RegularFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QUrl>

using namespace Anchors;
using namespace FormControls;

namespace {

const AreaOptions kAreas{.colors = TextColors::Paper,
                         .horizontal = Qt::ScrollBarAlwaysOff,
                         .vertical = Qt::ScrollBarAlwaysOn,
                         .tabChangesFocus = true,
                         .hideSelectionWithoutFocus = true};

// What each box takes: beyond it, the text area would hold the window for
// seconds laying the text out (and the comparison refuses far less).
constexpr qsizetype kBoxCharacters = 4'000'000;
constexpr qsizetype kBoxLineCharacters = 250'000;

const QColor kAddedColor(46, 160, 67);
const QColor kRemovedColor(220, 60, 50);

const QString kOriginalSample = QStringLiteral(
    "Mossglint\nA toolbox for programmers\nVersion 1\nJSON, Base64\nBuilt with Qt and C++");
const QString kChangedSample = QStringLiteral(
    "Mossglint\nA toolbox for developers\nVersion 2\nJSON, Base64, Hash\nBuilt with Qt and C++");

// The local file of the first dropped item, if it carries one; of several
// files dropped at once only the first is read.
QString DroppedFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return {};
  const QList<QUrl> urls = mime->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return {};
  return urls.first().toLocalFile();
}

}  // namespace

TextDiffUI::TextDiffUI(QWidget* parent) : InputCardView(parent) {
  setObjectName(QStringLiteral("TextDiffUI"));
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  mLayout = new AnchorLayout(this, QSize(744, 776));

  // Paste Original, Paste Changed, Swap, Sample and Clear in a row.
  mPasteRightButton = Button(QStringLiteral("PasteRightButton"), QStringLiteral("Paste Changed"), this,
                             &TextDiffUI::PasteRightButton_Pressed);
  mSwapButton = Button(QStringLiteral("SwapButton"), QStringLiteral("Swap"), this, &TextDiffUI::SwapButton_Pressed);
  AnchorLayout* card = PlaceInputCard(mLayout, 72,
                                      {.clipboardName = QStringLiteral("PasteLeftButton"),
                                       .clipboardCaption = QStringLiteral("Paste Original"),
                                       .clipboardWidth = 120,
                                       .afterClipboard = {{mPasteRightButton, 120}, {mSwapButton, 70}}});
  // The second row, in the card's coordinates: the view's less (4, 4).
  const auto onCard = [card](QWidget* control, QRect viewRect) { card->Place(control, viewRect.translated(-4, -4)); };
  mOpenLeftButton = Button(QStringLiteral("OpenLeftButton"), QStringLiteral("Open Original…"), this,
                           &TextDiffUI::OpenLeftButton_Pressed);
  onCard(mOpenLeftButton, QRect(12, 46, 132, 20));
  mOpenRightButton = Button(QStringLiteral("OpenRightButton"), QStringLiteral("Open Changed…"), this,
                            &TextDiffUI::OpenRightButton_Pressed);
  onCard(mOpenRightButton, QRect(152, 46, 132, 20));

  mIgnoreCaseCheck = Check(QStringLiteral("IgnoreCaseCheck"), QStringLiteral("Ignore case"), false);
  onCard(mIgnoreCaseCheck, QRect(296, 47, 110, 20));
  Guarded::Connect(mIgnoreCaseCheck, &QCheckBox::toggled, this, &TextDiffUI::IgnoreCaseCheck_ValueChanged);
  mIgnoreSpaceCheck = Check(QStringLiteral("IgnoreSpaceCheck"), QStringLiteral("Ignore whitespace"), false);
  onCard(mIgnoreSpaceCheck, QRect(412, 47, 150, 20));
  Guarded::Connect(mIgnoreSpaceCheck, &QCheckBox::toggled, this, &TextDiffUI::IgnoreSpaceCheck_ValueChanged);

  mSummaryLabel = Label(QStringLiteral("SummaryLabel"), QString(), LabelColors::Panel, this);
  MessageLine::Use(mSummaryLabel);
  mSummaryLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  mLayout->Place(mSummaryLabel, QRect(400, 312, 332, 20), kTopRight);
  mOriginalLabel = Label(QStringLiteral("OriginalLabel"), QStringLiteral("Original"), LabelColors::Panel, this);
  mLayout->Place(mOriginalLabel, QRect(12, 80, 300, 20), kLeftTop);
  mLeftArea = TextArea(QStringLiteral("LeftArea"), false, kAreas, this);
  mLayout->Place(mLeftArea, QRect(12, 100, 354, 200), kLeftTop);
  Guarded::Connect(mLeftArea, &QPlainTextEdit::textChanged, this, &TextDiffUI::LeftArea_TextChanged);
  mChangedLabel = Label(QStringLiteral("ChangedLabel"), QStringLiteral("Changed"), LabelColors::Panel, this);
  mLayout->Place(mChangedLabel, QRect(378, 80, 300, 20), kLeftTop);
  mRightArea = TextArea(QStringLiteral("RightArea"), false, kAreas, this);
  mLayout->Place(mRightArea, QRect(378, 100, 354, 200), kLeftTop);
  Guarded::Connect(mRightArea, &QPlainTextEdit::textChanged, this, &TextDiffUI::RightArea_TextChanged);
  mDiffLabel = Label(QStringLiteral("DiffLabel"), QStringLiteral("Differences"), LabelColors::Panel, this);
  mLayout->Place(mDiffLabel, QRect(12, 312, 300, 20), kLeftTop);
  mDiffArea = TextArea(QStringLiteral("DiffArea"), true, kAreas, this);
  mDiffArea->setAcceptDrops(false);
  mLayout->Place(mDiffArea, QRect(12, 332, 720, 364), kAll);
  mCopyButton = Button(QStringLiteral("CopyButton"), QStringLiteral("Copy Diff"), this,
                       &TextDiffUI::CopyButton_Pressed, this);
  mLayout->Place(mCopyButton, QRect(12, 712, 100, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  mLayout->Place(mStatusLabel, QRect(124, 714, 606, 20), kLeftBottom);

  TabOrder({PasteLeftButton(), mPasteRightButton, mSwapButton, SampleButton(), ClearButton(), mIgnoreCaseCheck,
            mIgnoreSpaceCheck, mOpenLeftButton, mOpenRightButton, mLeftArea, mRightArea, mDiffArea, mCopyButton});
}

void TextDiffUI::Opening() {
  PrimaryInput = mLeftArea;
  for (QPlainTextEdit* area : {mLeftArea, mRightArea, mDiffArea}) area->setFont(Fonts::Named(MonospaceFontName(), 12));
  for (QPlainTextEdit* area : {mLeftArea, mRightArea}) {
    ExactText::SetLimit(area,
                        {kBoxCharacters, kBoxLineCharacters, [this](const QString& why) { SetStatus(why, true); }});
    // The exact-text helper watches the area first, so this filter, installed
    // after it, sees a dropped file before the helper's text drop does.
    ExactText::Get(area);
    area->setAcceptDrops(true);
    area->viewport()->installEventFilter(this);
  }
  Compare();
}

void TextDiffUI::Arrange() {
  const int w = width();
  const int half = (w - 36) / 2;
  const int right = half + 24;
  mLayout->Move(mLeftArea, QRect(12, 100, half, 200));
  mLayout->Move(mRightArea, QRect(right, 100, w - 12 - right, 200));
  mLayout->Move(mChangedLabel, QRect(right, 80, 300, 20));
  // SummaryLabel keeps its distance to the right edge by its lock.
}

bool TextDiffUI::eventFilter(QObject* watched, QEvent* event) {
  QPlainTextEdit* area = nullptr;
  if (watched == mLeftArea->viewport()) area = mLeftArea;
  if (watched == mRightArea->viewport()) area = mRightArea;
  if (area == nullptr) return ToolView::eventFilter(watched, event);
  const auto type = event->type();
  if (type == QEvent::DragEnter || type == QEvent::DragMove) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (!DroppedFile(drag->mimeData()).isEmpty()) {
      drag->acceptProposedAction();
      return true;
    }
  } else if (type == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = DroppedFile(drop->mimeData());
    if (!path.isEmpty()) {
      drop->acceptProposedAction();
      Guarded::Run([&] { ReadFileInto(area, path); });
      return true;
    }
  }
  return ToolView::eventFilter(watched, event);
}

void TextDiffUI::PasteLeftButton_Pressed() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime != nullptr && mime->hasText()) ExactText::Set(mLeftArea, mime->text());
}

void TextDiffUI::PasteRightButton_Pressed() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime != nullptr && mime->hasText()) ExactText::Set(mRightArea, mime->text());
}

void TextDiffUI::OpenLeftButton_Pressed() { OpenInto(mLeftArea, QStringLiteral("Choose the original file")); }

void TextDiffUI::OpenRightButton_Pressed() { OpenInto(mRightArea, QStringLiteral("Choose the changed file")); }

void TextDiffUI::SwapButton_Pressed() {
  const QString left = ExactText::Get(mLeftArea);
  ExactText::Set(mLeftArea, ExactText::Get(mRightArea));
  ExactText::Set(mRightArea, left);
}

void TextDiffUI::IgnoreCaseCheck_ValueChanged() { Compare(); }

void TextDiffUI::IgnoreSpaceCheck_ValueChanged() { Compare(); }

void TextDiffUI::LeftArea_TextChanged() { Compare(); }

void TextDiffUI::RightArea_TextChanged() { Compare(); }

void TextDiffUI::CopyButton_Pressed() { QApplication::clipboard()->setText(ExactText::Get(mDiffArea)); }

void TextDiffUI::ClearRequested() {
  ExactText::Set(mLeftArea, QString());
  ExactText::Set(mRightArea, QString());
  Compare();
}

QString TextDiffUI::SampleRequested() {
  ExactText::Set(mRightArea, kChangedSample);
  return kOriginalSample;
}

void TextDiffUI::TextReceived(const QString& text) {
  if (ExactText::Refuses(mLeftArea, text)) return;
  ExactText::Set(mLeftArea, text);
  Compare();
}

void TextDiffUI::Compare() {
  const LineDiff::Result result =
      LineDiff::Compare(ExactText::Get(mLeftArea), ExactText::Get(mRightArea),
                        {.ignoreCase = mIgnoreCaseCheck->isChecked(), .ignoreSpace = mIgnoreSpaceCheck->isChecked()});
  mLastOutcome = result.outcome;
  ExactText::Set(mDiffArea, result.Text());
  // Colours go on as extra selections, in one batch: the text itself, its
  // undo history and its change signal stay untouched. Lines hold no CR or
  // LF, so every character is one document position. A run of lines of one
  // kind is one range (the line ends between them take the colour too, which
  // shows nothing), so thousands of changed lines need a handful of ranges.
  QList<QTextEdit::ExtraSelection> colours;
  if (result.lines.size() <= LineDiff::kMaxColouredLines) {
    QTextCharFormat added, removed;
    added.setForeground(kAddedColor);
    removed.setForeground(kRemovedColor);
    qsizetype position = 0;
    qsizetype k = 0;
    while (k < result.lines.size()) {
      const LineDiff::Kind kind = result.kinds[static_cast<size_t>(k)];
      const qsizetype start = position;
      qsizetype end = position;
      for (; k < result.lines.size() && result.kinds[static_cast<size_t>(k)] == kind; ++k) {
        end = position + result.lines[k].size();
        position = end + 1;
      }
      if (kind == LineDiff::Kind::Unchanged) continue;
      QTextCursor cursor(mDiffArea->document());
      cursor.setPosition(static_cast<int>(start));
      cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
      colours.append({cursor, kind == LineDiff::Kind::Added ? added : removed});
    }
  }
  // Each range would ask for its own repaint; one repaint of the whole area
  // afterwards is far cheaper.
  mDiffArea->setUpdatesEnabled(false);
  mDiffArea->setExtraSelections(colours);
  mDiffArea->setUpdatesEnabled(true);
  mSummaryLabel->setText(result.Summary());
  SetStatus(result.Status(), result.StatusIsError());
}

void TextDiffUI::OpenInto(QPlainTextEdit* area, const QString& prompt) {
  const QString path = Dialogs::ChooseOpenFile(prompt);
  if (path.isEmpty()) return;
  ReadFileInto(area, path);
}

void TextDiffUI::ReadFileInto(QPlainTextEdit* area, const QString& path) {
  const QFileInfo info(path);
  // Devices, pipes and sockets have no length to check and may never end.
  QFile file(path);
  if (const RegularFile::Problem problem = RegularFile::Open(file)) {
    SetStatus(problem.Sentence(), true);
    return;
  }
  const QString tooLarge = QStringLiteral("That file is too large (the limit is 50 MB).");
  if (file.size() > kFileLimit) {
    SetStatus(tooLarge, true);
    return;
  }
  // Never more than the limit plus one byte: a file that grew since it was
  // measured cannot make the read go on without end.
  const QByteArray bytes = file.read(kFileLimit + 1);
  if (file.error() != QFileDevice::NoError) {
    SetStatus(QStringLiteral("Could not read the file: ") + file.errorString(), true);
    return;
  }
  file.close();
  if (bytes.size() > kFileLimit) {
    SetStatus(tooLarge, true);
    return;
  }
  const QString text = QString::fromUtf8(bytes);
  if (ExactText::Refuses(area, text)) return;
  ExactText::Set(area, text);
  // Texts too long to compare: the refusal the comparison just showed is
  // what the user needs to see, not that the file loaded.
  if (mLastOutcome == LineDiff::Outcome::TooLong) return;
  SetStatus(QStringLiteral("Loaded ") + info.fileName() + QStringLiteral(" into the ") +
                (area == mLeftArea ? QStringLiteral("original") : QStringLiteral("changed")) +
                QStringLiteral(" box."),
            false);
}

void TextDiffUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }
