#pragma once

#include <QAction>

// A tool's entry in the Tools menu: caption and tag are the tool's name;
// choosing it shows the tool in the main window.
class ToolMenuItem : public QAction {
  Q_OBJECT
 public:
  ToolMenuItem(const QString& toolName, QObject* parent);

  QString Tag() const;
};
