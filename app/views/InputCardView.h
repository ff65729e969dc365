#pragma once

#include "app/views/ToolView.h"

#include <QString>

#include <utility>
#include <vector>

class AnchorLayout;
class QPushButton;
class RoundedCard;

// A view whose card across the top starts with the input buttons: Open
// File... (when the view opens files), Clipboard, Sample (when it offers a
// sample) and Clear.
class InputCardView : public ToolView {
 public:
  RoundedCard* Card1 = nullptr;
  // Null when the view opens no files.
  QPushButton* SelectFileButton = nullptr;
  QPushButton* ClipboardButton = nullptr;
  // Null when the view offers no sample.
  QPushButton* SampleButton = nullptr;
  QPushButton* ClearButton = nullptr;

  // Open a file, paste, load the sample and clear through ToolView; a view
  // whose buttons act otherwise overrides them.
  virtual void SelectFileButton_Pressed();
  virtual void ClipboardButton_Pressed();
  virtual void SampleButton_Pressed();
  virtual void ClearButton_Pressed();

 protected:
  using ToolView::ToolView;

  // Card1 at (4, 4) in `layout`, 736 wide and `height` high, locked left,
  // top and right, with the buttons in a row at its top left (Sample
  // `sampleWidth` wide, where a view's design gives it less room). Returns
  // the card's own layout, for the view's other controls on it. The
  // clipboard button is named `clipboardName`, for views that call it
  // otherwise.
  AnchorLayout* PlaceInputCard(AnchorLayout* layout, int height, bool canOpenFiles, int sampleWidth = 80,
                               const QString& clipboardName = QStringLiteral("ClipboardButton"));

  // The row of buttons for a card that differs from the common one.
  struct InputRow {
    bool canOpenFiles = false;
    // Without Open File…, its place stays empty: the card lines up with
    // those of views that open files.
    bool keepFilePlace = false;
    QString clipboardName = QStringLiteral("ClipboardButton");
    QString clipboardCaption = QStringLiteral("Clipboard");
    int clipboardWidth = 90;
    // The view's own buttons, placed after the clipboard button in this
    // order, each at its width.
    std::vector<std::pair<QPushButton*, int>> afterClipboard = {};
    // 0 for a view that offers no sample: no Sample button is made.
    int sampleWidth = 80;
    // The room left before Clear, where a design leaves more than between
    // the other buttons.
    int clearGap = 8;
  };
  AnchorLayout* PlaceInputCard(AnchorLayout* layout, int height, const InputRow& row);
};
