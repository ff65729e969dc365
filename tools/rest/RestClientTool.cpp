/*
 * Gives the app shell the tool's name, group and search words, scores incoming text for it, and
 * builds its view through RestClientView::New.
 */
#include "tools/rest/RestClientTool.h"

#include "tools/rest/RestClientView.h"
#include "tools/rest/RestSupport.h"

RestClientTool::RestClientTool()
    : ToolBase(QStringLiteral("REST Client"), QStringLiteral("Network"),
               QStringLiteral("Send HTTP requests, inspect the response, import and export cURL commands"),
               QStringLiteral("rest api http request client get post put delete patch curl headers endpoint json "
                              "web service"),
               QStringLiteral("API")) {}

ToolView* RestClientTool::CreateView() { return RestClientView::New(); }

qint64 RestClientTool::Detect(const QString& text) const {
  // The cURL test runs first and gets the text as it came; the address test trims it.
  if (RestSupport::LooksLikeCurl(text)) return 95;
  return RestSupport::IsBareUrl(QStringView(text).trimmed()) ? 30 : 0;
}
