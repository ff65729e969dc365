#pragma once

#include <QUrl>
#include <QWebEngineView>

#include <functional>

class PageServer;
class PreviewPage;
class QTimer;
class QWebEngineProfile;

// The HTML viewer of the preview views. It shows pages made from text, in a
// private off-the-record profile of its own (nothing the pages do is kept
// on disk), with the navigation rules of PreviewPage. The page's own
// scripts may be switched off; the viewer's scripts run in a world of their
// own, apart from the page's, and so run either way.
//
// A page script that never returns keeps the page's renderer process busy
// for good, and every later page would wait behind it. So a page with
// scripts that has not finished loading within the render budget has its
// renderer ended (and is loaded once more in a fresh one), and so has a
// page whose scripts are switched off; the next page always gets a renderer
// that answers. The time a page's dialog waits for the user is not loading
// time. Hiding the viewer or switching the page's scripts off ends the
// page's dialogs.
class PreviewViewer : public QWebEngineView {
  Q_OBJECT
 public:
  // Milliseconds a page with scripts may take to load before its renderer
  // is ended; a second more for each megabyte of the page, and twice as
  // long for the second try.
  static constexpr int kRenderBudget = 5000;

  explicit PreviewViewer(QWidget* parent = nullptr);
  ~PreviewViewer() override;

  // Loads `html` as a new page with no base location for relative
  // addresses. Any size of page loads.
  void LoadHTML(const QString& html);
  // Whether scripts in the page run. Switching them off ends the renderer,
  // in case a script of the page never returns.
  void SetPageScriptsEnabled(bool enabled);
  bool PageScriptsEnabled() const;
  // Runs `script` in the viewer's own world without waiting for it;
  // `done`, when given, gets its result later.
  void RunScript(const QString& script, const std::function<void(const QVariant&)>& done = {});
  // The page's vertical scroll offset in CSS pixels.
  double ScrollY() const;

  PreviewPage* Page() const { return mPage; }
  void SetRenderBudgetForTesting(int milliseconds);

 signals:
  // The page last asked for by LoadHTML finished loading.
  void DocumentComplete(const QUrl& url);
  // The page last loaded is no longer on show: the view went elsewhere,
  // or the process that rendered it ended.
  void PageLeft();
  // The page last asked for did not load within the render budget, twice,
  // and its renderer was ended.
  void RenderAbandoned();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void StartLoad();
  void EndRenderer();
  void RendererEnded();
  void BudgetSpent();

  QWebEngineProfile* mProfile;
  PageServer* mServer;
  PreviewPage* mPage;
  QTimer* mBudget;
  int mBaseBudgetMs = kRenderBudget;
  // The budget of the page on show; 0: none.
  int mBudgetMs = 0;
  // What was left of it when a dialog of the page's stopped it; 0: nothing.
  int mBudgetLeftMs = 0;
  quint64 mEndSerial = 0;
  // A load for the page on show waits while its renderer is being ended.
  bool mEnding = false;
  bool mLoadWaiting = false;
  // The page on show, kept for one more try.
  QByteArray mPageBytes;
  // The page on show has been loaded once more after its budget ran out,
  // or given up on after that.
  bool mRetried = false;
  bool mAbandoned = false;
};
