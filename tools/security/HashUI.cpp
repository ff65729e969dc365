/*
 * Lays out the form and decides where the shown digests come from. Typed text is hashed at once on
 * the calling thread; a chosen file goes to mJob and comes back through JobFinished, which keeps
 * its bytes, digests and key. Changes of key, letter case or text end in Compute, which reads
 * mRunning, mFileData and mHeldKey to choose between waiting, rewriting held digests, re-keying
 * and hashing the text. BackToText clears the file state and has to run before Compute when the
 * text is to count.
 */
#include "tools/security/HashUI.h"

#include "platform/Dialogs.h"
#include "app/widgets/PlainEditor.h"
#include "editor/control/Editor.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "base/NumberFormat.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "base/RegularFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormControls;
using namespace Anchors;

namespace {

// A digest wider than its field is shown from its first character, where
// a read-off or a comparison begins (setText alone leaves it scrolled to
// its end).
void ShowDigest(QLineEdit* field, const QString& hex) {
  field->setText(hex);
  field->setCursorPosition(0);
}

struct Row {
  const char* label;
  const char* caption;
  const char* field;
  const char* copy;
};

// The order must be that of Digests::kAll, because digest k is written to the field of row k; the
// header's accessors rely on the same indexes.
const Row kRows[] = {
    {"Md5Label", "MD5", "Md5Field", "CopyMd5Button"},
    {"Sha1Label", "SHA-1", "Sha1Field", "CopySha1Button"},
    {"Sha256Label", "SHA-256", "Sha256Field", "CopySha256Button"},
    {"Sha512Label", "SHA-512", "Sha512Field", "CopySha512Button"},
    {"Sha3256Label", "SHA3-256", "Sha3256Field", "CopySha3256Button"},
    {"Sha3512Label", "SHA3-512", "Sha3512Field", "CopySha3512Button"},
};

QString Count(qint64 value) { return NumberFormat::Format(value, QStringLiteral("#,0")); }

}  // namespace

HashUI::HashUI(QWidget* parent) : InputCardView(parent) {
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  PlaceInputCard(layout, 72, false);
  mHashFileButton = Button(QStringLiteral("HashFileButton"), QStringLiteral("Hash File\u2026"), this,
                           &HashUI::HashFileButton_Pressed, this);
  layout->Place(mHashFileButton, QRect(276, 12, 110, 20), kLeftTop);
  mHmacLabel = Label(QStringLiteral("HmacLabel"), QStringLiteral("HMAC key"), LabelColors::Panel, this);
  layout->Place(mHmacLabel, QRect(12, 48, 70, 20), kLeftTop);
  mHmacField = Field(QStringLiteral("HmacField"), QString(), this);
  layout->Place(mHmacField, QRect(88, 46, 330, 22), kLeftTop);
  mUpperCheck = Check(QStringLiteral("UpperCheck"), QStringLiteral("Uppercase hex"), false, this);
  layout->Place(mUpperCheck, QRect(430, 47, 150, 20), kLeftTop);

  mInputLabel = Label(QStringLiteral("InputLabel"), QStringLiteral("Input"), LabelColors::Panel, this);
  layout->Place(mInputLabel, QRect(12, 80, 300, 20), kLeftTop);
  mInputArea = PlainEditor::Make(
      QStringLiteral("InputArea"),
      {.horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAsNeeded, .tabChangesFocus = true}, this);
  layout->Place(mInputArea, QRect(12, 100, 720, 130), kLeftTopRight);

  mCard2 = Card(QStringLiteral("Card2"), this);
  layout->Place(mCard2, QRect(4, 244, 736, 226), kLeftTopRight);
  for (int k = 0; k < 6; ++k) {
    const Row& row = kRows[k];
    // Rows are 36 apart: the first starts at 256, the sixth at 436 and ends at 458, inside Card2,
    // which reaches down to 470.
    const int top = 256 + 36 * k;
    mLabels[k] = Label(QLatin1String(row.label), QLatin1String(row.caption), LabelColors::Panel, this);
    layout->Place(mLabels[k], QRect(12, top + 1, 80, 20), kLeftTop);
    mFields[k] = Field(QLatin1String(row.field), QString(), this);
    mFields[k]->setReadOnly(true);
    layout->Place(mFields[k], QRect(96, top, 540, 22), kLeftTopRight);
    // k is captured by value, as the button outlives the loop.
    mCopyButtons[k] = Button(
        QLatin1String(row.copy), QStringLiteral("Copy"), this, [this, k] { CopyButton_Pressed(k); }, this);
    layout->Place(mCopyButtons[k], QRect(652, top + 1, 80, 20), kTopRight);
  }
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  layout->Place(mStatusLabel, QRect(12, 482, 720, 20), kLeftTop);

  Guarded::Connect(mHmacField, &QLineEdit::textChanged, this, &HashUI::HmacField_TextChanged);
  Guarded::Connect(mUpperCheck, &QCheckBox::toggled, this, &HashUI::UpperCheck_ValueChanged);
  // The editor runs its event handlers under its own guard.
  mInputArea->Events.TextChanged = [this] {
    if (!mSettingInput) InputArea_TextChanged();
  };
  Guarded::Connect(&mJob, &DigestJob::Finished, this, &HashUI::JobFinished);

  TabOrder({ClipboardButton, SampleButton, ClearButton, mHashFileButton, mHmacField, mUpperCheck, mInputArea,
            mFields[0], mCopyButtons[0], mFields[1], mCopyButtons[1], mFields[2], mCopyButtons[2], mFields[3],
            mCopyButtons[3], mFields[4], mCopyButtons[4], mFields[5], mCopyButtons[5]});
}

