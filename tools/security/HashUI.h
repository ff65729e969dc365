#pragma once

#include "app/views/InputCardView.h"
#include "tools/security/DigestJob.h"
#include "tools/security/Digests.h"

#include <QByteArray>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RoundedCard;

namespace DerizeVizo {
class Editor;
}

// Hash Generator: six digests (or, with a key, six HMACs) of the input text,
// recomputed on every change, or of a file chosen with "Hash File…". The
// input is a plain editor, which lays out only what is in sight, so a pasted
// 1 MB line (a minified JSON, a base64 blob) shows at once.
//
// A file (up to 200 MB) is read and hashed by a DigestJob on worker threads,
// so the window stays responsive; its bytes are then held, so a new key
// re-keys them (again on the workers) and a change of letter case only
// rewrites the held digests. Editing the input goes back to text: the
// running job is cancelled and its late result is dropped.
class HashUI : public InputCardView {
  Q_OBJECT

 public:
  static constexpr qint64 kHashFileLimit = DigestJob::kFileLimit;

  explicit HashUI(QWidget* parent = nullptr);

  QPushButton* HashFileButton() const { return mHashFileButton; }
  QLabel* HmacLabel() const { return mHmacLabel; }
  QLineEdit* HmacField() const { return mHmacField; }
  QCheckBox* UpperCheck() const { return mUpperCheck; }
  QLabel* InputLabel() const { return mInputLabel; }
  DerizeVizo::Editor* InputArea() const { return mInputArea; }
  RoundedCard* Card2() const { return mCard2; }
  QLabel* Md5Label() const { return mLabels[0]; }
  QLineEdit* Md5Field() const { return mFields[0]; }
  QPushButton* CopyMd5Button() const { return mCopyButtons[0]; }
  QLabel* Sha1Label() const { return mLabels[1]; }
  QLineEdit* Sha1Field() const { return mFields[1]; }
  QPushButton* CopySha1Button() const { return mCopyButtons[1]; }
  QLabel* Sha256Label() const { return mLabels[2]; }
  QLineEdit* Sha256Field() const { return mFields[2]; }
  QPushButton* CopySha256Button() const { return mCopyButtons[2]; }
  QLabel* Sha512Label() const { return mLabels[3]; }
  QLineEdit* Sha512Field() const { return mFields[3]; }
  QPushButton* CopySha512Button() const { return mCopyButtons[3]; }
  QLabel* Sha3256Label() const { return mLabels[4]; }
  QLineEdit* Sha3256Field() const { return mFields[4]; }
  QPushButton* CopySha3256Button() const { return mCopyButtons[4]; }
  QLabel* Sha3512Label() const { return mLabels[5]; }
  QLineEdit* Sha3512Field() const { return mFields[5]; }
  QPushButton* CopySha3512Button() const { return mCopyButtons[5]; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  // True while a file is read or held bytes are re-keyed.
  bool Hashing() const;

  void HashFileButton_Pressed();
  void HmacField_TextChanged();
  void UpperCheck_ValueChanged();
  void InputArea_TextChanged();
  // `row` 0 to 5, in the order of the rows.
  void CopyButton_Pressed(int row);

 protected:
  void Opening() override;
  void ClearRequested() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  enum class Job { None, ReadFile, Rekey };

  void Compute();
  QString DigestOf(const QByteArray& data, Digests::Algorithm algorithm, const QString& key) const;
  void SetStatus(const QString& text, bool isError);
  // "Hashing the file NAME (N bytes). ..." for the file being hashed.
  void ShowFileStatus(qint64 bytes);
  void BackToText();
  void SetInput(const QString& text);
  void ShowHeldDigests();
  void JobFinished(const DigestJob::Result& result);

  // The whole content of the last file hashed; none in text mode.
  std::optional<QByteArray> mFileData;
  // The digests of mFileData under mHeldKey.
  std::array<QByteArray, 6> mHeldDigests;
  QString mHeldKey;
  DigestJob mJob;
  Job mRunning = Job::None;
  QString mRunningKey;
  // While SetInput replaces the input: its change event computes nothing,
  // SetInput computes once afterwards.
  bool mSettingInput = false;
  // The file being hashed: its name and the size the file system gave.
  QString mFileName;
  qint64 mReportedSize = 0;

  QPushButton* mHashFileButton;
  QLabel* mHmacLabel;
  QLineEdit* mHmacField;
  QCheckBox* mUpperCheck;
  QLabel* mInputLabel;
  DerizeVizo::Editor* mInputArea;
  RoundedCard* mCard2;
  std::array<QLabel*, 6> mLabels{};
  std::array<QLineEdit*, 6> mFields{};
  std::array<QPushButton*, 6> mCopyButtons{};
  QLabel* mStatusLabel;
};
