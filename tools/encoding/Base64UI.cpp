#include "tools/encoding/Base64UI.h"

#include "base/ByteOrderMark.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/PlainEditor.h"
#include "app/widgets/PlainEditorLoad.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "base/NumberFormat.h"
#include "base/Utf8Text.h"
#include "editor/control/Editor.h"
#include "editor/model/PreparedText.h"
#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "tools/encoding/Base64Codec.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include <algorithm>
#include <optional>

using namespace FormControls;

Base64UI::Base64UI() : mWork(new LatestWork(this)) {
  setFocusPolicy(Qt::NoFocus);
  resize(744, 776);
  auto* layout = new AnchorLayout(this, {744, 776});
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;

  // Clipboard, Sample and Clear across the card's top; the clipboard button
  // keeps this view's own name for it.
  AnchorLayout* card = PlaceInputCard(layout, 72, false, 80, QStringLiteral("PasteButton"));
  PasteButton = ClipboardButton;

  ModeMenu = new SegmentedButton(Card1);
  ModeMenu->setObjectName("ModeMenu");
  ModeMenu->AddSegment("Encode", true);
  ModeMenu->AddSegment("Decode");
  ModeMenu->SetTabStop(false);
  card->Place(ModeMenu, {8, 42, 150, 24}, leftTop);
  Guarded::Connect(ModeMenu, &SegmentedButton::Pressed, this, &Base64UI::ModeMenu_Pressed);

  UrlSafeCheck = Check("UrlSafeCheck", "URL-safe", false, Card1);
  card->Place(UrlSafeCheck, {172, 43, 120, 20}, leftTop);
  Guarded::Connect(UrlSafeCheck, &QCheckBox::toggled, this, &Base64UI::UrlSafeCheck_ValueChanged);

  InputLabel = Label("InputLabel", "Input", LabelColors::Panel, this);
  layout->Place(InputLabel, {12, 80, 300, 20}, leftTop);

  InputArea = PlainEditor::Make("InputArea", {}, this);
  layout->Place(InputArea, {12, 100, 720, 280}, leftTop | Qt::RightEdge);
  // The editor runs its event handlers under its own guard.
  InputArea->Events.TextChanged = [this] { InputArea_TextChanged(); };
  mInputLoad = new PlainEditorLoad(InputArea);

  OutputLabel = Label("OutputLabel", "Output", LabelColors::Panel, this);
  layout->Place(OutputLabel, {12, 392, 300, 20}, leftTop);

  OutputArea = PlainEditor::Make("OutputArea", {.readOnly = true}, this);
  layout->Place(OutputArea, {12, 412, 720, 288}, leftTop | Qt::RightEdge | Qt::BottomEdge);

  CopyButton = ActionButton("CopyButton", "Copy", this, &Base64UI::CopyButton_Pressed, this);
  layout->Place(CopyButton, {12, 712, 80, 20}, Qt::LeftEdge | Qt::BottomEdge);

  SwapButton = ActionButton("SwapButton", "Swap", this, &Base64UI::SwapButton_Pressed, this);
  layout->Place(SwapButton, {100, 712, 80, 20}, Qt::LeftEdge | Qt::BottomEdge);

  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  layout->Place(StatusLabel, {192, 714, 540, 20}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

  TabOrder({PasteButton, ClearButton, UrlSafeCheck, InputArea, OutputArea, CopyButton, SwapButton, SampleButton});
}

void Base64UI::Opening() {
  PrimaryInput = InputArea;
  AcceptFileDrops(InputArea);
  PlainEditor::SetFont(InputArea, MonospaceFontName(), 13);
  PlainEditor::SetFont(OutputArea, MonospaceFontName(), 13);
  Convert();
}

void Base64UI::PasteButton_Pressed() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime == nullptr || !mime->hasText()) return;
  const QString text = mime->text();
  if (RefusedAsTooLarge(text)) return;
  SetInput(text);
}

void Base64UI::ClipboardButton_Pressed() { PasteButton_Pressed(); }

void Base64UI::ClearButton_Pressed() { SetInput(QString()); }

void Base64UI::ModeMenu_Pressed(int) { Convert(); }

void Base64UI::UrlSafeCheck_ValueChanged() { Convert(); }

void Base64UI::InputArea_TextChanged() {
  if (!mSettingInput) Convert();
}

