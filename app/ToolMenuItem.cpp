/*
 * Stores the tool's name as the action's data, which the trigger handler reads back to activate
 * the tool while an App exists.
 */
#include "app/ToolMenuItem.h"

#include "app/App.h"
#include "platform/Guarded.h"

ToolMenuItem::ToolMenuItem(const QString& toolName, QObject* parent) : QAction(toolName, parent) {
  setData(toolName);
  setCheckable(true);
  setEnabled(true);
  Guarded::Connect(this, &QAction::triggered, this, [this] {
    if (App* app = App::Instance()) app->ActivateTool(Tag());
  });
}

QString ToolMenuItem::Tag() const { return data().toString(); }
