// The benchmark's documents, at a small size, written exactly as recorded:
// README-like prose, nested lists, pipe tables, nested quotes, code, and
// lists and quotes nested far deeper with code inside reach paths
// (containers inside containers, deferred code lines, table cells, lazy
// lines, references defined once and used throughout) in numbers and
// mixtures the conformance examples do not. A change made for speed must not
// change a byte of the HTML.

#include "bench/markdown/MarkdownShapes.h"
#include "markdown/render/ToHTML.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The size the fixtures were made at.
constexpr size_t kFixtureSize = 24000;

TEST(MKDocumentShapes, EveryShapeRendersAsRecorded) {
  for (const MarkdownShapes::ShapeName& shape : MarkdownShapes::All()) {
    SCOPED_TRACE(shape.name);
    QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/markdown/shapes/%1.html").arg(QLatin1String(shape.name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string markdown = MarkdownShapes::Generate(shape.shape, kFixtureSize);
    const QString html = DuvavozeZiz::ToHTML(QString::fromUtf8(markdown.data(), qsizetype(markdown.size())));
    EXPECT_EQ(html.toUtf8().toStdString(), file.readAll().toStdString());
  }
}

}  // namespace
