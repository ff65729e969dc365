/*
 * Lays out the view and keeps the output in step with the input and the controls. Segment presses,
 * the check box, typing, clearing, received text and opening all end in Convert, which copies the
 * current state into a Request. Converted turns that into output and status, directly for small
 * inputs or through LatestWork for large ones, and Show puts the result on screen. Where SetInput
 * replaces the text, mSettingInput mutes the change event, so the caller must run Convert itself
 * after setting any controls.
 */
#include "tools/encoding/URLToolsUI.h"

#include "app/widgets/PlainEditor.h"
#include "editor/control/Editor.h"
#include "editor/model/PreparedText.h"
#include "platform/LatestWork.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "tools/encoding/URLCoding.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

using namespace FormControls;

namespace {

// The values are positions in mModeMenu, so they must follow the order of its AddSegment calls.
// Parse, at 2, has no name here: Converted parses for any mode other than these two.
enum Mode { Encode = 0, Decode = 1 };
// Position of "Full URL" in mScopeMenu.
constexpr int kFullURL = 1;

// Both areas: wrapped, with a vertical scroll bar always shown; Tab moves on
// to the next control.
const PlainEditor::Options kInput{
    .horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAlwaysOn, .tabChangesFocus = true};
const PlainEditor::Options kOutput{
    .readOnly = true, .horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAlwaysOn, .tabChangesFocus = true};

}  // namespace

URLToolsUI::URLToolsUI(QWidget* parent) : InputCardView(parent), mWork(new LatestWork(this)) {
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  // The rectangles below are meant for this 744 by 776 size: 12 + 720 + 12 fills the width.
  auto* layout = new AnchorLayout(this, QSize(744, 776));
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges leftTopRight = leftTop | Qt::RightEdge;
  const Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;

  PlaceInputCard(layout, 72, false);

  mModeMenu = new SegmentedButton(this);
  mModeMenu->setObjectName(QStringLiteral("ModeMenu"));
  mModeMenu->AddSegment(QStringLiteral("Encode"), true);
  mModeMenu->AddSegment(QStringLiteral("Decode"));
  mModeMenu->AddSegment(QStringLiteral("Parse"));
  mModeMenu->SetTabStop(false);
  // Segments as wide as their captions need: the check box's caption beside
  // them fits the window's narrowest view.
  layout->Place(mModeMenu, QRect(12, 46, 198, 24), leftTop);
  Guarded::Connect(mModeMenu, &SegmentedButton::Pressed, this, &URLToolsUI::ModeMenu_Pressed);

  mScopeMenu = new SegmentedButton(this);
  mScopeMenu->setObjectName(QStringLiteral("ScopeMenu"));
  mScopeMenu->AddSegment(QStringLiteral("Component"), true);
  mScopeMenu->AddSegment(QStringLiteral("Full URL"));
  mScopeMenu->SetTabStop(false);
  layout->Place(mScopeMenu, QRect(222, 46, 170, 24), leftTop);
  Guarded::Connect(mScopeMenu, &SegmentedButton::Pressed, this, &URLToolsUI::ScopeMenu_Pressed);

  mPlusCheck = Check(QStringLiteral("PlusCheck"), QStringLiteral("Treat + as a space when decoding"), false, this);
  layout->Place(mPlusCheck, QRect(404, 47, 285, 20), leftTop);
  Guarded::Connect(mPlusCheck, &QCheckBox::toggled, this, &URLToolsUI::PlusCheck_ValueChanged);

  mInputLabel = Label(QStringLiteral("InputLabel"), QStringLiteral("Input"), LabelColors::Panel, this);
  layout->Place(mInputLabel, QRect(12, 80, 300, 20), leftTop);

  mInputArea = PlainEditor::Make(QStringLiteral("InputArea"), kInput, this);
  layout->Place(mInputArea, QRect(12, 100, 720, 220), leftTopRight);
  // The editor runs its event handlers under its own guard.
  mInputArea->Events.TextChanged = [this] {
    // Without this check, SetInput would start a conversion before TextReceived has chosen the
    // mode.
    if (!mSettingInput) InputArea_TextChanged();
  };

  mOutputLabel = Label(QStringLiteral("OutputLabel"), QStringLiteral("Output"), LabelColors::Panel, this);
  layout->Place(mOutputLabel, QRect(12, 332, 300, 20), leftTop);

  mOutputArea = PlainEditor::Make(QStringLiteral("OutputArea"), kOutput, this);
  layout->Place(mOutputArea, QRect(12, 352, 720, 344), leftTopRight | Qt::BottomEdge);

  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this, &URLToolsUI::CopyButton_Pressed, this);
  layout->Place(mCopyButton, QRect(12, 712, 80, 20), leftBottom);

  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  layout->Place(mStatusLabel, QRect(100, 714, 630, 20), leftBottom);

  TabOrder({ClipboardButton, SampleButton, ClearButton, mPlusCheck, mInputArea, mOutputArea, mCopyButton});
}

void URLToolsUI::Opening() {
  PrimaryInput = mInputArea;
  PlainEditor::SetFont(mInputArea, MonospaceFontName(), 13);
  PlainEditor::SetFont(mOutputArea, MonospaceFontName(), 13);
  // Fills in the first status: an empty input gives the prompt to enter text.
  Convert();
}

void URLToolsUI::ModeMenu_Pressed(int) { Convert(); }

void URLToolsUI::ScopeMenu_Pressed(int) { Convert(); }

