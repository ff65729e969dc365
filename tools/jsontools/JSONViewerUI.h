#pragma once

#include "app/views/ToolView.h"
#include "json/JSONNode.h"

#include <QStringList>
#include <QTimer>

class JSONTreeModel;
class JSONTreeView;
class LatestWork;
class QLabel;
class QLineEdit;
class QPushButton;
class RoundedCard;

// The JSON Viewer view: a document as a tree list (Key, Value, Type) built
// lazily as rows expand, with find, Next, Copy Path and Copy Value. A text of
// BackgroundFrom UTF-16 units or more is parsed on a worker thread: the list
// is empty and the status says so until the document shows, unless a newer
// text has superseded it.
class JSONViewerUI : public ToolView {
  Q_OBJECT
 public:
  JSONViewerUI();

  // Replaces the shown document by the one parsed (strictly) from the text.
  void LoadText(const QString& text);

  // Texts from this size on are parsed away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;

  RoundedCard* Card1;
  QPushButton* OpenButton;
  QPushButton* PasteButton;
  QPushButton* ExpandAllButton;
  QPushButton* CollapseAllButton;
  QLineEdit* FindField;
  QPushButton* NextButton;
  JSONTreeView* JSONTree;
  QLabel* StatusLabel;
  QPushButton* CopyPathButton;
  QPushButton* CopyValueButton;
  JSONTreeModel* Model;
  // The search runs this long after the last change of the find field, so
  // typing stays responsive on a large document.
  QTimer mFindTimer;

  void OpenButton_Pressed();
  void PasteButton_Pressed();
  void ExpandAllButton_Pressed();
  void CollapseAllButton_Pressed();
  void FindField_TextChanged();
  void NextButton_Pressed();
  void CopyPathButton_Pressed();
  void CopyValueButton_Pressed();
  void JSONTree_SelectionChanged();

  const QStringList& Matches() const { return mMatches; }

 protected:
  void Opening() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  void TextReceived(const QString& text) override;

 private:
  // A parsed document, or the parser's description of what is wrong.
  struct Parsed {
    JSONNodePtr root;
    QString error;
  };
  static Parsed Parse(const QString& text);
  void Show(const Parsed& parsed);
  void Search();
  void GoToMatch(qint64 index);
  void SetStatus(const QString& text, bool isError);

  JSONNodePtr mRoot;
  LatestWork* mWork;
  QStringList mMatches;
  qint64 mMatchIndex = 0;
};
