#pragma once

#include "app/views/InputCardView.h"

#include <functional>

class AnchorLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class RoundedCard;
namespace DerizeVizo {
class Editor;
}

// JWT Debugger: decodes the token on every change of it or of the secret,
// at once, showing header and payload as indented JSON, the registered
// claims with their dates, and the signature verdict. The view keeps no
// state beyond its controls. The token and the claims live in plain editors,
// which lay out only what is in sight: a token of megabytes shows at once.
class JWTUI : public InputCardView {
  Q_OBJECT

 public:
  explicit JWTUI(QWidget* parent = nullptr);

  // Seconds since 1970 for the claims' relative times and "EXPIRED".
  void SetClock(std::function<double()> now) { mNow = std::move(now); }

  QLabel* SecretLabel() const { return mSecretLabel; }
  QLineEdit* SecretField() const { return mSecretField; }
  QLabel* TokenLabel() const { return mTokenLabel; }
  DerizeVizo::Editor* TokenArea() const { return mTokenArea; }
  QLabel* HeaderLabel() const { return mHeaderLabel; }
  DerizeVizo::Editor* HeaderArea() const { return mHeaderArea; }
  QLabel* PayloadLabel() const { return mPayloadLabel; }
  DerizeVizo::Editor* PayloadArea() const { return mPayloadArea; }
  QLabel* ClaimsLabel() const { return mClaimsLabel; }
  DerizeVizo::Editor* ClaimsArea() const { return mClaimsArea; }
  QLabel* SignatureLabel() const { return mSignatureLabel; }
  QPushButton* CopyHeaderButton() const { return mCopyHeaderButton; }
  QPushButton* CopyPayloadButton() const { return mCopyPayloadButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  void SecretField_TextChanged();
  void TokenArea_TextChanged();
  void CopyHeaderButton_Pressed();
  void CopyPayloadButton_Pressed();

 protected:
  void Arrange() override;
  void ClearRequested() override;
  void Opening() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void Decode();
  void SetToken(const QString& text);

  std::function<double()> mNow;
  AnchorLayout* mLayout;
  QLabel* mSecretLabel;
  QLineEdit* mSecretField;
  QLabel* mTokenLabel;
  DerizeVizo::Editor* mTokenArea;
  QLabel* mHeaderLabel;
  DerizeVizo::Editor* mHeaderArea;
  QLabel* mPayloadLabel;
  DerizeVizo::Editor* mPayloadArea;
  QLabel* mClaimsLabel;
  DerizeVizo::Editor* mClaimsArea;
  QLabel* mSignatureLabel;
  QPushButton* mCopyHeaderButton;
  QPushButton* mCopyPayloadButton;
  QLabel* mStatusLabel;
  // While SetToken replaces the token: its change event decodes nothing,
  // SetToken decodes once afterwards.
  bool mSettingToken = false;
};
