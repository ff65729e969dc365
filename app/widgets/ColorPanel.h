#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QColorDialog;
class QWidget;

// The system colour panel of a view: no control of its own in the view, it
// opens a non-modal QColorDialog (no alpha channel) on request and reports
// every colour the user moves to as ColorSelected; closing it with Cancel
// after that reports Cancelled, for the view to put back what it had when
// the panel opened. Open returns at once.
// The dialog belongs to the view's window and goes with it.
class ColorPanel : public QObject {
  Q_OBJECT
 public:
  // `owner` is the view; the panel is its child under `name`.
  ColorPanel(QWidget* owner, const QString& name);

  // Shows the panel at `initial` with `prompt` as its title, placed at the
  // frame given (the dialog grows to the size it needs).
  void Open(const QColor& initial, const QString& prompt, const QRect& frame = QRect(0, 0, 230, 415));

  // The dialog once the panel has been opened, else null.
  QColorDialog* Dialog() const;
  bool IsOpen() const;

 signals:
  void ColorSelected(const QColor& color);
  // Closed without a choice after reporting colours; `initial` is the
  // colour it opened on.
  void Cancelled(const QColor& initial);

 private:
  QWidget* mOwner;
  QPointer<QColorDialog> mDialog;
  QColor mInitial;
  // A colour has been reported since the panel opened.
  bool mBrowsed = false;
};
