#pragma once

#include "app/ToolView.h"

#include <memory>

class AnchorLayout;
class PreviewViewer;
class QLabel;
class QPushButton;
class QTimer;
class RoundedCard;

namespace DerizeVizo {
class Editor;
}

// The Markdown Preview view: a Markdown editor above a live preview. The
// first rendering loads a page; once that page has loaded, later renderings
// only swap its content, so the preview keeps its place while the user types.
class MarkdownUI : public ToolView {
  Q_OBJECT
 public:
  MarkdownUI();

  RoundedCard* Card1;
  QPushButton* SelectFileButton;
  QPushButton* ClipboardButton;
  QPushButton* SampleButton;
  QPushButton* ClearButton;
  QLabel* InputLabel;
  QLabel* PreviewLabel;
  DerizeVizo::Editor* InputArea;
  PreviewViewer* Viewer;
  QPushButton* CopyButton;
  QPushButton* SaveButton;
  QLabel* StatusLabel;

  // The fragment of the last successful rendering.
  const QString& HTML() const { return mHTML; }
  bool PageReady() const { return mPageReady; }
  // Null until the input first changes.
  QTimer* RenderTimer() const { return mRenderTimer; }
  // True from handing the page an update until the page has taken it in.
  bool UpdateInFlight() const { return mUpdateInFlight; }

  void Render();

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
  void InputArea_TextChanged();
  void Viewer_DocumentComplete();
  void Viewer_PageLeft();
  void CopyButton_Pressed();
  void SaveButton_Pressed();
  void RenderTimerFired();
  void SendUpdate();
  void SetInput(const QString& text);
  void SetStatus(const QString& text, bool isError);

  AnchorLayout* mLayout = nullptr;
  QString mHTML;
  // True while the loaded page can take updates in place; a new load, a
  // departure from the page or the end of its render process clear it.
  bool mPageReady = false;
  QTimer* mRenderTimer = nullptr;
  // A long document can take the page longer to take in than the typing
  // delay: a rendering made meanwhile waits, and only the latest one, so
  // the page never falls more than one update behind.
  bool mUpdateInFlight = false;
  bool mUpdateWaiting = false;
  // Counts pages that went away, so that a late answer from one is ignored.
  quint64 mPageSerial = 0;
  // Answers from the page can arrive while the view is being destroyed.
  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};
