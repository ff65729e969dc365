#include "tools/text/TextDiffUI.h"

#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/MessageLine.h"
#include "app/widgets/PlainEditor.h"
#include "app/widgets/PlainEditorLoad.h"
#include "base/RegularFile.h"
#include "editor/control/Editor.h"
#include "editor/model/PreparedText.h"
#include "editor/model/SelectionColors.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/LatestWork.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Anchors;
using namespace FormControls;

namespace {

// The areas have no horizontal scroll bar: their lines wrap at the area's
// width, rows made only for the lines in sight.
const PlainEditor::Options kBoxes{.horizontal = Qt::ScrollBarAlwaysOff,
                                  .vertical = Qt::ScrollBarAlwaysOn,
                                  .tabChangesFocus = true,
                                  .hideSelectionWithoutFocus = true};
const PlainEditor::Options kList{.readOnly = true,
                                 .horizontal = Qt::ScrollBarAlwaysOff,
                                 .vertical = Qt::ScrollBarAlwaysOn,
                                 .tabChangesFocus = true,
                                 .hideSelectionWithoutFocus = true};

const DerizeVizo::Color kAddedColor = DerizeVizo::RGB(46, 160, 67);
const DerizeVizo::Color kRemovedColor = DerizeVizo::RGB(220, 60, 50);

// A line's colour as drawn on the list's background: its hue, darkened on a
// light background or lightened on a dark one only as far as it takes to
// read at 4.5:1, whatever the desktop's palette makes the area. (Black or
// white reaches that on any background.)
DerizeVizo::Color ReadableOn(DerizeVizo::Color colour, DerizeVizo::Color background) {
  using DerizeVizo::SelectionColors::Contrast;
  constexpr double kLeast = DerizeVizo::SelectionColors::kTextContrast;
  const DerizeVizo::Color toward = Contrast(DerizeVizo::kBlack, background) >= Contrast(DerizeVizo::kWhite, background)
                                       ? DerizeVizo::kBlack
                                       : DerizeVizo::kWhite;
  constexpr int kSteps = 64;
  for (int step = 0; step < kSteps; ++step) {
    const DerizeVizo::Color mixed = DerizeVizo::LerpColor(colour, toward, double(step) / kSteps);
    if (Contrast(mixed, background) >= kLeast) return mixed;
  }
  return toward;
}

const QString kOriginalSample =
    QStringLiteral("Mossglint\nA toolbox for programmers\nVersion 1\nJSON, Base64\nBuilt with Qt and C++");
const QString kChangedSample =
    QStringLiteral("Mossglint\nA toolbox for developers\nVersion 2\nJSON, Base64, Hash\nBuilt with Qt and C++");

const QString kTooLarge = QStringLiteral("That file is too large (the limit is 50 MB).");
const QString kCouldNotRead = QStringLiteral("Could not read the file: ");

// A file read on the worker: its text, or why it could not be read.
struct FileRead {
  QString text;
  std::optional<QString> problem;
};

// Reads at most the limit plus one byte from an open descriptor, so that a
// file that grew since it was measured cannot make the read go on without end.
FileRead ReadDescriptor(int descriptor, qint64 limit) {
  FileRead read;
  QByteArray bytes;
  qint64 total = 0;
  QByteArray chunk(qsizetype(1) << 20, Qt::Uninitialized);
  while (total <= limit) {
    const ssize_t got = ::read(descriptor, chunk.data(), size_t(std::min<qint64>(chunk.size(), limit + 1 - total)));
    if (got < 0) {
      if (errno == EINTR) continue;
      read.problem = kCouldNotRead + QString::fromLocal8Bit(std::strerror(errno));
      return read;
    }
    if (got == 0) break;
    bytes.append(chunk.constData(), got);
    total += got;
  }
  if (total > limit) {
    read.problem = kTooLarge;
    return read;
  }
  read.text = QString::fromUtf8(bytes);
  return read;
}

}  // namespace

