/*
 * Keeps the five texts given at construction in const members, which the getters return unchanged
 * for the tool's whole life. A class that overrides neither CreateView nor Detect has no view and
 * scores 0 for any text.
 */
#include "app/ToolBase.h"

#include "app/views/ToolView.h"

ToolBase::ToolBase(QString toolName, QString category, QString description, QString keywords, QString iconText)
    : mToolName(std::move(toolName)),
      mCategory(std::move(category)),
      mDescription(std::move(description)),
      mKeywords(std::move(keywords)),
      mIconText(std::move(iconText)) {}

QString ToolBase::Category() const { return mCategory; }

ToolView* ToolBase::CreateView() { return nullptr; }

QString ToolBase::Description() const { return mDescription; }

qint64 ToolBase::Detect(const QString&) const { return 0; }

QString ToolBase::IconText() const { return mIconText; }

QString ToolBase::Keywords() const { return mKeywords; }

// A tool without a view may be passed null here; the text is then dropped.
void ToolBase::ReceiveText(ToolView* view, const QString& text) {
  if (view != nullptr) view->ReceiveText(text);
}

QString ToolBase::ToolName() const { return mToolName; }