void Base64UI::CopyButton_Pressed() { QApplication::clipboard()->setText(OutputArea->Text()); }

void Base64UI::SwapButton_Pressed() {
  const QString output = OutputArea->Text();
  if (output.isEmpty()) return;
  const bool wasEncode = ModeMenu->SelectedSegment() == 0;
  ModeMenu->SetSelectedSegment(wasEncode ? 1 : 0);
  if (wasEncode) {
    SetInput(output);
  } else {
    // The output came from a decode: encode its bytes, not its shown text.
    const QByteArray decoded = mDecodedBytes;
    SetInput(output, &decoded);
  }
}

void Base64UI::ClearRequested() { SetInput(QString()); }

void Base64UI::FileError(const QString& message) { SetStatus(message, true); }

void Base64UI::FileLoaded(const QString& text, const QString&) { SetInput(text); }

QString Base64UI::SampleRequested() { return QStringLiteral("Hello from Mossglint!"); }

void Base64UI::TextReceived(const QString& text) { SetInput(text); }

void Base64UI::SetInput(const QString& text, const QByteArray* bytes) {
  mSwappedText = bytes != nullptr ? text : QString();
  mSwappedBytes = bytes != nullptr ? *bytes : QByteArray();
  // The editor holds exactly the text it was given: reading 10 MB back out
  // of it would only copy them again. A big text is converted on one worker
  // while another makes its characters and lines ready for the input area,
  // so the window never waits for either.
  mInputLoad->Put(text, BackgroundFrom, mSettingInput);
  ConvertText(text);
}

void Base64UI::Convert() { ConvertText(mInputLoad->Pending() ? mInputLoad->PendingText() : InputArea->Text()); }

void Base64UI::ConvertText(const QString& input) {
  const bool encode = ModeMenu->SelectedSegment() == 0;
  if (input.isEmpty()) {
    mWork->Cancel();
    Conversion prompt;
    prompt.status = QString("Type or paste some text to ") + (encode ? "encode." : "decode.");
    Show(prompt);
    return;
  }
  Request request;
  request.text = input;
  request.urlSafe = UrlSafeCheck->isChecked();
  if (encode) {
    request.swappedText = mSwappedText;
    request.swappedBytes = mSwappedBytes;
  }
  if (input.size() < BackgroundFrom) {
    // Whatever still runs was for an older input or older options.
    mWork->Cancel();
    Show(encode ? EncodeText(request) : DecodeText(request));
    return;
  }
  // Away from this thread the output is made ready for the editor too
  // (taking 14 million characters in is then a swap). Always: an encoding
  // (and most decoded text) is written straight into the new store, so
  // loading in place would save no memory, only first make the characters
  // as a string and then copy them on this thread.
  struct Converted {
    Conversion conversion;
    std::optional<DerizeVizo::PreparedText> ready;
  };
  const qint64 tabWidth = OutputArea->TabWidth();
  mWork->Run(
      [request = std::move(request), encode, tabWidth] {
        Converted converted;
        converted.conversion =
            encode ? EncodeReady(request, tabWidth, converted.ready) : DecodeReady(request, tabWidth, converted.ready);
        return converted;
      },
      [this](Converted& converted) { Show(converted.conversion, converted.ready ? &*converted.ready : nullptr); });
}

namespace {

// A big text is coded in parts on threads of their own, one a 2 MB, up to
// four: most of the time goes on the first touch of the fresh memory the
// result is written to, which the parts share out.
int PartsFor(const QString& text) { return int(std::clamp<qint64>(text.size() >> 21, 1, 4)); }

bool EncodesSwappedBytes(const QString& text, const QString& swappedText) {
  return !swappedText.isEmpty() && text == swappedText;
}

QString EncodedStatus(qint64 bytes, qint64 characters) {
  return "Encoded " + NumberFormat::Format(bytes, "#,0") + " bytes to " + NumberFormat::Format(characters, "#,0") +
         " characters.";
}

}  // namespace

Base64UI::Conversion Base64UI::EncodeText(const Request& request) {
  Base64Codec::EncodedText encoded;
  if (EncodesSwappedBytes(request.text, request.swappedText)) {
    encoded.text = Base64Codec::Encode(request.swappedBytes, request.urlSafe);
    encoded.bytes = request.swappedBytes.size();
  } else {
    encoded = Base64Codec::EncodeText(request.text, request.urlSafe);
  }
  Conversion conversion;
  conversion.status = EncodedStatus(encoded.bytes, encoded.text.size());
  conversion.output = std::move(encoded.text);
  return conversion;
}

