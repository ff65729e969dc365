#include "markdown/render/ToHTML.h"

#include "markdown/model/MKDocument.h"
#include "markdown/parser/MKParser.h"
#include "markdown/render/MKHTMLRenderer.h"

namespace DuvavozeZiz {

QString ToHTML(const QString& markdown) {
  static MKParser parser;
  const std::shared_ptr<MKDocument> document = parser.ParseSource(markdown);
  MKHTMLRenderer renderer;
  return renderer.VisitDocument(*document).value_or(QString());
}

}  // namespace DuvavozeZiz
