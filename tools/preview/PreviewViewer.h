#pragma once

#include <QUrl>
#include <QWebEngineView>

#include <functional>

class PageServer;
class PreviewPage;
class QWebEngineProfile;

// The HTML viewer of the preview views. It shows pages made from text, in a
// private off-the-record profile of its own (nothing the pages do is kept
// on disk), with the navigation rules of PreviewPage. The page's own
// scripts may be switched off; the viewer's scripts run in a world of their
// own, apart from the page's, and so run either way.
class PreviewViewer : public QWebEngineView {
  Q_OBJECT
 public:
  explicit PreviewViewer(QWidget* parent = nullptr);
  ~PreviewViewer() override;

  // Loads `html` as a new page with no base location for relative
  // addresses. Any size of page loads.
  void LoadHTML(const QString& html);
  // Whether scripts in the page run.
  void SetPageScriptsEnabled(bool enabled);
  bool PageScriptsEnabled() const;
  // Runs `script` in the viewer's own world without waiting for it;
  // `done`, when given, gets its result later.
  void RunScript(const QString& script, const std::function<void(const QVariant&)>& done = {});
  // The page's vertical scroll offset in CSS pixels.
  double ScrollY() const;

  PreviewPage* Page() const { return mPage; }

 signals:
  // The page last asked for by LoadHTML finished loading.
  void DocumentComplete(const QUrl& url);
  // The page last loaded is no longer on show: the view went elsewhere,
  // or the process that rendered it ended.
  void PageLeft();

 private:
  QWebEngineProfile* mProfile;
  PageServer* mServer;
  PreviewPage* mPage;
};
