#pragma once

#include "tools/preview/PreviewPairView.h"

class QCheckBox;
class SegmentedButton;

// The HTML Preview view: an HTML editor above the page it makes, shown at
// the full width or at a tablet's or a phone's. Each rendering loads the
// whole page again and scrolls it back to where the last one was. Scripts
// in the page run only while "Run scripts" is ticked.
class HtmlPreviewUI : public PreviewPairView {
  Q_OBJECT
 public:
  HtmlPreviewUI();

  QCheckBox* ScriptsCheck;
  SegmentedButton* ViewportMenu;
  QPushButton* BrowserButton;
  QPushButton* SaveButton;

  // The page for the current input and "Run scripts" state.
  QString PageSource() const;
  void Render() override;

  qint64 ScrollY() const { return mScrollY; }
  bool PageLoaded() const { return mPageLoaded; }

 protected:
  void Opening() override;
  void Arrange() override;
  QString SampleRequested() override;
  void Viewer_DocumentComplete() override;
  void Viewer_PageLeft() override;

 private:
  void ScriptsCheck_ValueChanged();
  void ViewportMenu_Pressed();
  void BrowserButton_Pressed();
  void SaveButton_Pressed();

  // The page's vertical offset, read before each reload and restored after.
  qint64 mScrollY = 0;
  // True from a page's completed load until the next reload starts.
  bool mPageLoaded = false;
};