TextDiffUI::TextDiffUI(QWidget* parent) : InputCardView(parent) {
  setObjectName(QStringLiteral("TextDiffUI"));
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  mLayout = new AnchorLayout(this, QSize(744, 776));
  mCompareWork = new LatestWork(this);
  mProgressTimer = new QTimer(this);
  Guarded::Connect(mProgressTimer, &QTimer::timeout, this, &TextDiffUI::ShowProgress);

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
  mLeft.area = PlainEditor::Make(QStringLiteral("LeftArea"), kBoxes, this);
  mLeft.load = new PlainEditorLoad(mLeft.area);
  mLeft.read = new LatestWork(this);
  mLayout->Place(mLeft.area, QRect(12, 100, 354, 200), kLeftTop);
  // The editor runs its event handlers under its own guard.
  mLeft.area->Events.TextChanged = [this] { LeftArea_TextChanged(); };
  mChangedLabel = Label(QStringLiteral("ChangedLabel"), QStringLiteral("Changed"), LabelColors::Panel, this);
  mLayout->Place(mChangedLabel, QRect(378, 80, 300, 20), kLeftTop);
  mRight.area = PlainEditor::Make(QStringLiteral("RightArea"), kBoxes, this);
  mRight.load = new PlainEditorLoad(mRight.area);
  mRight.read = new LatestWork(this);
  mLayout->Place(mRight.area, QRect(378, 100, 354, 200), kLeftTopRight);
  mRight.area->Events.TextChanged = [this] { RightArea_TextChanged(); };
  mDiffLabel = Label(QStringLiteral("DiffLabel"), QStringLiteral("Differences"), LabelColors::Panel, this);
  mLayout->Place(mDiffLabel, QRect(12, 312, 300, 20), kLeftTop);
  mDiffArea = PlainEditor::Make(QStringLiteral("DiffArea"), kList, this);
  mLayout->Place(mDiffArea, QRect(12, 332, 720, 364), kAll);
  // Added and removed lines take their colours where the list is short
  // enough to be coloured; every other line keeps the area's own.
  mDiffArea->Events.UseTextColorForLine = [this](qint64 line, DerizeVizo::Color& colour) {
    if (line < 0 || line >= static_cast<qint64>(mColouredKinds.size())) return false;
    const LineDiff::Kind kind = mColouredKinds[static_cast<size_t>(line)];
    if (kind == LineDiff::Kind::Unchanged) return false;
    const DerizeVizo::Color background = mDiffArea->BackColor();
    if (background != mLineColours.background)
      mLineColours = {background, ReadableOn(kAddedColor, background), ReadableOn(kRemovedColor, background)};
    colour = kind == LineDiff::Kind::Added ? mLineColours.added : mLineColours.removed;
    return true;
  };
  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy Diff"), this, &TextDiffUI::CopyButton_Pressed, this);
  mLayout->Place(mCopyButton, QRect(12, 712, 100, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  mLayout->Place(mStatusLabel, QRect(124, 714, 606, 20), kLeftBottom);

  TabOrder({PasteLeftButton(), mPasteRightButton, mSwapButton, SampleButton(), ClearButton(), mIgnoreCaseCheck,
            mIgnoreSpaceCheck, mOpenLeftButton, mOpenRightButton, mLeft.area, mRight.area, mDiffArea, mCopyButton});
}

void TextDiffUI::Opening() {
  PrimaryInput = mLeft.area;
  for (DerizeVizo::Editor* area : {mLeft.area, mRight.area, mDiffArea})
    PlainEditor::SetFont(area, MonospaceFontName(), 12);
  // A file dropped on a box is read into that box; the list takes none.
  mLeft.area->SetFileDropHandler([this](const QString& path) { ReadFileInto(mLeft, path); });
  mRight.area->SetFileDropHandler([this](const QString& path) { ReadFileInto(mRight, path); });
  Compare();
}

void TextDiffUI::Arrange() {
  const int w = width();
  const int half = (w - 36) / 2;
  const int right = half + 24;
  mLayout->Move(mLeft.area, QRect(12, 100, half, 200));
  mLayout->Move(mRight.area, QRect(right, 100, w - 12 - right, 200));
  mLayout->Move(mChangedLabel, QRect(right, 80, 300, 20));
  // SummaryLabel keeps its distance to the right edge by its lock.
}

void TextDiffUI::PasteLeftButton_Pressed() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime != nullptr && mime->hasText()) SetBoxText(mLeft, mime->text());
}

void TextDiffUI::PasteRightButton_Pressed() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime != nullptr && mime->hasText()) SetBoxText(mRight, mime->text());
}

void TextDiffUI::OpenLeftButton_Pressed() { OpenInto(mLeft, QStringLiteral("Choose the original file")); }

