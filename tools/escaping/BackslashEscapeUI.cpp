/*
 * Connects the style menu and two check boxes to the BackslashEscape functions. Opening fills the
 * menu and restores the stored style before the first conversion; after that each handler ends in
 * Convert, which reads the controls afresh, so no copy of their state is kept here. Where the mode
 * or style may have changed, UpdateControls runs before Convert.
 */
#include "tools/escaping/BackslashEscapeUI.h"

#include "editor/control/Editor.h"
#include "platform/Guarded.h"
#include "app/Settings.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/SegmentedButton.h"
#include "tools/escaping/BackslashEscape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

using namespace FormControls;
using namespace Anchors;

namespace {

// Compared with SelectedSegment(), so the values must stay in step with the order of the mode
// segments.
enum Mode { Escape = 0, Unescape = 1 };

const QString kSettingKey = QStringLiteral("escapeStyle");

}  // namespace

BackslashEscapeUI::BackslashEscapeUI(QWidget* parent)
    : TextConverterView(parent, QStringLiteral("Escape"), QStringLiteral("Unescape"), 170, QRect(194, 45, 230, 22)) {
  mNonAsciiCheck = Check(QStringLiteral("NonAsciiCheck"), QStringLiteral("Escape non-ASCII"), false, this);
  mLayout->Place(mNonAsciiCheck, QRect(436, 47, 140, 20), kLeftTop);
  mWrapCheck = Check(QStringLiteral("WrapCheck"), QStringLiteral("Add quotes"), false, this);
  mLayout->Place(mWrapCheck, QRect(584, 47, 140, 20), kLeftTop);

  Guarded::Connect(mStyleMenu, &QComboBox::currentIndexChanged, this, &BackslashEscapeUI::StyleMenu_SelectionChanged);
  Guarded::Connect(mNonAsciiCheck, &QCheckBox::toggled, this, &BackslashEscapeUI::NonAsciiCheck_ValueChanged);
  Guarded::Connect(mWrapCheck, &QCheckBox::toggled, this, &BackslashEscapeUI::WrapCheck_ValueChanged);

  TabOrder({mSelectFileButton, mClipboardButton, mSampleButton, mClearButton, mStyleMenu, mNonAsciiCheck, mWrapCheck,
            mInputArea, mOutputArea, mCopyButton, mSwapButton});
}

void BackslashEscapeUI::Opening() {
  SetUpAreas();
  {
    // The menu would announce its first row as a choice and store it.
    const QSignalBlocker quiet(mStyleMenu);
    mStyleMenu->addItems(BackslashEscape::StyleNames());
    const qint64 stored = Settings::GetInteger(kSettingKey, 0);
    // The stored number may lie outside the menu, so it is clamped to the six rows: 9 selects row
    // 5 and -3 selects row 0.
    mStyleMenu->setCurrentIndex(static_cast<int>(std::max<qint64>(0, std::min<qint64>(5, stored))));
  }
  // The blocked menu has not called its handler, so both steps are made here.
  UpdateControls();
  Convert();
}

void BackslashEscapeUI::StyleMenu_SelectionChanged() {
  Settings::SetInteger(kSettingKey, mStyleMenu->currentIndex());
  Settings::Save();
  UpdateControls();
  Convert();
}

void BackslashEscapeUI::NonAsciiCheck_ValueChanged() { Convert(); }

void BackslashEscapeUI::WrapCheck_ValueChanged() { Convert(); }

QString BackslashEscapeUI::SampleRequested() {
  // The sample is plain text with quotes, a tab and backslashes, which shows something only when
  // escaping.
  mModeMenu->SetSelectedSegment(Escape);
  UpdateControls();
  return QString::fromUtf8("He said \"hi\" and left.\nTab:\tcaf\xC3\xA9 \xF0\x9F\x91\x8B  C:\\temp\\notes.txt");
}

void BackslashEscapeUI::TextReceived(const QString& text) {
  SetInput(text);
  // Switches in one direction only: text that does not look escaped leaves the chosen mode alone.
  if (BackslashEscape::LooksEscaped(text)) mModeMenu->SetSelectedSegment(Unescape);
  UpdateControls();
  Convert();
}

void BackslashEscapeUI::Convert() {
  const bool escape = mModeMenu->SelectedSegment() == Escape;
  const int style = mStyleMenu->currentIndex();
  const bool nonAscii = mNonAsciiCheck->isChecked();
  const bool wrap = mWrapCheck->isChecked();
  // The lambda holds copies of the settings and touches no widget. `wrap` means adding quotes in
  // one direction and stripping them in the other.
  ShowConversion([escape, style, nonAscii, wrap](const QString& input) {
    return escape ? BackslashEscape::Escape(input, style, nonAscii, wrap)
                  : BackslashEscape::Unescape(input, style, wrap);
  });
}

void BackslashEscapeUI::UpdateControls() {
  const bool escaping = mModeMenu->SelectedSegment() == Escape;
  mWrapCheck->setText(escaping ? QStringLiteral("Add quotes") : QStringLiteral("Remove quotes"));
  // Only styles 0 to 2 offer the non-ASCII choice, and Unescape takes no such argument.
  mNonAsciiCheck->setEnabled(escaping && mStyleMenu->currentIndex() <= 2);
  mWrapCheck->setEnabled(true);
}
