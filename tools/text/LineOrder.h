#pragma once

#include <QStringView>

#include <span>

// Sorting a million lines into the order of their UTF-16 code units, the
// order QStringView's operator< gives (a line that is the beginning of
// another comes first). A plain std::sort spends most of its time comparing
// whole strings that share long beginnings ("item-1...", "item-2...") and
// reaching into the text for each comparison; this sorts by eight bytes of
// each line copied beside it, and only lines that tie on them are looked at
// again, from where the tie ends.
namespace LineOrder {

// Ascending; lines that compare equal are identical, so their order cannot show.
void Sort(std::span<QStringView> lines);

}  // namespace LineOrder
