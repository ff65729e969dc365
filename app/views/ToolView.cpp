#include "app/views/ToolView.h"

#include "base/FileWriting.h"
#include "base/Utf8Text.h"
#include "base/VisibleText.h"
#include "platform/Dialogs.h"
#include "platform/EditorControl.h"
#include "platform/Guarded.h"
#include "app/widgets/Arranging.h"
#include "app/widgets/MessageLine.h"
#include "base/RegularFile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <stdexcept>

namespace {

// The local file carried by the first item of a drop, if any. Only the first
// item counts: of several files dropped at once the others are ignored.
QString FirstDroppedFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return {};
  const QList<QUrl> urls = mime->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return {};
  return urls.first().toLocalFile();
}

QString WithoutAccessKeys(QString caption) {
  caption.remove(QLatin1Char('&'));
  return caption;
}

}  // namespace

ToolView::ToolView(QWidget* parent) : QWidget(parent) {}

QString ToolView::MonospaceFontName() { return QStringLiteral("Menlo"); }

void ToolView::Open() {
  if (mOpened) return;
  mOpened = true;
  Opening();
}

void ToolView::showEvent(QShowEvent* event) {
  Open();
  QWidget::showEvent(event);
}

void ToolView::ArrangeControls() {
  // What a view computes from its current width holds for that width only;
  // the window's minimum stays what the view's design needs.
  Arranging::ForCurrentSize([this] { Arrange(); });
}

bool ToolView::CanOpenFile() {
  if (mOpenButtonState != 0) return mOpenButtonState == 1;
  mOpenButtonState = 2;
  for (const QPushButton* button : findChildren<QPushButton*>()) {
    if (WithoutAccessKeys(button->text()).startsWith(QLatin1String("Open File"), Qt::CaseInsensitive)) {
      mOpenButtonState = 1;
      break;
    }
  }
  return mOpenButtonState == 1;
}

void ToolView::FocusInput() {
  if (PrimaryInput) PrimaryInput->setFocus(Qt::OtherFocusReason);
}

void ToolView::OpenFile() {
  if (CanOpenFile()) OpenTextFile();
}

void ToolView::ReceiveText(const QString& text) {
  if (RefusedAsTooLarge(text)) return;
  TextReceived(text);
}

bool ToolView::RefusedAsTooLarge(const QString& text) {
  // Every UTF-16 unit takes at least one byte of UTF-8 and at most three.
  if (text.size() * 3 <= kFileLimit) return false;
  if (text.size() <= kFileLimit && Utf8Text::EncodedSize(text) <= kFileLimit) return false;
  FileError("That text is too large (the limit is 50 MB).");
  return true;
}

void ToolView::InputReplaced() {
  if (auto* editor = dynamic_cast<EditorControl*>(PrimaryInput.data())) editor->ResetScroll();
  FocusInput();
}

void ToolView::WatchDrops(QWidget* target) {
  target->setAcceptDrops(true);
  target->installEventFilter(this);
}

void ToolView::AcceptFileDrops(QAbstractItemView* listBox) {
  listBox->setAcceptDrops(true);
  WatchDrops(listBox->viewport());
}

void ToolView::AcceptFileDrops(QPlainTextEdit* textArea) {
  textArea->setAcceptDrops(true);
  WatchDrops(textArea->viewport());
}

void ToolView::AcceptFileDrops(QTextEdit* textArea) {
  textArea->setAcceptDrops(true);
  WatchDrops(textArea->viewport());
}

void ToolView::AcceptFileDrops(EditorControl* editor) {
  QPointer<ToolView> self(this);
  editor->SetFileDropHandler([self](const QString& path) {
    if (self) Guarded::Run([&] { self->LoadFile(path); });
  });
}