Base64UI::Conversion Base64UI::EncodeReady(const Request& request, qint64 tabWidth,
                                           std::optional<DerizeVizo::PreparedText>& ready) {
  const bool swapped = EncodesSwappedBytes(request.text, request.swappedText);
  qint64 bytes = 0;
  qint64 length = 0;
  // Base64 has no line ends: the output is one line, and its alphabet is
  // printable ASCII.
  const auto place = [&](qint64 count, const Base64Codec::EncodedWriter& write) {
    bytes = count;
    length = Base64Codec::EncodedLength(bytes, request.urlSafe);
    ready.emplace(DerizeVizo::PreparedText::OneLine{.printableAscii = true}, length, tabWidth,
                  [&](DerizeVizo::Latin1* cells) { write(reinterpret_cast<char*>(cells)); });
  };
  if (swapped)
    place(request.swappedBytes.size(),
          [&](char* out) { Base64Codec::EncodeTo(request.swappedBytes, request.urlSafe, out); });
  else
    Base64Codec::EncodeTextInParts(request.text, request.urlSafe, PartsFor(request.text), place);
  Conversion conversion;
  conversion.status = EncodedStatus(bytes, length);
  return conversion;
}

// A file saved with a byte-order mark: the mark is no Base64 character.
static QString WithoutMark(const QString& text) { return ByteOrderMark::LengthAtStart(text) ? text.sliced(1) : text; }

Base64UI::Conversion Base64UI::DecodeText(const Request& request) {
  Conversion conversion = Describe(Base64Codec::Decode(WithoutMark(request.text)));
  // Every decoded character shows, a byte-order mark at the start too.
  const QByteArray& bytes = conversion.decodedBytes;
  if (!conversion.error)
    conversion.output = Utf8Text::Decode(std::string_view(bytes.constData(), size_t(bytes.size())));
  return conversion;
}

Base64UI::Conversion Base64UI::DecodeReady(const Request& request, qint64 tabWidth,
                                           std::optional<DerizeVizo::PreparedText>& ready) {
  Conversion conversion = Describe(Base64Codec::Decode(WithoutMark(request.text), PartsFor(request.text)));
  if (conversion.error) return conversion;
  const std::string_view bytes(conversion.decodedBytes.constData(), size_t(conversion.decodedBytes.size()));
  // Decoded text of characters below 256 goes straight into the store's
  // cells; other UTF-8 too, a byte a character where it can (a few wider
  // characters kept beside the cells), and only bytes that are not UTF-8
  // through a string.
  const qsizetype length = Utf8Text::Latin1Size(bytes);
  if (length >= 0)
    ready.emplace(length, tabWidth, [&](DerizeVizo::Latin1* cells) { Utf8Text::DecodeLatin1(bytes, cells); });
  else
    ready.emplace(DerizeVizo::PreparedText::Utf8{conversion.decodedBytes}, tabWidth);
  return conversion;
}

Base64UI::Conversion Base64UI::Describe(const Base64Codec::Decoded& decoded) {
  Conversion conversion;
  switch (decoded.outcome) {
    case Base64Codec::Decoded::Outcome::UnexpectedCharacter:
      conversion.status = "Not valid Base64: unexpected character '" + decoded.character + "' at position " +
                          NumberFormat::Format(decoded.position, "#,0") + ".";
      conversion.error = true;
      return conversion;
    case Base64Codec::Decoded::Outcome::BadLength:
      conversion.status = "Not valid Base64: the length is not valid.";
      conversion.error = true;
      return conversion;
    case Base64Codec::Decoded::Outcome::Ok:
      break;
  }
  conversion.status = "Decoded " + NumberFormat::Format(qint64(decoded.bytes.size()), "#,0") + " bytes.";
  conversion.decodedBytes = decoded.bytes;
  return conversion;
}

void Base64UI::Show(const Conversion& conversion, DerizeVizo::PreparedText* ready) {
  // An error empties the output.
  OutputArea->SetText(ready, conversion.output);
  SetStatus(conversion.status, conversion.error);
  mDecodedBytes = conversion.decodedBytes;
}

void Base64UI::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }
