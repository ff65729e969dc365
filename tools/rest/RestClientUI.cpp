/*
 * Runs the form that edits a request, sends it and shows the reply. Incoming text, a loaded file
 * or a history entry becomes control values, and CurrentSpec reads the controls back into a
 * RestSpec for sending or copying. SendRequest hands that spec to mExchange, whose signals end in
 * HandleContent or HandleConnectionError. mIsSending links these steps: it is set before the
 * exchange starts, and a signal that arrives while it is false is dropped. mBodyText, mHeadersText
 * and mIsJSONResponse hold the reply for the buttons below it, so UpdateButtons has to run after
 * they change.
 */
#include "tools/rest/RestClientUI.h"

#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/MainWindow.h"
#include "base/NumberFormat.h"
#include "app/Settings.h"
#include "app/widgets/MessageLine.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/ColorPair.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "json/JSONParser.h"
#include "tools/rest/RestHistory.h"
#include "tools/rest/RestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUtf8StringView>

using namespace FormControls;
using namespace Anchors;

namespace {

const QColor kGreen(46, 160, 67);
const QColor kOrange(214, 110, 20);

// The bytes without a UTF-8 sequence left incomplete at their end.
QByteArrayView WholeCharacters(QByteArrayView bytes) {
  // Walks back over continuation bytes (10xxxxxx), four at most, so that start - 1 is the index of
  // the lead byte. For a text ending in E2 82, the first two bytes of a three-byte character, the
  // walk passes 82 and stops with E2 at start - 1.
  qsizetype start = bytes.size();
  while (start > 0 && bytes.size() - start < 4 && (static_cast<uchar>(bytes[start - 1]) & 0xC0) == 0x80) --start;
  // Nothing but continuation bytes, or no bytes: there is no lead byte to judge by, so the input
  // goes back unchanged.
  if (start == 0) return bytes;
  const auto lead = static_cast<uchar>(bytes[start - 1]);
  // The lead byte tells how long its sequence should be. E2 asks for 3 bytes; with 2 present the
  // view is cut before E2, while E2 82 AC has its 3 and stays whole. An ASCII byte asks for 1 and
  // is never cut.
  const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return bytes.size() - (start - 1) < length ? bytes.first(start - 1) : bytes;
}

QComboBox* Menu(const QString& name, const QStringList& rows) {
  auto* menu = new QComboBox;
  menu->setObjectName(name);
  menu->addItems(rows);
  menu->setCurrentIndex(0);
  return menu;
}

SegmentedButton* Segments(const QString& name, const QStringList& captions) {
  auto* segments = new SegmentedButton(captions);
  segments->setObjectName(name);
  segments->SetSelectedSegment(0);
  // Segments take no tab stop, which is why the TabOrder list in the constructor leaves them out.
  segments->SetTabStop(false);
  return segments;
}

DerizeVizo::Editor* MakeEditor(const QString& name, QWidget* parent) {
  auto* editor = new DerizeVizo::Editor(parent);
  editor->setObjectName(name);
  return editor;
}

}  // namespace