void URLToolsUI::PlusCheck_ValueChanged() { Convert(); }

void URLToolsUI::InputArea_TextChanged() { Convert(); }

// Takes what the area shows, which during a background conversion is still the earlier output.
void URLToolsUI::CopyButton_Pressed() { QApplication::clipboard()->setText(mOutputArea->Text()); }

void URLToolsUI::ClearRequested() {
  SetInput(QString());
  Convert();
}

QString URLToolsUI::SampleRequested() {
  // Has a value for each of ParseURL's seven lines, two query parameters and an escape, "%20".
  return QStringLiteral("https://user@docs.example.com:8080/a/b%20c?q=mossglint&lang=en#top");
}

void URLToolsUI::TextReceived(const QString& text) {
  SetInput(text);
  // The trimmed, lower-case copy only picks the mode; the input area is given the text as
  // received.
  const QString t = text.trimmed().toLower();
  // URLs are tested first, since one containing "%20" would otherwise select Decode.
  if (t.startsWith(QLatin1StringView("http://")) || t.startsWith(QLatin1StringView("https://")) ||
      t.startsWith(QLatin1StringView("ftp://"))) {
    mModeMenu->SetSelectedSegment(2);
  } else if (URLCoding::LooksEncoded(t)) {
    mModeMenu->SetSelectedSegment(Decode);
  } else {
    mModeMenu->SetSelectedSegment(Encode);
  }
  Convert();
}

void URLToolsUI::Convert() {
  // The editor keeps the input exactly: CR LF is encoded as it is.
  Request request{.text = mInputArea->Text(),
                  .mode = mModeMenu->SelectedSegment(),
                  .fullURL = mScopeMenu->SelectedSegment() == kFullURL,
                  .plusAsSpace = mPlusCheck->isChecked()};
  // Counts UTF-16 units: with the default limit, 65535 are still converted at once and 65536 go to
  // the worker.
  if (request.text.size() < BackgroundFrom) {
    // Whatever still runs was for an older input or older options.
    mWork->Cancel();
    std::optional<DerizeVizo::PreparedText> none;
    Conversion conversion = Converted(request, std::nullopt, none);
    Show(conversion, nullptr);
    return;
  }
  struct Done {
    Conversion conversion;
    std::optional<DerizeVizo::PreparedText> ready;
  };
  // Read before the work starts, as the worker must not touch the widgets; its lambda holds only
  // the request and this number.
  const qint64 tabWidth = mOutputArea->TabWidth();
  mWork->Run(
      [request = std::move(request), tabWidth] {
        Done done;
        done.conversion = Converted(request, tabWidth, done.ready);
        return done;
      },
      [this](Done& done) { Show(done.conversion, done.ready ? &*done.ready : nullptr); });
}

URLToolsUI::Conversion URLToolsUI::Converted(const Request& request, std::optional<qint64> tabWidth,
                                             std::optional<DerizeVizo::PreparedText>& ready) {
  Conversion conversion;
  // The output stays empty too, so clearing the input also clears the output area.
  if (request.text.isEmpty()) {
    conversion.status = QStringLiteral("Enter a URL or some text.");
    return conversion;
  }
  if (request.mode == Encode) {
    conversion.status = QStringLiteral("Encoded.");
    if (!tabWidth) {
      conversion.output = URLCoding::PercentEncode(request.text, request.fullURL);
      return conversion;
    }
    // Percent encoding has no line ends and only printable ASCII.
    const QByteArray bytes = request.text.toUtf8();
    // The announced length must equal what EncodeTo writes, so both calls take the same bytes and
    // `fullURL`. `conversion.output` stays empty on this route.
    ready.emplace(DerizeVizo::PreparedText::OneLine{.printableAscii = true},
                  URLCoding::EncodedLength(bytes, request.fullURL), *tabWidth, [&](DerizeVizo::Latin1* cells) {
                    URLCoding::EncodeTo(bytes, request.fullURL, reinterpret_cast<char*>(cells));
                  });
    return conversion;
  }
  if (request.mode == Decode) {
    QByteArray decoded;
    // The text is not trimmed, so the position in the message fits the input as it stands in the
    // editor. On failure neither the output nor `ready` is set, and the old result gives way to
    // the error.
    const QString message = URLCoding::PercentDecode(request.text, request.plusAsSpace, decoded);
    if (!message.isEmpty()) {
      conversion.status = message;
      conversion.error = true;
      return conversion;
    }
    // Bytes that are not valid UTF-8 show as replacement characters.
    conversion.output = QString::fromUtf8(decoded);
    conversion.status = QStringLiteral("Decoded.");
  } else {
    conversion.output = URLCoding::ParseURL(request.text.trimmed());
    conversion.status = QStringLiteral("Parsed.");
  }
  // The string is moved away here, so from now on only `ready` holds the result.
  if (tabWidth) ready.emplace(std::move(conversion.output), *tabWidth);
  return conversion;
}

void URLToolsUI::Show(Conversion& conversion, DerizeVizo::PreparedText* ready) {
  // `ready` is null for direct conversions, failures and empty input; then `conversion.output` is
  // what counts.
  mOutputArea->SetText(ready, conversion.output);
  SetStatus(conversion.status, conversion.error);
}

void URLToolsUI::SetInput(const QString& text) {
  // The two assignments must enclose SetText, and the flag must be false again afterwards, or
  // typing would no longer convert.
  mSettingInput = true;
  mInputArea->SetText(text);
  mSettingInput = false;
}

void URLToolsUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }
