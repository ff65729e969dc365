#pragma once

#include "app/views/InputCardView.h"

#include <QByteArray>
#include <QString>

#include <optional>

class LatestWork;
class PlainEditorLoad;
class QCheckBox;
class QLabel;
class QPushButton;
class SegmentedButton;

namespace Base64Codec {
struct Decoded;
}

namespace DerizeVizo {
class Editor;
class PreparedText;
}  // namespace DerizeVizo

// The Base64 view: input above, output below, converted on every change.
// Both texts live in plain editors, which lay out only what is in sight, so
// a 10 MB input and its one-line encoding show at once. An input of
// BackgroundFrom UTF-16 units or more is converted on a worker thread: its
// output and status show when it is done, unless a newer input or option
// has superseded it. Such an input is made ready for the input area on a
// worker thread too, while it is being converted.
class Base64UI : public InputCardView {
  Q_OBJECT
 public:
  Base64UI();

  // Card1, ClearButton and SampleButton come from InputCardView; the card's
  // clipboard button is this view's PasteButton.
  QPushButton* PasteButton;
  SegmentedButton* ModeMenu;
  QCheckBox* UrlSafeCheck;
  QLabel* InputLabel;
  DerizeVizo::Editor* InputArea;
  QLabel* OutputLabel;
  DerizeVizo::Editor* OutputArea;
  QPushButton* CopyButton;
  QPushButton* SwapButton;
  QLabel* StatusLabel;

  // Inputs from this size on are converted away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;

  void PasteButton_Pressed();
  void ModeMenu_Pressed(int segment);
  void UrlSafeCheck_ValueChanged();
  void InputArea_TextChanged();
  void CopyButton_Pressed();
  void SwapButton_Pressed();

  // The card's buttons: Clipboard and Clear replace the input and leave the
  // focus where it is.
  void ClipboardButton_Pressed() override;
  void ClearButton_Pressed() override;

 protected:
  void Opening() override;
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  // What a conversion shows; decodedBytes are those of a successful decode.
  struct Conversion {
    QString output;
    QString status;
    bool error = false;
    QByteArray decodedBytes;
  };
  // The input, the options and what a swap left, as a conversion reads them.
  struct Request {
    QString text;
    bool urlSafe = false;
    QString swappedText;
    QByteArray swappedBytes;
  };

  void Convert();
  // Convert with the input's text, when the caller has it at hand.
  void ConvertText(const QString& input);
  // Both only read their request, so they run on any thread.
  static Conversion EncodeText(const Request& request);
  static Conversion DecodeText(const Request& request);
  // EncodeText for the output area: the encoding is written straight into
  // `ready`'s store, a byte a character, with no string made; the
  // conversion has the status only.
  static Conversion EncodeReady(const Request& request, qint64 tabWidth,
                                std::optional<DerizeVizo::PreparedText>& ready);
  // The same for DecodeText: the decoded text goes into `ready`, its
  // characters written straight into the store when all are below 256.
  static Conversion DecodeReady(const Request& request, qint64 tabWidth,
                                std::optional<DerizeVizo::PreparedText>& ready);
  // A decode's status, error and bytes, without its output.
  static Conversion Describe(const Base64Codec::Decoded& decoded);
  // Shows a conversion; `ready`, when given, is its output made ready for
  // the output area.
  void Show(const Conversion& conversion, DerizeVizo::PreparedText* ready = nullptr);
  void SetStatus(const QString& text, bool isError);
  // Replaces the input and converts once; `bytes`, when given, are what
  // the text stands for (see mSwappedBytes).
  void SetInput(const QString& text, const QByteArray* bytes = nullptr);

  // While SetInput replaces the input: its change runs no conversion of
  // its own, SetInput converts once afterwards.
  bool mSettingInput = false;
  // The bytes of the last successful decode. Decoded bytes that are not
  // UTF-8 show with U+FFFD; when Swap moves such an output into the input,
  // encoding uses these bytes for as long as the input holds that text, so
  // a round trip gives back the original Base64.
  QByteArray mDecodedBytes;
  QByteArray mSwappedBytes;
  QString mSwappedText;
  // Every conversion supersedes the one still working here.
  LatestWork* mWork;
  // A big input on its way into the input area.
  PlainEditorLoad* mInputLoad;
};