RestClientUI::RestClientUI(QWidget* parent) : ToolView(parent) {
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  // The rectangles below are written for this design size; the anchor given with each one says
  // which edges it keeps to when the view is resized.
  mLayout = new AnchorLayout(this, QSize(744, 776));

  // Created before the controls that lie on it: Qt stacks later siblings on top, so a card made
  // after them would cover them.
  mCard1 = Card(QStringLiteral("Card1"), this);
  mLayout->Place(mCard1, QRect(4, 4, 736, 80), kLeftTopRight);
  // GET has to stay at row 0 and POST at row 1: TextReceived goes from one to the other by index,
  // and ApplySpec falls back to row 0 for a method that is not listed.
  mMethodMenu = Menu(QStringLiteral("MethodMenu"), {"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS"});
  mLayout->Place(mMethodMenu, QRect(12, 12, 92, 22), kLeftTop);
  mUrlField = Field(QStringLiteral("UrlField"), QString(), this);
  mUrlField->setPlaceholderText(QStringLiteral("https://api.example.com/items"));
  mLayout->Place(mUrlField, QRect(112, 12, 520, 22), kLeftTopRight);
  mSendButton =
      Button(QStringLiteral("SendButton"), QStringLiteral("Send"), this, &RestClientUI::SendButton_Pressed, this);
  mSendButton->setDefault(true);
  mLayout->Place(mSendButton, QRect(640, 12, 92, 20), kTopRight);
  mClipboardButton = Button(QStringLiteral("ClipboardButton"), QStringLiteral("Clipboard"), this,
                            &RestClientUI::ClipboardButton_Pressed, this);
  mLayout->Place(mClipboardButton, QRect(12, 48, 90, 20), kLeftTop);
  mSampleButton =
      Button(QStringLiteral("SampleButton"), QStringLiteral("Sample"), this, &RestClientUI::SampleButton_Pressed, this);
  mLayout->Place(mSampleButton, QRect(110, 48, 80, 20), kLeftTop);
  mClearButton =
      Button(QStringLiteral("ClearButton"), QStringLiteral("Clear"), this, &RestClientUI::ClearButton_Pressed, this);
  mLayout->Place(mClearButton, QRect(198, 48, 70, 20), kLeftTop);
  mCopyCurlButton = Button(QStringLiteral("CopyCurlButton"), QStringLiteral("Copy as cURL"), this,
                           &RestClientUI::CopyCurlButton_Pressed, this);
  mLayout->Place(mCopyCurlButton, QRect(276, 48, 110, 20), kLeftTop);
  mHistoryMenu = Menu(QStringLiteral("HistoryMenu"), {"History"});
  mLayout->Place(mHistoryMenu, QRect(394, 47, 150, 22), kLeftTop);

  mReqTabs = Segments(QStringLiteral("ReqTabs"), {"Headers", "Auth", "Body", "Options"});
  // Tabs as wide as their captions need: the hint beside them shows whole
  // in the window's usual width.
  mLayout->Place(mReqTabs, QRect(12, 96, 240, 24), kLeftTop);
  mTabHintLabel = Label(QStringLiteral("TabHintLabel"), QString(), LabelColors::Panel, this);
  MessageLine::Use(mTabHintLabel);
  mLayout->Place(mTabHintLabel, QRect(260, 98, 472, 20), kLeftTopRight);
  mHeadersArea = MakeEditor(QStringLiteral("HeadersArea"), this);
  mLayout->Place(mHeadersArea, QRect(12, 130, 720, 122), kLeftTopRight);
  // The controls of the four request tabs share the area below the tabs. The segment number is
  // also RestSpec's AuthKind (0 None, 1 Basic, 2 Bearer), so reordering the captions changes what
  // a spec means.
  mAuthMenu = Segments(QStringLiteral("AuthMenu"), {"None", "Basic", "Bearer"});
  mLayout->Place(mAuthMenu, QRect(12, 130, 240, 24), kLeftTop);
  mAuthUserField = Field(QStringLiteral("AuthUserField"), QString(), this);
  mAuthUserField->setPlaceholderText(QStringLiteral("Username"));
  mLayout->Place(mAuthUserField, QRect(12, 166, 240, 22), kLeftTop);
  mAuthPassField = Field(QStringLiteral("AuthPassField"), QString(), this);
  mAuthPassField->setPlaceholderText(QStringLiteral("Password"));
  mAuthPassField->setEchoMode(QLineEdit::Password);
  mLayout->Place(mAuthPassField, QRect(260, 166, 240, 22), kLeftTop);
  mAuthTokenField = Field(QStringLiteral("AuthTokenField"), QString(), this);
  mAuthTokenField->setPlaceholderText(QStringLiteral("Token"));
  // A bearer token is as secret as a password.
  mAuthTokenField->setEchoMode(QLineEdit::Password);
  mLayout->Place(mAuthTokenField, QRect(12, 166, 488, 22), kLeftTop);
  // The row number is used as RestSpec's BodyType in both directions, and ShowBody and
  // ApplyBodyLanguage test rows 0, 2 and 3 directly. A new kind inserted between these rows would
  // shift them.
  mBodyTypeMenu = Menu(QStringLiteral("BodyTypeMenu"), {"JSON", "Form (key=value lines)", "Text", "None"});
  mLayout->Place(mBodyTypeMenu, QRect(12, 130, 170, 22), kLeftTop);
  mBodyArea = MakeEditor(QStringLiteral("BodyArea"), this);
  mLayout->Place(mBodyArea, QRect(12, 160, 720, 92), kLeftTopRight);
  mFollowCheck = Check(QStringLiteral("FollowCheck"), QStringLiteral("Follow redirects"), true, this);
  mLayout->Place(mFollowCheck, QRect(12, 132, 200, 20), kLeftTop);
  mVerifyCheck = Check(QStringLiteral("VerifyCheck"), QStringLiteral("Verify SSL certificates"), true, this);
  mLayout->Place(mVerifyCheck, QRect(12, 158, 240, 20), kLeftTop);
  mTimeoutLabel = Label(QStringLiteral("TimeoutLabel"), QStringLiteral("Timeout (seconds)"), LabelColors::Panel, this);
  mLayout->Place(mTimeoutLabel, QRect(12, 190, 130, 20), kLeftTop);
  mTimeoutField = Field(QStringLiteral("TimeoutField"), QStringLiteral("30"), this);
  mLayout->Place(mTimeoutField, QRect(150, 188, 60, 22), kLeftTop);
  // The view starts on the Headers tab, so what belongs to the other three tabs is hidden until
  // ShowRequestTab brings it up.
  for (QWidget* hidden :
       std::initializer_list<QWidget*>{mAuthMenu, mAuthUserField, mAuthPassField, mAuthTokenField, mBodyTypeMenu,
                                       mBodyArea, mFollowCheck, mVerifyCheck, mTimeoutLabel, mTimeoutField})
    hidden->hide();

  mRespTabs = Segments(QStringLiteral("RespTabs"), {"Body", "Headers"});
  mLayout->Place(mRespTabs, QRect(12, 264, 160, 24), kLeftTop);
  mResultLabel = Label(QStringLiteral("ResultLabel"), QString(), LabelColors::Panel, this);
  mLayout->Place(mResultLabel, QRect(184, 266, 548, 20), kLeftTopRight);
  mResponseBodyArea = MakeEditor(QStringLiteral("ResponseBodyArea"), this);
  mLayout->Place(mResponseBodyArea, QRect(12, 296, 720, 400), kAll);
  // Takes the same rectangle as the body editor; RespTabs_Pressed shows one of the two at a time.
  mResponseHeadersArea = MakeEditor(QStringLiteral("ResponseHeadersArea"), this);
  mLayout->Place(mResponseHeadersArea, QRect(12, 296, 720, 400), kAll);
  mResponseHeadersArea->hide();
  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this, &RestClientUI::CopyButton_Pressed, this);
  mLayout->Place(mCopyButton, QRect(12, 712, 80, 20), kLeftBottom);
  mSaveButton =
      Button(QStringLiteral("SaveButton"), QStringLiteral("Save\u2026"), this, &RestClientUI::SaveButton_Pressed, this);
  mLayout->Place(mSaveButton, QRect(100, 712, 80, 20), kLeftBottom);
  mViewerButton = Button(QStringLiteral("ViewerButton"), QStringLiteral("Open in JSON Viewer"), this,
                         &RestClientUI::ViewerButton_Pressed, this);
  mLayout->Place(mViewerButton, QRect(188, 712, 150, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  mLayout->Place(mStatusLabel, QRect(350, 714, 382, 20), kLeftRightBottom);

  // Qt's default button acts only in dialogs: Return in the one-line fields
  // sends here; the editors keep Return for new lines.
  for (QLineEdit* field : {mUrlField, mAuthUserField, mAuthPassField, mAuthTokenField, mTimeoutField})
    Guarded::Connect(field, &QLineEdit::returnPressed, this, &RestClientUI::SendButton_Pressed);
  // The handlers are connected after the menus are filled, so the index changes made while
  // building the form do not reach them.
  Guarded::Connect(mHistoryMenu, &QComboBox::currentIndexChanged, this, &RestClientUI::HistoryMenu_SelectionChanged);
  Guarded::Connect(mReqTabs, &SegmentedButton::Pressed, this, &RestClientUI::ReqTabs_Pressed);
  Guarded::Connect(mAuthMenu, &SegmentedButton::Pressed, this, &RestClientUI::AuthMenu_Pressed);
  Guarded::Connect(mBodyTypeMenu, &QComboBox::currentIndexChanged, this, &RestClientUI::BodyTypeMenu_SelectionChanged);
  Guarded::Connect(mRespTabs, &SegmentedButton::Pressed, this, &RestClientUI::RespTabs_Pressed);
  // A started exchange reports back through these two signals. Both handlers check mIsSending
  // first, so an answer to a cancelled request changes nothing.
  Guarded::Connect(&mExchange, &RestExchange::Finished, this, &RestClientUI::HandleContent);
  Guarded::Connect(&mExchange, &RestExchange::Failed, this, &RestClientUI::HandleConnectionError);

  TabOrder({mMethodMenu,          mUrlField,    mSendButton,  mClipboardButton, mSampleButton,  mClearButton,
            mCopyCurlButton,      mHistoryMenu, mHeadersArea, mAuthUserField,   mAuthPassField, mAuthTokenField,
            mBodyTypeMenu,        mBodyArea,    mFollowCheck, mVerifyCheck,     mTimeoutField,  mResponseBodyArea,
            mResponseHeadersArea, mCopyButton,  mSaveButton,  mViewerButton});
}

// Forwards to the test that RestClientTool::Detect uses, so an address that opens the tool is also
// taken as an address by TextReceived.
bool RestClientUI::IsBareUrl(const QString& trimmed) { return RestSupport::IsBareUrl(trimmed); }

// Looks at the first character after white space and no further: "[draft] notes" passes too.
// HandleContent therefore still parses the text before treating it as JSON.
bool RestClientUI::LooksLikeJSON(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.startsWith(QLatin1Char('{')) || trimmed.startsWith(QLatin1Char('['));
}

// Units step at 1024 and 1048576: 1023 gives "1023 B", 1536 gives 1536 / 1024 = "1.5 KB", and
// 3145728 gives "3.0 MB".
QString RestClientUI::FormatSize(qint64 bytes) {
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
  if (bytes < 1048576)
    return NumberFormat::Format(static_cast<double>(bytes) / 1024.0, QStringLiteral("#,0.0")) + QStringLiteral(" KB");
  return NumberFormat::Format(static_cast<double>(bytes) / 1048576.0, QStringLiteral("#,0.0")) + QStringLiteral(" MB");
}

void RestClientUI::Opening() {
  PrimaryInput = mUrlField;
  const QString font = MonospaceFontName();
  CodeEditors::Setup(mHeadersArea, "text", font, 12, true, false);
  CodeEditors::Setup(mBodyArea, "json", font, 12, true, false);
  CodeEditors::Setup(mResponseBodyArea, "json", font, 12, false, true);
  CodeEditors::Setup(mResponseHeadersArea, "text", font, 12, false, false);
  AcceptFileDrops(mBodyArea);
  mHeadersArea->SetText(QStringLiteral("Accept: application/json"));
  // Sets the hint text too, which the constructor left empty.
  ShowRequestTab(0);
  RefreshHistoryMenu();
  // With no response yet, this turns off Copy, Save and the viewer button.
  UpdateButtons();
}

// ---- Incoming text and the card's buttons ----

void RestClientUI::TextReceived(const QString& text) {
  // Tries three readings in turn: a cURL command, a bare address, and otherwise a request body.
  // The trimmed text serves the first two tests; a body is taken untrimmed, since its white space
  // may matter.
  const QString trimmed = text.trimmed();
  if (RestSupport::LooksLikeCurl(trimmed)) {
    // Text that looks like cURL but cannot be read is not reported as an error: it falls through
    // to the tests below and can end up as the body.
    if (const std::optional<CurlCommand> command = RestSupport::ReadCurl(trimmed)) {
      ApplySpec(command->request);
      // ApplySpec turns a method missing from the menu into GET without a word, so the listed
      // methods go to NotImported along with the command.
      QStringList methods;
      for (int i = 0; i < mMethodMenu->count(); ++i) methods << mMethodMenu->itemText(i);
      const QStringList notImported = RestSupport::NotImported(*command, methods);
      if (notImported.isEmpty()) {
        SetStatus(QStringLiteral("Imported the cURL command. Press Send to run it."), false);
        return;
      }
      // The request runs, but sends less than the command: say what is
      // missing rather than drop it.
      SetStatus(QStringLiteral("Imported the cURL command - not carried over: ") +
                    RestSupport::NotCarriedText(notImported) + QLatin1Char('.'),
                false);
      // Set after SetStatus, which colours the label itself. Orange marks a partial import,
      // between plain success and an error.
      ApplyColorPair(mStatusLabel, QPalette::WindowText, ColorPair::Single(kOrange));
      return;
    }
  }
  if (IsBareUrl(trimmed)) {
    mUrlField->setText(trimmed);
    SetStatus(QString(), false);
    return;
  }
  ShowBody(text);
  // A body is not sent with GET, so row 0 moves on to POST. A method chosen earlier, such as PUT,
  // is kept.
  if (mMethodMenu->currentIndex() == 0) mMethodMenu->setCurrentIndex(1);
}

void RestClientUI::SetBody(const QString& text) {
  mBodyArea->SetText(text);
  mBodyExact = text;
  // Read back from the editor instead of copied from text, because the editor may hold line ends
  // differently. CurrentSpec compares the editor with this value to tell whether the body was
  // edited; comparing with mBodyExact could report an edit that never happened.
  mBodyShown = mBodyArea->Text();
}

void RestClientUI::ShowBody(const QString& text) {
  SetBody(text);
  // JSON when the text starts like it, otherwise Text (row 2); an earlier choice of Form or None
  // is replaced.
  mBodyTypeMenu->setCurrentIndex(LooksLikeJSON(text) ? 0 : 2);
  // Called outright because setting the row that is already current emits no signal.
  ApplyBodyLanguage();
  // The segment must be selected before ShowRequestTab, which calls ShowAuthFields, and that reads
  // the selected segment and not the index passed here.
  mReqTabs->SetSelectedSegment(2);
  ShowRequestTab(2);
}

QString RestClientUI::SampleRequested() {
  // A whole cURL command instead of a bare body: in the form TextReceived imports, one text
  // carries the method, address, header and body.
  return QStringLiteral(
      "curl -X POST https://jsonplaceholder.typicode.com/posts -H 'Content-Type: application/json' "
      "-d '{\"title\": \"Mossglint\", \"body\": \"Hello from the REST client\", \"userId\": 1}'");
}

void RestClientUI::ClearRequested() {
  // Clearing empties the form, not the exchange: a request in flight goes
  // on (Send still reads Cancel) and its reply fills the response.
  ApplySpec(RestSpec());
  ClearResponse();
  SetStatus(QString(), false);
}

// Unlike a body that arrives through TextReceived, a loaded file leaves the method as it is, even
// when that is GET.
void RestClientUI::FileLoaded(const QString& text, const QString& path) {
  ShowBody(text);
  SetStatus(QStringLiteral("Loaded ") + QFileInfo(path).fileName() + QStringLiteral(" as the request body."), false);
}

void RestClientUI::FileError(const QString& message) { SetStatus(message, true); }

void RestClientUI::ClipboardButton_Pressed() { PasteInput(); }

void RestClientUI::SampleButton_Pressed() { LoadSample(); }

void RestClientUI::ClearButton_Pressed() { ClearInput(); }

void RestClientUI::CopyCurlButton_Pressed() {
  // Built from the form as it stands, so edits that have not been sent are included.
  QApplication::clipboard()->setText(CurrentSpec().ToCurl());
  SetStatus(QStringLiteral("Copied as a cURL command."), false);
}

// ---- Request form ----

RestSpec RestClientUI::CurrentSpec() const {
  RestSpec spec;
  spec.Method = mMethodMenu->currentText();
  spec.Url = mUrlField->text();
  spec.Headers = CodeEditors::DocumentText(mHeadersArea);
  spec.AuthKind = mAuthMenu->SelectedSegment();
  spec.AuthUser = mAuthUserField->text();
  spec.AuthPass = mAuthPassField->text();
  spec.AuthToken = mAuthTokenField->text();
  spec.BodyType = mBodyTypeMenu->currentIndex();
  // Typed lines end in LF; a CR LF that came with the text is sent as it is,
  // and so is a lone CR while the body stays as it was set.
  spec.Body = mBodyArea->Text() == mBodyShown ? mBodyExact : CodeEditors::DocumentText(mBodyArea);
  spec.FollowRedirects = mFollowCheck->isChecked();
  spec.VerifyCertificates = mVerifyCheck->isChecked();
  bool ok = false;
  // Whole numbers are read first, then decimals with the fraction dropped, and the result is held
  // to 1 to 60. "2.5" gives 2, "0" gives 1, "500" gives 60, and an empty or unreadable field
  // becomes 0 and so 1.
  qint64 seconds = mTimeoutField->text().trimmed().toLongLong(&ok);
  if (!ok) seconds = static_cast<qint64>(mTimeoutField->text().trimmed().toDouble());
  spec.TimeoutSeconds = std::max<qint64>(1, std::min<qint64>(60, seconds));
  return spec;
}

// Overwrites the whole request form, so a default RestSpec serves to clear it. The selected
// request tab and the response are left alone.
void RestClientUI::ApplySpec(const RestSpec& spec) {
  // Row 0, GET, stands unless a row matches; case is ignored, so "post" selects POST.
  int row = 0;
  for (int i = 0; i < mMethodMenu->count(); ++i)
    if (mMethodMenu->itemText(i).compare(spec.Method, Qt::CaseInsensitive) == 0) row = i;
  mMethodMenu->setCurrentIndex(row);
  mUrlField->setText(spec.Url);
  mHeadersArea->SetText(spec.Headers);
  mAuthMenu->SetSelectedSegment(static_cast<int>(spec.AuthKind));
  mAuthUserField->setText(spec.AuthUser);
  mAuthPassField->setText(spec.AuthPass);
  mAuthTokenField->setText(spec.AuthToken);
  mBodyTypeMenu->setCurrentIndex(static_cast<int>(spec.BodyType));
  // Goes through SetBody and not straight to the editor, so that mBodyExact and mBodyShown belong
  // to the new body. Otherwise CurrentSpec could send the old one.
  SetBody(spec.Body);
  mFollowCheck->setChecked(spec.FollowRedirects);
  mVerifyCheck->setChecked(spec.VerifyCertificates);
  mTimeoutField->setText(QString::number(spec.TimeoutSeconds));
  // The body type may be the same as before, in which case the menu sends no change signal; the
  // language and enabled state are set here in either case.
  ApplyBodyLanguage();
  // Reapplies the current tab, as a new AuthKind may call for other fields on the Auth tab.
  ShowRequestTab(mReqTabs->SelectedSegment());
}

void RestClientUI::ReqTabs_Pressed(int index) { ShowRequestTab(index); }

void RestClientUI::AuthMenu_Pressed(int) { ShowAuthFields(); }

void RestClientUI::BodyTypeMenu_SelectionChanged() { ApplyBodyLanguage(); }

void RestClientUI::ShowRequestTab(int index) {
  mHeadersArea->setVisible(index == 0);
  mAuthMenu->setVisible(index == 1);
  mBodyTypeMenu->setVisible(index == 2);
  mBodyArea->setVisible(index == 2);
  for (QWidget* option : std::initializer_list<QWidget*>{mFollowCheck, mVerifyCheck, mTimeoutLabel, mTimeoutField})
    option->setVisible(index == 3);
  ShowAuthFields();
  static const char* const kHints[] = {
      "One header per line as Name: value. Start a line with # to turn it off.",
      "Adds an Authorization header for you.",
      "Sent with POST, PUT, PATCH and DELETE.",
  };
  // Three hints for four tabs: Options, index 3, gets an empty line, and the range check keeps the
  // index inside the array.
  mTabHintLabel->setText(index >= 0 && index < 3 ? QString::fromLatin1(kHints[index]) : QString());
}

// Shows a field when the Auth tab is selected and its scheme is chosen, which is why both a tab
// change and a scheme change call this.
void RestClientUI::ShowAuthFields() {
  const bool authTab = mReqTabs->SelectedSegment() == 1;
  const int scheme = mAuthMenu->SelectedSegment();
  mAuthUserField->setVisible(authTab && scheme == 1);
  // isVisibleTo asks whether the field would show if this view were shown. isVisible would be
  // false while the view itself is still hidden, and the password field would then stay hidden.
  mAuthPassField->setVisible(mAuthUserField->isVisibleTo(this));
  mAuthTokenField->setVisible(authTab && scheme == 2);
}

void RestClientUI::ApplyBodyLanguage() {
  const int row = mBodyTypeMenu->currentIndex();
  CodeEditors::SetLanguage(mBodyArea, row == 0 ? QStringLiteral("json") : QStringLiteral("text"));
  // None greys the editor out but keeps its text, so going back to another type brings the body
  // back.
  mBodyArea->setEnabled(row != 3);
}

// ---- Sending and the response ----

void RestClientUI::SendButton_Pressed() { SendRequest(); }

// The same button sends and cancels, and so does Return in a one-line field: while a request runs,
// a second call cancels it and starts nothing new.
void RestClientUI::SendRequest() {
  if (mIsSending) {
    CancelRequest();
    return;
  }
  const RestSpec spec = CurrentSpec();
  if (spec.Url.trimmed().isEmpty()) {
    SetStatus(QStringLiteral("Enter a URL first."), true);
    return;
  }
  try {
    // Set before Start, so that a signal sent from within Start is already accepted by the
    // handlers.
    mIsSending = true;
    UpdateButtons();
    SetStatus(QString(), false);
    SetResult(QStringLiteral("Sending..."), 0);
    // Stored before the request goes out, so one that fails or is cancelled can still be picked
    // from the history.
    AddHistory(spec);
    // The clock starts after the history is saved, which keeps that work out of the time shown.
    mStart.start();
    mExchange.Start(spec);
  } catch (const std::exception& failure) {
    // The exception may come from any step above, Start included. The exchange is stopped and
    // mIsSending reset, or the button would go on reading Cancel.
    mExchange.Cancel();
    mIsSending = false;
    UpdateButtons();
    ClearResponse();
    SetResult(QStringLiteral("Failed"), 2);
    SetStatus(QStringLiteral("Could not send that request: ") + QString::fromUtf8(failure.what()), true);
  }
}

// Leaves the previous response in the editors; just the result line changes.
void RestClientUI::CancelRequest() {
  mExchange.Cancel();
  mIsSending = false;
  UpdateButtons();
  SetResult(QStringLiteral("Cancelled"), 0);
}

void RestClientUI::HandleContent(const RestExchange::Response& response) {
  if (!mIsSending) return;
  // Taken before the body is decoded and parsed, so the time covers the exchange and not the work
  // of showing it.
  const double elapsedMs = static_cast<double>(mStart.nsecsElapsed()) / 1e6;
  mIsSending = false;
  UpdateButtons();
  // The HTTP client joins the values of a repeated header (Set-Cookie) with
  // LF; each becomes the line the server sent, name and value.
  QStringList lines;
  for (const auto& [name, value] : response.headers)
    for (const QByteArray& one : value.split('\n'))
      lines << QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromUtf8(one);
  mHeadersText = lines.join(QLatin1Char('\n'));
  const qint64 size = response.body.size();
  // A body cut at the limit may end inside a character: that character is
  // left out rather than the whole text taken for binary.
  QByteArrayView bytes(response.body);
  // The cut affects the text shown; size was taken before it and still counts the bytes received.
  if (response.cut) bytes = WholeCharacters(bytes);

  QString body;
  QString language = QStringLiteral("text");
  // Validity as UTF-8 decides between text and binary, so text in another encoding can land here
  // as well: a Latin-1 E9 followed by an ASCII letter is not valid. An empty body is valid and
  // shows as empty text.
  if (!QUtf8StringView(bytes).isValidUtf8()) {
    body = QStringLiteral("(Binary response, ") + FormatSize(size) + QStringLiteral(". Not shown.)");
  } else {
    const QString text = QString::fromUtf8(bytes);
    body = text;
    // JSON under 2,000,000 bytes is reformatted with a two-space indent. If parsing throws, the
    // assignment to body never happens: the text stays as received, the language stays "text", and
    // the viewer button stays off.
    if (LooksLikeJSON(text) && size < 2000000) {
      try {
        JSONParser parser;
        body = QString::fromUtf8(parser.Parse(response.body)->ToJSON("  ", false));
        language = QStringLiteral("json");
      } catch (const JSONParseException&) {
      }
    }
  }
  mIsJSONResponse = language == QLatin1StringView("json");
  // Keeps the text as shown, so Copy, Save and the JSON viewer get the reformatted JSON and not
  // the received bytes.
  mBodyText = body;
  CodeEditors::SetLanguage(mResponseBodyArea, language);
  mResponseBodyArea->SetText(body);
  mResponseHeadersArea->SetText(mHeadersText);

  const int status = response.status;
  const QString line = QString::number(status) + QLatin1Char(' ') + RestSupport::StatusText(status) +
                       QStringLiteral("   -   ") + NumberFormat::Format(elapsedMs, QStringLiteral("#,0")) +
                       QStringLiteral(" ms   -   ") + FormatSize(size);
  // 404 gives kind 2, an error; 301 gives kind 1, orange; 200 gives kind 0, which SetResult then
  // colours green.
  SetResult(line, status >= 400 ? 2 : (status >= 300 ? 1 : 0));
  SetStatus(response.cut ? QStringLiteral("The response is larger than 50 MB; the first 50 MB are shown.") : QString(),
            false);
  // The call further up changed Cancel back to Send; this one is for the response buttons, as
  // mBodyText and mIsJSONResponse are new since then.
  UpdateButtons();
}

void RestClientUI::HandleConnectionError(const QString& message) {
  if (!mIsSending) return;
  mIsSending = false;
  UpdateButtons();
  ClearResponse();
  // Has to follow ClearResponse, which empties the result line.
  SetResult(QStringLiteral("Failed"), 2);
  SetStatus(message.isEmpty() ? QStringLiteral("The request failed.") : message, true);
}

// kind is 0 for neutral or success, 1 for a redirect and 2 for an error. The colours are applied
// after ShowStatus so that they have the last word.
void RestClientUI::SetResult(const QString& text, int kind) {
  if (kind == 2) {
    ShowStatus(mResultLabel, text, true);
    return;
  }
  ShowStatus(mResultLabel, text, false);
  if (kind == 1) {
    ApplyColorPair(mResultLabel, QPalette::WindowText, ColorPair::Single(kOrange));
    return;
  }
  // Kind 0 also carries "Sending..." and "Cancelled", so the text decides: "204 ..." starts with 2
  // and turns green, while those two keep the plain colour.
  if (text.indexOf(QLatin1StringView(" OK "), 0, Qt::CaseInsensitive) >= 1 || text.startsWith(QLatin1Char('2')))
    ApplyColorPair(mResultLabel, QPalette::WindowText, ColorPair::Single(kGreen));
}

void RestClientUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }

void RestClientUI::ClearResponse() {
  mResponseBodyArea->SetText(QString());
  mResponseHeadersArea->SetText(QString());
  mBodyText.clear();
  mHeadersText.clear();
  mIsJSONResponse = false;
  SetResult(QString(), 0);
  UpdateButtons();
}

void RestClientUI::UpdateButtons() {
  mSendButton->setText(mIsSending ? QStringLiteral("Cancel") : QStringLiteral("Send"));
  mViewerButton->setEnabled(mIsJSONResponse);
  mCopyButton->setEnabled(!mBodyText.isEmpty());
  mSaveButton->setEnabled(!mBodyText.isEmpty());
}

void RestClientUI::RespTabs_Pressed(int index) {
  // Both editors were filled when the response arrived, so switching tabs loads nothing.
  mResponseBodyArea->setVisible(index == 0);
  mResponseHeadersArea->setVisible(index == 1);
}

void RestClientUI::CopyButton_Pressed() {
  QApplication::clipboard()->setText(mRespTabs->SelectedSegment() == 1 ? mHeadersText : mBodyText);
  SetStatus(QStringLiteral("Copied."), false);
}

void RestClientUI::SaveButton_Pressed() {
  SaveTextFile(mRespTabs->SelectedSegment() == 1 ? mHeadersText : mBodyText,
               mIsJSONResponse ? QStringLiteral("response.json") : QStringLiteral("response.txt"));
}

void RestClientUI::ViewerButton_Pressed() {
  if (!mBodyText.isEmpty()) MainWindow::Instance()->ShowTool(QStringLiteral("JSON Viewer"), mBodyText);
}

// ---- History ----

void RestClientUI::AddHistory(const RestSpec& spec) {
  const QString key = QString::fromLatin1(RestHistory::kSettingsKey);
  // Add takes the stored list as a string and returns the new one. It also gets mRestoredUnsaved,
  // which is then cleared so that the restored entry can be replaced by this send and not by later
  // ones.
  Settings::SetString(key, RestHistory::Add(Settings::GetString(key, QString()), spec, mRestoredUnsaved));
  mRestoredUnsaved = {};
  Settings::Save();
  RefreshHistoryMenu();
}

void RestClientUI::RefreshHistoryMenu() {
  // Clearing and filling the menu changes its index; the flag keeps those signals from being taken
  // for a choice by the user.
  mUpdatingMenu = true;
  mHistoryMenu->clear();
  mHistoryMenu->addItem(QStringLiteral("History"));
  const QJsonArray entries =
      RestHistory::Load(Settings::GetString(QString::fromLatin1(RestHistory::kSettingsKey), QString()));
  for (const QJsonValue& entry : entries) mHistoryMenu->addItem(RestHistory::RowText(entry.toObject()));
  // Offered when there is at least one entry. Row 0 is the title, so entry 0 sits at row 1.
  if (mHistoryMenu->count() > 1) mHistoryMenu->addItem(QStringLiteral("Clear History"));
  mHistoryMenu->setCurrentIndex(0);
  mUpdatingMenu = false;
}

