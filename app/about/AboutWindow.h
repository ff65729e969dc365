#pragma once

#include <QWidget>

class AboutHost;
class QCheckBox;
class QLabel;
class QPainter;
class Canvas;

// What is running: the icon, name, version, a tagline counting the tools,
// links to the open-source notices and the vendor's web site, the switch of
// the automatic update check and the copyright line. Fixed size, modeless;
// at most one exists, and a closed one is deleted, so the next request reads
// everything again. Only the check box stores anything.
class AboutWindow : public QWidget {
  Q_OBJECT
 public:
  // The open About window, or a new one, shown.
  static AboutWindow* Instance();
  static AboutWindow* Existing();
  // The application's side of the window; set before the first window
  // opens, which throws std::logic_error while none is set.
  static void SetHost(AboutHost* host);

  // The host the web-site link shows and opens over https.
  static QString WebsiteHost();

  Canvas* IconCanvas() const { return mIconCanvas; }
  QLabel* NameLabel() const { return mNameLabel; }
  QLabel* VersionLabel() const { return mVersionLabel; }
  QLabel* TaglineLabel() const { return mTaglineLabel; }
  QLabel* CopyrightLabel() const { return mCopyrightLabel; }
  Canvas* NoticesLink() const { return mNoticesLink; }
  Canvas* WebsiteLink() const { return mWebsiteLink; }
  QCheckBox* UpdateCheckBox() const { return mUpdateCheckBox; }

 private:
  AboutWindow();
  void CreateControls();
  void Event_Opening();
  void IconCanvas_Paint(QPainter& g);
  void LinkCanvas_Paint(Canvas* link, QPainter& g, const QString& text);
  bool NoticesLink_MouseDown();
  bool WebsiteLink_MouseDown();
  void UpdateCheckBox_ValueChanged();

  Canvas* mIconCanvas = nullptr;
  QLabel* mNameLabel = nullptr;
  QLabel* mVersionLabel = nullptr;
  QLabel* mTaglineLabel = nullptr;
  QLabel* mCopyrightLabel = nullptr;
  Canvas* mNoticesLink = nullptr;
  Canvas* mWebsiteLink = nullptr;
  QCheckBox* mUpdateCheckBox = nullptr;
};
