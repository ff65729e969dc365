#pragma once

#include "app/views/ToolView.h"
#include "tools/rest/RestExchange.h"
#include "tools/rest/RestSpec.h"

#include <QElapsedTimer>
#include <QJsonObject>

class AnchorLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;
namespace DerizeVizo {
class Editor;
}

// REST Client: edits one request (the controls are its only state), sends
// it with at most one exchange in flight (Send turns into Cancel), shows the
// response, and keeps the last 25 requests, without their secrets, in the
// settings.
class RestClientUI : public ToolView {
  Q_OBJECT

 public:
  explicit RestClientUI(QWidget* parent = nullptr);

  // A text starting "http://" or "https://" (any case) with no space or LF.
  static bool IsBareUrl(const QString& trimmed);
  static bool LooksLikeJSON(const QString& text);
  static QString FormatSize(qint64 bytes);

  RoundedCard* Card1() const { return mCard1; }
  QComboBox* MethodMenu() const { return mMethodMenu; }
  QLineEdit* UrlField() const { return mUrlField; }
  QPushButton* SendButton() const { return mSendButton; }
  QPushButton* ClipboardButton() const { return mClipboardButton; }
  QPushButton* SampleButton() const { return mSampleButton; }
  QPushButton* ClearButton() const { return mClearButton; }
  QPushButton* CopyCurlButton() const { return mCopyCurlButton; }
  QComboBox* HistoryMenu() const { return mHistoryMenu; }
  SegmentedButton* ReqTabs() const { return mReqTabs; }
  QLabel* TabHintLabel() const { return mTabHintLabel; }
  DerizeVizo::Editor* HeadersArea() const { return mHeadersArea; }
  SegmentedButton* AuthMenu() const { return mAuthMenu; }
  QLineEdit* AuthUserField() const { return mAuthUserField; }
  QLineEdit* AuthPassField() const { return mAuthPassField; }
  QLineEdit* AuthTokenField() const { return mAuthTokenField; }
  QComboBox* BodyTypeMenu() const { return mBodyTypeMenu; }
  DerizeVizo::Editor* BodyArea() const { return mBodyArea; }
  QCheckBox* FollowCheck() const { return mFollowCheck; }
  QCheckBox* VerifyCheck() const { return mVerifyCheck; }
  QLabel* TimeoutLabel() const { return mTimeoutLabel; }
  QLineEdit* TimeoutField() const { return mTimeoutField; }
  SegmentedButton* RespTabs() const { return mRespTabs; }
  QLabel* ResultLabel() const { return mResultLabel; }
  DerizeVizo::Editor* ResponseBodyArea() const { return mResponseBodyArea; }
  DerizeVizo::Editor* ResponseHeadersArea() const { return mResponseHeadersArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QPushButton* SaveButton() const { return mSaveButton; }
  QPushButton* ViewerButton() const { return mViewerButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  bool IsSending() const { return mIsSending; }
  RestSpec CurrentSpec() const;
  void ApplySpec(const RestSpec& spec);

  void SendButton_Pressed();
  void ClipboardButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void CopyCurlButton_Pressed();
  void HistoryMenu_SelectionChanged();
  void ReqTabs_Pressed(int index);
  void AuthMenu_Pressed(int index);
  void BodyTypeMenu_SelectionChanged();
  void RespTabs_Pressed(int index);
  void CopyButton_Pressed();
  void SaveButton_Pressed();
  void ViewerButton_Pressed();

 protected:
  void Opening() override;
  void TextReceived(const QString& text) override;
  QString SampleRequested() override;
  void ClearRequested() override;
  void FileLoaded(const QString& text, const QString& path) override;
  void FileError(const QString& message) override;

 private:
  void SendRequest();
  void CancelRequest();
  void HandleContent(const RestExchange::Response& response);
  void HandleConnectionError(const QString& message);
  void SetResult(const QString& text, int kind);
  void SetStatus(const QString& text, bool isError);
  void ClearResponse();
  void UpdateButtons();
  void ShowRequestTab(int index);
  void ShowAuthFields();
  void ApplyBodyLanguage();
  void AddHistory(const RestSpec& spec);
  void RefreshHistoryMenu();
  void RestoreHistory(int index);
  void ShowBody(const QString& text);
  // Sets the body and keeps it as given: the editor reads a lone CR as a
  // line end, which a body read back must not turn into LF unless edited.
  void SetBody(const QString& text);

  QString mBodyText;
  RestExchange mExchange;
  QString mHeadersText;
  bool mIsJSONResponse = false;
  bool mIsSending = false;
  QElapsedTimer mStart;
  bool mUpdatingMenu = false;
  // The history entry last restored, when its body was not saved: sending
  // it with the body still empty takes that entry's place.
  QJsonObject mRestoredUnsaved;

  AnchorLayout* mLayout;
  RoundedCard* mCard1;
  QComboBox* mMethodMenu;
  QLineEdit* mUrlField;
  QPushButton* mSendButton;
  QPushButton* mClipboardButton;
  QPushButton* mSampleButton;
  QPushButton* mClearButton;
  QPushButton* mCopyCurlButton;
  QComboBox* mHistoryMenu;
  SegmentedButton* mReqTabs;
  QLabel* mTabHintLabel;
  DerizeVizo::Editor* mHeadersArea;
  SegmentedButton* mAuthMenu;
  QLineEdit* mAuthUserField;
  QLineEdit* mAuthPassField;
  QLineEdit* mAuthTokenField;
  QComboBox* mBodyTypeMenu;
  DerizeVizo::Editor* mBodyArea;
  QString mBodyExact;
  QString mBodyShown;
  QCheckBox* mFollowCheck;
  QCheckBox* mVerifyCheck;
  QLabel* mTimeoutLabel;
  QLineEdit* mTimeoutField;
  SegmentedButton* mRespTabs;
  QLabel* mResultLabel;
  DerizeVizo::Editor* mResponseBodyArea;
  DerizeVizo::Editor* mResponseHeadersArea;
  QPushButton* mCopyButton;
  QPushButton* mSaveButton;
  QPushButton* mViewerButton;
  QLabel* mStatusLabel;
};
