/*
 * Lays out a card's input buttons from left to right and passes their presses on to ToolView's
 * actions. The overload with separate arguments only fills an InputRow and calls the other, which
 * does the placing.
 */
#include "app/views/InputCardView.h"

#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"

#include <QPushButton>

using namespace FormControls;

AnchorLayout* InputCardView::PlaceInputCard(AnchorLayout* layout, int height, bool canOpenFiles, int sampleWidth,
                                            const QString& clipboardName) {
  InputRow row;
  row.canOpenFiles = canOpenFiles;
  row.sampleWidth = sampleWidth;
  row.clipboardName = clipboardName;
  return PlaceInputCard(layout, height, row);
}

AnchorLayout* InputCardView::PlaceInputCard(AnchorLayout* layout, int height, const InputRow& row) {
  Card1 = Card("Card1", this);
  layout->Place(Card1, {4, 4, 736, height}, Anchors::kLeftTopRight);
  // The card's controls sit in its own coordinates: the view's less (4, 4).
  auto* card = new AnchorLayout(Card1, {736, height});

  constexpr int kFileWidth = 100;
  int left = 8;
  // Each button starts 8 pixels after the one before it. With Open File and the default widths,
  // the x positions are 8, 116 (8 + 100 + 8), 214 for Sample and 302 for Clear.
  const auto place = [&](QPushButton* button, int width) {
    card->Place(button, {left, 8, width, 20}, Anchors::kLeftTop);
    left += width + 8;
    return button;
  };
  if (row.canOpenFiles) {
    SelectFileButton = place(
        ActionButton("SelectFileButton", "Open File\u2026", this, &InputCardView::SelectFileButton_Pressed, Card1),
        kFileWidth);
  } else if (row.keepFilePlace) {
    // The same step as placing the button would take, so Clipboard starts at 116 either way.
    left += kFileWidth + 8;
  }
  ClipboardButton =
      place(ActionButton(row.clipboardName, row.clipboardCaption, this, &InputCardView::ClipboardButton_Pressed, Card1),
            row.clipboardWidth);
  for (const auto& [button, width] : row.afterClipboard) place(button, width);
  if (row.sampleWidth > 0) {
    SampleButton = place(ActionButton("SampleButton", "Sample", this, &InputCardView::SampleButton_Pressed, Card1),
                         row.sampleWidth);
  }
  // The last step already added 8 pixels, which are taken off again here: a clearGap of 8 changes
  // nothing, one of 20 moves Clear 12 further right.
  left += row.clearGap - 8;
  ClearButton = place(ActionButton("ClearButton", "Clear", this, &InputCardView::ClearButton_Pressed, Card1), 70);
  return card;
}

void InputCardView::SelectFileButton_Pressed() { OpenTextFile(); }

void InputCardView::ClipboardButton_Pressed() { PasteInput(); }

void InputCardView::SampleButton_Pressed() { LoadSample(); }

void InputCardView::ClearButton_Pressed() { ClearInput(); }