void TextDiffUI::OpenRightButton_Pressed() { OpenInto(mRight, QStringLiteral("Choose the changed file")); }

void TextDiffUI::SwapButton_Pressed() {
  const QString left = BoxText(mLeft);
  SetBoxText(mLeft, BoxText(mRight));
  SetBoxText(mRight, left);
}

void TextDiffUI::IgnoreCaseCheck_ValueChanged() { Compare(); }

void TextDiffUI::IgnoreSpaceCheck_ValueChanged() { Compare(); }

void TextDiffUI::LeftArea_TextChanged() { BoxChanged(mLeft); }

void TextDiffUI::RightArea_TextChanged() { BoxChanged(mRight); }

void TextDiffUI::CopyButton_Pressed() { QApplication::clipboard()->setText(mDiffArea->Text()); }

// Each box's change compares; a comparison more after them would compare
// the same texts again.
void TextDiffUI::ClearRequested() {
  SetBoxText(mLeft, QString());
  SetBoxText(mRight, QString());
}

QString TextDiffUI::SampleRequested() {
  SetBoxText(mRight, kChangedSample);
  return kOriginalSample;
}

void TextDiffUI::TextReceived(const QString& text) { SetBoxText(mLeft, text); }

void TextDiffUI::SetBoxText(Box& box, const QString& text) {
  // A newer text wins over a file still being read into the box.
  box.read->Cancel();
  box.text = text;
  box.known = true;
  if (text.size() >= BackgroundFrom) {
    // The editor takes a big text from a worker, sharing its characters
    // with the string; meanwhile it shows the old text, read-only.
    box.load->Start(text, [&box](DerizeVizo::PreparedText& ready) {
      box.setting = true;
      box.area->SetText(std::move(ready));
      box.setting = false;
    });
  } else {
    box.load->Cancel();
    box.setting = true;
    box.area->SetText(text);
    box.setting = false;
  }
  box.area->ResetScroll();
  Compare();
}

const QString& TextDiffUI::BoxText(Box& box) {
  if (!box.known) {
    box.text = box.area->Text();
    box.known = true;
  }
  return box.text;
}

void TextDiffUI::BoxChanged(Box& box) {
  if (box.setting) return;
  // Typed, pasted or dropped text: the box now holds what the user made,
  // and a file still being read for it comes too late.
  box.read->Cancel();
  box.known = false;
  Compare();
}

void TextDiffUI::Compare() {
  mLoadMessage.reset();
  if (BoxText(mLeft).size() + BoxText(mRight).size() < BackgroundFrom) {
    // Whatever still runs was for older texts or options.
    mCompareWork->Cancel();
    const LineDiff::Result result =
        LineDiff::Compare(mLeft.text, mRight.text,
                          {.ignoreCase = mIgnoreCaseCheck->isChecked(), .ignoreSpace = mIgnoreSpaceCheck->isChecked()});
    ShowResult(result, nullptr);
    return;
  }
  // Big texts compare on the worker. What the older texts gave is no
  // longer true: it goes at once. When both boxes change in one action
  // (Swap, Sample), the comparison of the first change stops where it is.
  ShowComparing();
  StartComparison();
}

void TextDiffUI::StartComparison() {
  const QString left = BoxText(mLeft);
  const QString right = BoxText(mRight);
  struct Compared {
    LineDiff::Result result;
    std::optional<DerizeVizo::PreparedText> ready;
  };
  const LineDiff::Options options{.ignoreCase = mIgnoreCaseCheck->isChecked(),
                                  .ignoreSpace = mIgnoreSpaceCheck->isChecked()};
  const std::optional<qint64> tabWidth = mDiffArea->PreparationTabWidth();
  // A comparison that a newer change has superseded stops where it is.
  auto progress = std::make_shared<LineDiff::Progress>();
  progress->stop = [] { return LatestWork::Superseded(); };
  mProgress = progress;
  mCompareWork->Run(
      [left, right, options, tabWidth, progress] {
        Compared compared{LineDiff::Compare(left, right, options, progress.get()), std::nullopt};
        // The list moves into the preparation, which lets go of the string
        // once its characters are stored.
        if (tabWidth && compared.result.outcome != LineDiff::Outcome::Stopped)
          compared.ready.emplace(std::move(compared.result.text), *tabWidth);
        return compared;
      },
      [this](Compared& compared) {
        ShowResult(compared.result, compared.ready ? &*compared.ready : nullptr);
        // The load message replaces whatever the comparison said, a refusal too.
        if (mLoadMessage) SetStatus(*mLoadMessage, false);
        mLoadMessage.reset();
      });
}

