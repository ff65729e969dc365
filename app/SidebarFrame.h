#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <QtGlobal>

class QPainter;

// Everything one picture of the tool sidebar shows, read from the widget
// and the settings on the user-interface thread. The picture is a function
// of it alone, so it can be drawn on another thread and compared with what
// the widget would show at the time it paints.
struct SidebarFrame {
  struct Row {
    // Its top in the control.
    qint64 Top = 0;
    bool IsHeader = false;
    // The category on a header row, the tool's name on a tool row.
    QString Title;
    bool Selected = false;
    bool Hovered = false;
    bool Favorite = false;
    // The tool's badge.
    QColor BadgeColour;
    QString BadgeText;
    bool operator==(const Row&) const = default;
  };

  QSize Size;
  bool Dark = false;
  // The system font as Fonts::Resolved("System") gives it.
  QFont System;
  // With no rows at all, the message shown in their place ("|" between
  // lines).
  bool Empty = false;
  QString EmptyMessage;
  // The rows that show, at least in part, in list order.
  QList<Row> Rows;
  // The scroll bar's thumb, when the rows scroll.
  bool ShowsThumb = false;
  qint64 ThumbTop = 0;
  qint64 ThumbLength = 0;
  bool ThumbDragged = false;

  bool operator==(const SidebarFrame&) const = default;

  // Paints the picture on `g`, the control's top left at its origin. Asks
  // nothing of the widget, the settings or the desktop.
  void Paint(QPainter& g) const;
};
