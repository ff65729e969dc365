#pragma once

// A counted reference to a line record. A table holds one record per line,
// millions of them, so a record carries its own count (no control block
// beside it) and comes from the editor's object pool; it is freed when the
// last reference goes.
//
//   TextLinePtr line = MakeTextLine(offset, length, delimiterLength, tabWidth, indent, continuedFrom);

#include "editor/model/CountedRef.h"

#include <QtGlobal>

namespace DerizeVizo {

class TextLine;

void RetainRecord(const TextLine* line) noexcept;
void ReleaseRecord(const TextLine* line) noexcept;

using TextLinePtr = CountedRef<TextLine>;

// A new line record (the arguments are TextLine's), with one reference.
TextLinePtr MakeTextLine(qint64 offset, qint64 length, qint64 delimiterLength, qint64 tabWidth, qint64 indent,
                         qint64 continuedFromLine);

}  // namespace DerizeVizo
