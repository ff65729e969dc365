#pragma once

// The XML document the benchmarks format: a catalog of book records on one
// line (no white space between elements), with attributes, an entity, a
// comment and non-ASCII text in each record, grown until it reaches `size`
// bytes. The engine's benchmark and the window's use the same one, so their
// figures can be read side by side.

#include <QByteArray>

QByteArray XmlCatalog(qsizetype size);
