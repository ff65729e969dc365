/*
 * Connects the mode segments and the style menu to HtmlEntities::Encode and Decode. Opening fills
 * the menu with its signals blocked, then sets up the controls and converts once; later changes
 * arrive through the handlers, and Convert reads mode and style from the widgets each time.
 */
#include "tools/escaping/HtmlEntityUI.h"

#include "editor/control/Editor.h"
#include "platform/Guarded.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/SegmentedButton.h"
#include "tools/escaping/HtmlEntities.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace FormControls;

namespace {

enum Mode { Encode = 0, Decode = 1 };

}  // namespace

HtmlEntityUI::HtmlEntityUI(QWidget* parent)
    : TextConverterView(parent, QStringLiteral("Encode"), QStringLiteral("Decode"), 180, QRect(204, 45, 380, 22)) {
  Guarded::Connect(mStyleMenu, &QComboBox::currentIndexChanged, this, &HtmlEntityUI::StyleMenu_SelectionChanged);

  TabOrder({mSelectFileButton, mClipboardButton, mSampleButton, mClearButton, mStyleMenu, mInputArea, mOutputArea,
            mCopyButton, mSwapButton});
}

void HtmlEntityUI::Opening() {
  SetUpAreas();
  {
    // The rows are in place before the menu may announce a choice.
    const QSignalBlocker quiet(mStyleMenu);
    // The row index is passed to Encode as the style number, so the order of the rows must match
    // styles 0 to 3.
    mStyleMenu->addItems({QStringLiteral("Special characters only (amp, lt, gt, quotes)"),
                          QStringLiteral("Non-ASCII as names (e.g. eacute)"),
                          QStringLiteral("Non-ASCII as decimal numbers"), QStringLiteral("Non-ASCII as hex numbers")});
    mStyleMenu->setCurrentIndex(0);
  }
  UpdateControls();
  Convert();
}

void HtmlEntityUI::StyleMenu_SelectionChanged() { Convert(); }

QString HtmlEntityUI::SampleRequested() {
  // The literal is split after \xA9 and \xAC because a hex escape takes every hex digit that
  // follows: the "e" and the "5" would otherwise become part of it.
  return QString::fromUtf8(
      "<p class=\"note\">Caf\xC3\xA9 & cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
      "e costs \xE2\x82\xAC"
      "5 \xE2\x80\x94 "
      "\xC2\xA9 2026</p>");
}

void HtmlEntityUI::TextReceived(const QString& text) {
  SetInput(text);
  // Sets the mode either way, so plain text arriving while Decode is selected goes back to Encode.
  mModeMenu->SetSelectedSegment(HtmlEntities::LooksEncoded(text) ? Decode : Encode);
  UpdateControls();
  Convert();
}

void HtmlEntityUI::Convert() {
  const bool encode = mModeMenu->SelectedSegment() == Encode;
  const int style = mStyleMenu->currentIndex();
  ShowConversion([encode, style](const QString& input) {
    return encode ? HtmlEntities::Encode(input, style) : HtmlEntities::Decode(input);
  });
}

// Decode takes no style, so the menu is shown only while encoding.
void HtmlEntityUI::UpdateControls() { mStyleMenu->setVisible(mModeMenu->SelectedSegment() == Encode); }