bool ToolView::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type == QEvent::DragEnter || type == QEvent::DragMove) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (!FirstDroppedFile(drag->mimeData()).isEmpty()) {
      drag->acceptProposedAction();
      return true;
    }
  } else if (type == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = FirstDroppedFile(drop->mimeData());
    if (!path.isEmpty()) {
      drop->acceptProposedAction();
      Guarded::Run([&] { LoadFile(path); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ToolView::ClearInput() {
  ClearRequested();
  InputReplaced();
}

void ToolView::LoadFile(const QString& path) {
  // Devices, pipes and sockets have no length to check and may never end.
  QFile file(path);
  if (const RegularFile::Problem problem = RegularFile::Open(file)) {
    FileError(problem.Sentence());
    return;
  }
  if (file.size() > kFileLimit) {
    FileError("That file is too large (the limit is 50 MB).");
    return;
  }
  QString text;
  try {
    // Never more than the limit plus one byte, so a file that grew since it
    // was measured cannot make us read without end.
    const QByteArray bytes = file.read(kFileLimit + 1);
    if (file.error() != QFileDevice::NoError) throw std::runtime_error(file.errorString().toStdString());
    file.close();
    if (bytes.size() > kFileLimit) {
      FileError("That file is too large (the limit is 50 MB).");
      return;
    }
    // Every character the file holds, a leading byte-order mark included:
    // the views that parse a format skip one where the format allows it.
    text = Utf8Text::Decode(std::string_view(bytes.constData(), size_t(bytes.size())));
    FileLoaded(text, path);
    InputReplaced();
  } catch (const std::exception& e) {
    FileError("Could not read the file: " + QString::fromUtf8(e.what()));
  }
}

void ToolView::LoadSample() {
  const QString sample = SampleRequested();
  if (sample.isEmpty()) return;
  TextReceived(sample);
  InputReplaced();
}

void ToolView::OpenTextFile() {
  const QString path = Dialogs::ChooseOpenFile();
  if (path.isEmpty()) return;
  LoadFile(path);
}

void ToolView::PasteInput() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime == nullptr || !mime->hasText()) return;
  const QString text = mime->text();
  if (RefusedAsTooLarge(text)) return;
  TextReceived(text);
  InputReplaced();
}

void ToolView::SaveTextFile(const QString& text, const QString& suggestedFileName) {
  const QString path = Dialogs::ChooseSaveFile(suggestedFileName);
  if (path.isEmpty()) return;
  // Written beside the target and renamed over it in one step, so a failed
  // write never destroys the file it was replacing.
  const QString failure = FileWriting::WriteWhole(path, text.toUtf8());
  if (!failure.isEmpty()) FileError("Could not save the file: " + failure);
}

void ToolView::ShowStatus(QLabel* label, const QString& text, bool isError) {
  // Labels are told apart by name; an unnamed label is its own entry.
  const QString key = label->objectName().isEmpty()
                          ? QStringLiteral("#%1").arg(reinterpret_cast<quintptr>(label), 0, 16)
                          : label->objectName();
  if (!mDefaultColors.contains(key)) {
    LabelColor original;
    original.HasPair = AppliedColorPair(label, QPalette::WindowText, &original.Pair);
    original.OwnPalette = label->testAttribute(Qt::WA_SetPalette);
    original.Palette = label->palette();
    mDefaultColors.insert(key, original);
  }
  // A status says what just happened, at any length: it never widens the view.
  MessageLine::Use(label);
  // A status may quote the input: a NUL or a bidirectional override in it
  // would cut the line short or turn it around.
  label->setText(VisibleText::Of(text));
  if (isError) {
    ApplyColorPair(label, QPalette::WindowText, ColorPair::Single(kErrorColor));
    return;
  }
  const LabelColor& original = mDefaultColors[key];
  if (original.HasPair) {
    ApplyColorPair(label, QPalette::WindowText, original.Pair);
  } else {
    ClearColorPair(label, QPalette::WindowText);
    // A default palette makes the label inherit its colours again.
    label->setPalette(original.OwnPalette ? original.Palette : QPalette());
  }
}
