#pragma once

#include <QString>

// The documents the preview views load for "Sample": lines joined by LF,
// with no line end after the last line.
namespace PreviewSamples {

QString Markdown();  // 23 lines
QString Html();      // 24 lines

}  // namespace PreviewSamples
