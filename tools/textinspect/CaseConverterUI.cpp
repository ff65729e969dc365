#include "tools/textinspect/CaseConverterUI.h"

#include "app/Settings.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/PlainEditor.h"
#include "app/widgets/PlainEditorLoad.h"
#include "editor/control/Editor.h"
#include "editor/model/PreparedText.h"
#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "tools/textinspect/CaseConverter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

using namespace FormControls;
using namespace Anchors;

namespace {

const QString kSettingKey = QStringLiteral("caseStyle");

}  // namespace

CaseConverterUI::CaseConverterUI(QWidget* parent) : InputCardView(parent), mWork(new LatestWork(this)) {
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  PlaceInputCard(layout, 40, false);

  mInputLabel = Label(QStringLiteral("InputLabel"), QStringLiteral("Text"), LabelColors::Panel, this);
  layout->Place(mInputLabel, QRect(12, 52, 300, 20), kLeftTop);
  // Unwrapped, both scroll bars; Tab types a tab.
  mInputArea = PlainEditor::Make(QStringLiteral("InputArea"), {}, this);
  layout->Place(mInputArea, QRect(12, 72, 720, 190), kLeftTopRight);
  mInputLoad = new PlainEditorLoad(mInputArea);

  mStyleLabel = Label(QStringLiteral("StyleLabel"), QStringLiteral("Convert to"), LabelColors::Panel, this);
  layout->Place(mStyleLabel, QRect(12, 274, 80, 20), kLeftTop);
  mStyleMenu = new QComboBox(this);
  mStyleMenu->setObjectName(QStringLiteral("StyleMenu"));
  layout->Place(mStyleMenu, QRect(96, 272, 200, 22), kLeftTop);

  mOutputArea = PlainEditor::Make(QStringLiteral("OutputArea"), {.readOnly = true}, this);
  layout->Place(mOutputArea, QRect(12, 304, 720, 392), kAll);

  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this, &CaseConverterUI::CopyButton_Pressed, this);
  layout->Place(mCopyButton, QRect(12, 712, 80, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  layout->Place(mStatusLabel, QRect(100, 714, 632, 20), kLeftRightBottom);

  // The editor runs its event handlers under its own guard.
  mInputArea->Events.TextChanged = [this] {
    if (!mSettingInput) InputArea_TextChanged();
  };
  Guarded::Connect(mStyleMenu, &QComboBox::currentIndexChanged, this, &CaseConverterUI::StyleMenu_SelectionChanged);

  TabOrder({ClipboardButton, SampleButton, ClearButton, mInputArea, mStyleMenu, mOutputArea, mCopyButton});
}

void CaseConverterUI::Opening() {
  PrimaryInput = mInputArea;
  AcceptFileDrops(mInputArea);
  PlainEditor::SetFont(mInputArea, MonospaceFontName(), 13);
  PlainEditor::SetFont(mOutputArea, MonospaceFontName(), 13);
  {
    // The menu would announce its first row as a choice and store it; the
    // stored style is selected below, with every row in place.
    const QSignalBlocker quiet(mStyleMenu);
    mStyleMenu->addItems(CaseConverter::StyleNames());
    const qint64 stored = Settings::GetInteger(kSettingKey, 0);
    mStyleMenu->setCurrentIndex(
        static_cast<int>(std::max<qint64>(0, std::min<qint64>(mStyleMenu->count() - 1, stored))));
  }
  SetInput(QStringLiteral("the quick brown fox jumpsOver theLazy_dog"));
}

void CaseConverterUI::InputArea_TextChanged() { Convert(); }

void CaseConverterUI::StyleMenu_SelectionChanged() {
  Settings::SetInteger(kSettingKey, mStyleMenu->currentIndex());
  Settings::Save();
  Convert();
}

void CaseConverterUI::CopyButton_Pressed() {
  QApplication::clipboard()->setText(mOutputArea->Text());
  SetStatus(QStringLiteral("Copied."), false);
}

void CaseConverterUI::ClearRequested() { SetInput(QString()); }

void CaseConverterUI::FileError(const QString& message) { SetStatus(message, true); }

void CaseConverterUI::FileLoaded(const QString& text, const QString&) { SetInput(text); }

QString CaseConverterUI::SampleRequested() {
  return QStringLiteral("the quick brown fox jumpsOver theLazy_dog\nmy_function_name\nHTTPServerError");
}

void CaseConverterUI::TextReceived(const QString& text) { SetInput(text); }

void CaseConverterUI::Convert() { ConvertText(mInputLoad->Pending() ? mInputLoad->PendingText() : mInputArea->Text()); }

void CaseConverterUI::ConvertText(const QString& input) {
  const qint64 style = mStyleMenu->currentIndex();
  if (input.size() < BackgroundFrom) {
    // Whatever still runs was for an older input or an older style.
    mWork->Cancel();
    Show(CaseConverter::Convert(input, style), QStringView(input).trimmed().isEmpty());
    return;
  }
  // Away from this thread the output's lines are made ready for the output
  // area too, unless the area would load it faster in place.
  struct Converted {
    QString output;
    bool blank = false;
    std::optional<DerizeVizo::PreparedText> ready;
  };
  const std::optional<qint64> tabWidth = mOutputArea->PreparationTabWidth();
  mWork->Run(
      [input, style, tabWidth] {
        Converted converted{CaseConverter::Convert(input, style), QStringView(input).trimmed().isEmpty(), std::nullopt};
        // The area's store holds the output from here on: no second copy
        // stays beside the line records the preparation goes on to make.
        if (tabWidth) converted.ready.emplace(std::move(converted.output), *tabWidth);
        return converted;
      },
      [this](Converted& converted) {
        Show(converted.output, converted.blank, converted.ready ? &*converted.ready : nullptr);
      });
}

void CaseConverterUI::Show(const QString& output, bool blank, DerizeVizo::PreparedText* ready) {
  mOutputArea->SetText(ready, output);
  SetStatus(blank ? QStringLiteral("Type or paste some text to convert it.") : QString(), false);
}

void CaseConverterUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }

void CaseConverterUI::SetInput(const QString& text) {
  // The area holds exactly the text it was given: reading 10 MB back out of
  // it would only copy them again. A big text is converted on one worker
  // while another makes its characters and lines ready for the input area,
  // so the window waits for neither.
  mInputLoad->Put(text, BackgroundFrom, mSettingInput);
  ConvertText(text);
}