bool HashUI::Hashing() const { return mRunning != Job::None; }

void HashUI::Opening() {
  PrimaryInput = mInputArea;
  const QFont mono = Fonts::Named(MonospaceFontName(), 13);
  PlainEditor::SetFont(mInputArea, MonospaceFontName(), 13);
  mHmacField->setFont(mono);
  for (QLineEdit* field : mFields) field->setFont(mono);
  Compute();
}

void HashUI::HashFileButton_Pressed() {
  const QString path = Dialogs::ChooseOpenFile();
  if (path.isEmpty()) return;
  const QFileInfo info(path);
  // A device or a pipe would be read without end, or block the reader.
  if (const RegularFile::Problem problem = RegularFile::Check(path)) {
    SetStatus(problem.Sentence(), true);
    return;
  }
  // Refuses on the reported size before a job starts; DigestJob checks the limit again, as the
  // file can grow while it is read.
  if (info.size() > kHashFileLimit) {
    SetStatus(QStringLiteral("That file is too large (the limit is 200 MB)."), true);
    return;
  }
  // The key at the start goes with the file; a key typed while it is read
  // re-keys the bytes once they are in.
  const QString key = mHmacField->text();
  // Supersedes a job still running. The result comes through the event loop, so even for a tiny
  // file JobFinished runs after the members below are set.
  mJob.HashFile(path, key.toUtf8(), !key.isEmpty());
  mRunning = Job::ReadFile;
  mRunningKey = key;
  mFileName = info.fileName();
  mReportedSize = info.size();
  ShowFileStatus(mReportedSize);
}

void HashUI::ShowFileStatus(qint64 bytes) {
  SetStatus(QStringLiteral("Hashing the file ") + mFileName + QStringLiteral(" (") + Count(bytes) +
                QStringLiteral(" bytes). Edit the input text to go back to text."),
            false);
}

void HashUI::HmacField_TextChanged() { Compute(); }

// While a file is read this has no visible effect yet: ShowHeldDigests reads the box when the
// digests arrive.
void HashUI::UpperCheck_ValueChanged() { Compute(); }

void HashUI::InputArea_TextChanged() {
  // Comes first, because Compute would otherwise still see the file and return before reaching the
  // text.
  BackToText();
  Compute();
}

void HashUI::CopyButton_Pressed(int row) { QApplication::clipboard()->setText(mFields[row]->text()); }

void HashUI::ClearRequested() { SetInput(QString()); }

QString HashUI::SampleRequested() { return QStringLiteral("Hello, Mossglint!"); }

void HashUI::TextReceived(const QString& text) { SetInput(text); }

void HashUI::SetInput(const QString& text) {
  BackToText();
  mSettingInput = true;
  mInputArea->SetText(text);
  mSettingInput = false;
  Compute();
}

void HashUI::BackToText() {
  mFileData.reset();
  // After Cancel no Finished arrives for the job, so mRunning must be reset here. mHeldDigests may
  // stay: Compute looks at them only while mFileData is set.
  if (mRunning != Job::None) mJob.Cancel();
  mRunning = Job::None;
}

void HashUI::Compute() {
  const QString key = mHmacField->text();
  // Comes before the mFileData test, as an earlier file's bytes may still be held while the next
  // one is read.
  if (mRunning == Job::ReadFile) return;  // JobFinished shows the file's digests
  if (mFileData.has_value()) {
    // With digests held for no key, typing "a" starts a re-key; typing "ab" before it ends
    // supersedes it, because mRunningKey is still "a". Toggling the letter case meanwhile starts
    // nothing, since mRunningKey already equals the field.
    if (key == mHeldKey) {
      ShowHeldDigests();
    } else if (mRunning != Job::Rekey || mRunningKey != key) {
      mJob.HashBytes(*mFileData, key.toUtf8(), !key.isEmpty());
      mRunning = Job::Rekey;
      mRunningKey = key;
    }
    return;
  }
  // The editor keeps the text exactly: pasted CR LF and U+00A0 are hashed
  // as they came.
  const QByteArray data = mInputArea->Text().toUtf8();
  SetStatus(
      Count(data.size()) + QStringLiteral(" bytes of text") + (key.isEmpty() ? QString() : QStringLiteral(" (HMAC)")),
      false);
  for (size_t k = 0; k < Digests::kAll.size(); ++k) ShowDigest(mFields[k], DigestOf(data, Digests::kAll[k], key));
}

// An empty key means a plain digest here, not an HMAC with a key of length 0, the same rule as for
// the `keyed` argument given to mJob.
QString HashUI::DigestOf(const QByteArray& data, Digests::Algorithm algorithm, const QString& key) const {
  const QByteArray bytes =
      key.isEmpty() ? Digests::Digest(algorithm, data) : Digests::Hmac(algorithm, key.toUtf8(), data);
  return Digests::Hex(bytes, mUpperCheck->isChecked());
}

void HashUI::ShowHeldDigests() {
  for (size_t k = 0; k < mHeldDigests.size(); ++k) {
    ShowDigest(mFields[k], Digests::Hex(mHeldDigests[k], mUpperCheck->isChecked()));
  }
}

void HashUI::JobFinished(const DigestJob::Result& result) {
  const Job finished = mRunning;
  // Reset before Compute runs at the end: with ReadFile still set it would return at once and miss
  // a key typed during the read.
  mRunning = Job::None;
  if (!result.ok) {
    // Mode, held bytes and shown digests stay as they were.
    SetStatus(QStringLiteral("Could not read the file: ") + result.error, true);
    return;
  }
  // A re-key worked on the bytes already held, so only a file read replaces them.
  if (finished == Job::ReadFile) {
    mFileData = result.data;
    // A file may hold other than its size says: files of /proc report 0
    // bytes. The status counts what was read.
    if (result.data.size() != mReportedSize) ShowFileStatus(result.data.size());
  }
  mHeldDigests = result.digests;
  // The key the job used, not the field's present text: the closing Compute compares the two and
  // starts a re-key if they differ.
  mHeldKey = QString::fromUtf8(result.key);
  ShowHeldDigests();
  // The key may have changed while the job ran.
  Compute();
}

void HashUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }
