/*
 * Builds the token debugger's controls and refreshes the results whenever an input changes. An
 * edit of the secret or the token, a cleared view or received text ends in Decode(), which reads
 * both inputs and the clock, passes them to JwtDecoding::Decode and writes the answer into the
 * output controls. Replacing the token from code goes through SetToken, which holds back the
 * change event so that one decode runs instead of two. The constructor creates and places the
 * controls, Opening() gives the editors their fonts and runs the first decode, and Arrange()
 * divides the width between header and payload.
 */
#include "tools/security/JWTUI.h"

#include "app/widgets/ExactText.h"
#include "app/widgets/PlainEditor.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/ColorPair.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "tools/security/JwtDecoding.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormControls;
using namespace Anchors;

namespace {

const QColor kVerifiedColor(46, 160, 67);
const QColor kFailedColor(220, 60, 50);

}  // namespace

JWTUI::JWTUI(QWidget* parent) : InputCardView(parent) {
  // Fractional seconds, the unit the claims are compared in: 1516239022500 ms becomes
  // 1516239022.5. Decode() calls this without a check, so whatever SetClock puts here must be
  // callable.
  mNow = [] { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  mLayout = new AnchorLayout(this, QSize(744, 776));

  PlaceInputCard(mLayout, 72, false);
  mSecretLabel = Label(QStringLiteral("SecretLabel"), QStringLiteral("Secret"), LabelColors::Panel, this);
  mLayout->Place(mSecretLabel, QRect(12, 48, 50, 20), kLeftTop);
  mSecretField = Field(QStringLiteral("SecretField"), QString(), this);
  mLayout->Place(mSecretField, QRect(66, 46, 420, 22), kLeftTop);

  mTokenLabel = Label(QStringLiteral("TokenLabel"), QStringLiteral("Token"), LabelColors::Panel, this);
  mLayout->Place(mTokenLabel, QRect(12, 80, 300, 20), kLeftTop);
  mTokenArea = PlainEditor::Make(
      QStringLiteral("TokenArea"),
      {.horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAsNeeded, .tabChangesFocus = true}, this);
  mLayout->Place(mTokenArea, QRect(12, 100, 720, 90), kLeftTopRight);

  mHeaderLabel = Label(QStringLiteral("HeaderLabel"), QStringLiteral("Header"), LabelColors::Panel, this);
  mLayout->Place(mHeaderLabel, QRect(12, 198, 300, 20), kLeftTop);
  mHeaderArea = new DerizeVizo::Editor(this);
  mHeaderArea->setObjectName(QStringLiteral("HeaderArea"));
  mLayout->Place(mHeaderArea, QRect(12, 218, 350, 110), kLeftTop);
  mPayloadLabel = Label(QStringLiteral("PayloadLabel"), QStringLiteral("Payload"), LabelColors::Panel, this);
  mLayout->Place(mPayloadLabel, QRect(378, 198, 300, 20), kLeftTop);
  mPayloadArea = new DerizeVizo::Editor(this);
  mPayloadArea->setObjectName(QStringLiteral("PayloadArea"));
  mLayout->Place(mPayloadArea, QRect(378, 218, 354, 110), kLeftTopRight);

  mClaimsLabel = Label(QStringLiteral("ClaimsLabel"), QStringLiteral("Claims"), LabelColors::Panel, this);
  mLayout->Place(mClaimsLabel, QRect(12, 336, 300, 20), kLeftTop);
  mClaimsArea = PlainEditor::Make(
      QStringLiteral("ClaimsArea"),
      {.readOnly = true, .horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAsNeeded}, this);
  mLayout->Place(mClaimsArea, QRect(12, 356, 720, 80), kLeftTopRight);
  mSignatureLabel = Label(QStringLiteral("SignatureLabel"), QString(), LabelColors::Panel, this);
  QFont bold = mSignatureLabel->font();
  bold.setBold(true);
  mSignatureLabel->setFont(bold);
  mLayout->Place(mSignatureLabel, QRect(12, 446, 720, 24), kLeftTopRight);
  // Remember the label's own colour now: otherwise the first note after a
  // verdict would keep the verdict's green or red.
  ShowStatus(mSignatureLabel, QString(), false);

  mCopyHeaderButton = Button(QStringLiteral("CopyHeaderButton"), QStringLiteral("Copy Header"), this,
                             &JWTUI::CopyHeaderButton_Pressed, this);
  mLayout->Place(mCopyHeaderButton, QRect(12, 712, 110, 20), kLeftBottom);
  mCopyPayloadButton = Button(QStringLiteral("CopyPayloadButton"), QStringLiteral("Copy Payload"), this,
                              &JWTUI::CopyPayloadButton_Pressed, this);
  mLayout->Place(mCopyPayloadButton, QRect(130, 712, 120, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  mLayout->Place(mStatusLabel, QRect(262, 714, 468, 20), kLeftBottom);

  // Connected after the controls exist, because the handlers run Decode(), which writes to the
  // output areas and both labels.
  Guarded::Connect(mSecretField, &QLineEdit::textChanged, this, &JWTUI::SecretField_TextChanged);
  // The editor runs its event handlers under its own guard.
  mTokenArea->Events.TextChanged = [this] {
    if (!mSettingToken) TokenArea_TextChanged();
  };

  TabOrder({ClipboardButton, SampleButton, ClearButton, mSecretField, mTokenArea, mHeaderArea, mPayloadArea,
            mClaimsArea, mCopyHeaderButton, mCopyPayloadButton});
}

void JWTUI::Opening() {
  PrimaryInput = mTokenArea;
  const QString font = MonospaceFontName();
  PlainEditor::SetFont(mTokenArea, font, 12);
  PlainEditor::SetFont(mClaimsArea, font, 13);
  mSecretField->setFont(Fonts::Named(font));
  CodeEditors::Setup(mHeaderArea, "json", font, 12, false, false);
  CodeEditors::Setup(mPayloadArea, "json", font, 12, false, false);
  // With an empty token this puts the paste prompt into the status line.
  Decode();
}

// Splits the width into two columns with 12 pixels at each side and between them, hence the 36. At
// width 744, half is 354: the header spans 12 to 366 and the payload 378 to 732. At an odd width
// the payload gets the spare pixel.
void JWTUI::Arrange() {
  const int w = width();
  const int half = (w - 36) / 2;
  mLayout->Move(mHeaderArea, QRect(12, 218, half, 110));
  mLayout->Move(mPayloadArea, QRect(half + 24, 218, w - half - 36, 110));
  mLayout->Move(mPayloadLabel, QRect(half + 24, 198, 300, 20));
}

void JWTUI::SecretField_TextChanged() { Decode(); }

void JWTUI::TokenArea_TextChanged() { Decode(); }

// Copies what the last decode displayed: indented JSON, or the plain text when the part was not
// JSON. After a failed decode that is an empty string.
void JWTUI::CopyHeaderButton_Pressed() { QApplication::clipboard()->setText(CodeEditors::DocumentText(mHeaderArea)); }

void JWTUI::CopyPayloadButton_Pressed() { QApplication::clipboard()->setText(CodeEditors::DocumentText(mPayloadArea)); }

// Only the token is emptied; the secret stays and is used for the next token.
void JWTUI::ClearRequested() { SetToken(QString()); }

// The token is returned, not set here. If the secret differs from the one in the field, setText
// raises textChanged, so a decode with the token still in the area runs first.
QString JWTUI::SampleRequested() {
  mSecretField->setText(QString::fromLatin1(JwtDecoding::kSampleSecret));
  return JwtDecoding::SampleToken();
}

// Decode drops spaces and line breaks but not tabs, so without the trim a tab before the token
// would make its header invalid Base64.
void JWTUI::TextReceived(const QString& text) { SetToken(text.trimmed()); }

void JWTUI::SetToken(const QString& text) {
  mSettingToken = true;
  mTokenArea->SetText(text);
  mSettingToken = false;
  // Runs even when the new text equals the old, which also brings the relative times up to date.
  Decode();
}

void JWTUI::Decode() {
  // The clock is read once, so the claims are all measured against the same moment.
  const JwtDecoding::Decoded decoded = JwtDecoding::Decode(mTokenArea->Text(), ExactText::Get(mSecretField), mNow());
  // Written without looking at the outcome: after an error these strings are empty and clear the
  // previous token's results.
  mHeaderArea->SetText(decoded.header);
  mPayloadArea->SetText(decoded.payload);
  mClaimsArea->SetText(decoded.claims);
  // Emptied before the early return below, or a token that no longer decodes would keep the last
  // verdict.
  mSignatureLabel->setText(QString());
  ShowStatus(mStatusLabel, decoded.status, decoded.statusIsError);
  if (!decoded.verdict) return;
  using Kind = JwtDecoding::Verdict::Kind;
  const JwtDecoding::Verdict& verdict = *decoded.verdict;
  if (verdict.kind == Kind::Note) {
    ShowStatus(mSignatureLabel, verdict.text, false);
    return;
  }
  mSignatureLabel->setText(verdict.text);
  // Both Invalid and HeaderNotJson arrive here and are shown in the failure colour.
  ApplyColorPair(mSignatureLabel, QPalette::WindowText,
                 ColorPair::Single(verdict.kind == Kind::Verified ? kVerifiedColor : kFailedColor));
}
