#pragma once

#include "app/ITool.h"

// The base of every tool class: holds the five descriptive texts and gives
// the default behaviour (no view, score 0, text passed to the view). A tool
// class adds a constructor without arguments that passes its five texts, a
// CreateView making its view, and perhaps its own Detect.
class ToolBase : public ITool {
 public:
  ToolBase(QString toolName, QString category, QString description, QString keywords, QString iconText);

  QString Category() const override;
  ToolView* CreateView() override;
  QString Description() const override;
  qint64 Detect(const QString& text) const override;
  QString IconText() const override;
  QString Keywords() const override;
  void ReceiveText(ToolView* view, const QString& text) override;
  QString ToolName() const override;

 private:
  const QString mToolName;
  const QString mCategory;
  const QString mDescription;
  const QString mKeywords;
  const QString mIconText;
};