void RestClientUI::HistoryMenu_SelectionChanged() {
  if (mUpdatingMenu) return;
  const int row = mHistoryMenu->currentIndex();
  if (row <= 0) return;
  // Both text and position are checked: a history row that happens to read the same but is not
  // last is still restored as an entry.
  if (mHistoryMenu->itemText(row).compare(QLatin1StringView("Clear History"), Qt::CaseInsensitive) == 0 &&
      row == mHistoryMenu->count() - 1) {
    Settings::SetString(QString::fromLatin1(RestHistory::kSettingsKey), QString());
    Settings::Save();
    RefreshHistoryMenu();
    return;
  }
  RestoreHistory(row - 1);
  // Returns to the title row so that the same entry can be picked again; without this its index
  // would not change and no signal would come.
  mUpdatingMenu = true;
  mHistoryMenu->setCurrentIndex(0);
  mUpdatingMenu = false;
}

void RestClientUI::RestoreHistory(int index) {
  const QJsonArray entries =
      RestHistory::Load(Settings::GetString(QString::fromLatin1(RestHistory::kSettingsKey), QString()));
  // The list is loaded afresh from the settings, so the index is checked against what is stored
  // now.
  if (index < 0 || index >= entries.size()) return;
  const QJsonObject entry = entries.at(index).toObject();
  RestSpec spec = RestSpec::FromDictionary(entry);
  // The sentence that stands for a body that was not saved is no body to
  // send: the body stays empty, and the message line says why.
  const bool unsaved = RestHistory::IsUnsavedBody(spec.Body);
  if (unsaved) spec.Body.clear();
  ApplySpec(spec);
  ClearResponse();
  // Set on both paths, so restoring an entry with a saved body also forgets an earlier one
  // without.
  mRestoredUnsaved = unsaved ? entry : QJsonObject();
  SetStatus(unsaved ? QStringLiteral("Restored from history without its body: it was not saved, as its passwords and "
                                     "tokens could not be left out.")
                    : QStringLiteral("Restored from history (passwords and tokens are not saved)."),
            false);
}
