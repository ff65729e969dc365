#pragma once

#include "app/views/ToolView.h"

class AnchorLayout;
class QPushButton;
class RoundedCard;

// A view whose card across the top starts with the input buttons: Open
// File... (when the view opens files), Clipboard, Sample and Clear.
class InputCardView : public ToolView {
 public:
  RoundedCard* Card1 = nullptr;
  // Null when the view opens no files.
  QPushButton* SelectFileButton = nullptr;
  QPushButton* ClipboardButton = nullptr;
  QPushButton* SampleButton = nullptr;
  QPushButton* ClearButton = nullptr;

  void SelectFileButton_Pressed();
  void ClipboardButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();

 protected:
  using ToolView::ToolView;

  // Card1 at (4, 4) in `layout`, 736 wide and `height` high, locked left,
  // top and right, with the buttons in a row at its top left (Sample
  // `sampleWidth` wide, where a view's design gives it less room). Returns
  // the card's own layout, for the view's other controls on it.
  AnchorLayout* PlaceInputCard(AnchorLayout* layout, int height, bool canOpenFiles, int sampleWidth = 80);
};