void TextDiffUI::ShowComparing() {
  mColouredKinds.clear();
  if (mDiffArea->TextLength() > 0) {
    mDiffArea->SetText(QString());
    mDiffArea->ResetScroll();
  }
  mSummaryLabel->clear();
  SetStatus(QStringLiteral("Comparing\u2026"), false);
  mProgress.reset();
  mProgressTimer->start(ProgressEveryMs);
}

void TextDiffUI::ShowProgress() {
  if (!mProgress || !mCompareWork->Busy()) return;
  const int permille = mProgress->permille.load(std::memory_order_relaxed);
  SetStatus(QStringLiteral("Comparing\u2026 %1%").arg(permille / 10), false);
}

void TextDiffUI::ShowResult(const LineDiff::Result& result, DerizeVizo::PreparedText* ready) {
  mProgressTimer->stop();
  mProgress.reset();
  if (result.kinds.size() <= static_cast<size_t>(LineDiff::kMaxColouredLines))
    mColouredKinds = result.kinds;
  else
    mColouredKinds.clear();
  // An empty list stands at its top: every way of emptying it (a
  // comparison on the worker starting, an empty result) put it there. Going
  // back to the top once more would measure the new list's longest line
  // again and lay out its last line, seconds of work for a line of
  // megabytes, with the window held.
  const bool atTop = mDiffArea->TextLength() == 0;
  mDiffArea->SetText(ready, result.text);
  if (!atTop) mDiffArea->ResetScroll();
  mDiffArea->Redraw(true);
  mSummaryLabel->setText(result.Summary());
  SetStatus(result.Status(), result.StatusIsError());
}

void TextDiffUI::OpenInto(Box& box, const QString& prompt) {
  const QString path = Dialogs::ChooseOpenFile(prompt);
  if (path.isEmpty()) return;
  ReadFileInto(box, path);
}

void TextDiffUI::ReadFileInto(Box& box, const QString& path) {
  const QString name = QFileInfo(path).fileName();
  // Devices, pipes and sockets have no length to check and may never end.
  RegularFile::Problem problem;
  const int descriptor = RegularFile::OpenDescriptor(path, problem);
  if (descriptor < 0) {
    SetStatus(problem.Sentence(), true);
    return;
  }
  // Closed however the read ends, also when a newer one drops it unread.
  const auto file = std::shared_ptr<int>(new int(descriptor), [](int* fd) {
    ::close(*fd);
    delete fd;
  });
  struct stat status {};
  const qint64 size = ::fstat(*file, &status) == 0 ? qint64(status.st_size) : 0;
  if (size > kFileLimit) {
    SetStatus(kTooLarge, true);
    return;
  }
  if (size < BackgroundFrom) {
    const FileRead read = ReadDescriptor(*file, kFileLimit);
    if (read.problem) {
      SetStatus(*read.problem, true);
      return;
    }
    Loaded(box, read.text, name);
    return;
  }
  // A big file is read and decoded on the worker; the box keeps its text
  // until then, and a newer text for the box supersedes the read.
  SetStatus(QStringLiteral("Reading ") + name + QStringLiteral("\u2026"), false);
  box.read->Run([file] { return ReadDescriptor(*file, kFileLimit); },
                [this, &box, name](FileRead& read) {
                  if (read.problem) {
                    SetStatus(*read.problem, true);
                    return;
                  }
                  Loaded(box, read.text, name);
                });
}

void TextDiffUI::Loaded(Box& box, const QString& text, const QString& name) {
  SetBoxText(box, text);
  // The load message replaces what the comparison said, a refusal of texts
  // too long to compare included: the list and summary show what it gave.
  const QString message = QStringLiteral("Loaded ") + name + QStringLiteral(" into the ") +
                          (&box == &mLeft ? QStringLiteral("original") : QStringLiteral("changed")) +
                          QStringLiteral(" box.");
  // A comparison still on its way says how far it has got meanwhile, and
  // the message comes when it shows.
  if (mCompareWork->Busy())
    mLoadMessage = message;
  else
    SetStatus(message, false);
}

void TextDiffUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }
