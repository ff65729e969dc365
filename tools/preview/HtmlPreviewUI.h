#pragma once

#include "app/ToolView.h"

class AnchorLayout;
class PreviewViewer;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class RoundedCard;
class SegmentedButton;

namespace DerizeVizo {
class Editor;
}

// The HTML Preview view: an HTML editor above the page it makes, shown at
// the full width or at a tablet's or a phone's. Each rendering loads the
// whole page again and scrolls it back to where the last one was. Scripts
// in the page run only while "Run scripts" is ticked.
class HtmlPreviewUI : public ToolView {
  Q_OBJECT
 public:
  HtmlPreviewUI();

  RoundedCard* Card1;
  QPushButton* SelectFileButton;
  QPushButton* ClipboardButton;
  QPushButton* SampleButton;
  QPushButton* ClearButton;
  QCheckBox* ScriptsCheck;
  SegmentedButton* ViewportMenu;
  QLabel* InputLabel;
  QLabel* PreviewLabel;
  DerizeVizo::Editor* InputArea;
  PreviewViewer* Viewer;
  QPushButton* BrowserButton;
  QPushButton* SaveButton;
  QLabel* StatusLabel;

  // The page for the current input and "Run scripts" state.
  QString PageSource() const;
  void Render();

  qint64 ScrollY() const { return mScrollY; }
  bool PageLoaded() const { return mPageLoaded; }
  // Null until the input first changes.
  QTimer* RenderTimer() const { return mRenderTimer; }

 protected:
  void Opening() override;
  void Arrange() override;
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void SelectFileButton_Pressed();
  void ClipboardButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void ScriptsCheck_ValueChanged();
  void ViewportMenu_Pressed();
  void InputArea_TextChanged();
  void Viewer_DocumentComplete();
  void BrowserButton_Pressed();
  void SaveButton_Pressed();
  void RenderTimerFired();
  void SetInput(const QString& text);
  void SetStatus(const QString& text, bool isError);

  AnchorLayout* mLayout = nullptr;
  QTimer* mRenderTimer = nullptr;
  // The page's vertical offset, read before each reload and restored after.
  qint64 mScrollY = 0;
  // True from a page's completed load until the next reload starts.
  bool mPageLoaded = false;
};
