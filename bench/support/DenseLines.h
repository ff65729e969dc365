#pragma once

// One-line texts dense with what is costly to measure, about `bytes` of
// UTF-8 each, the same for every run (fixed seeds): random country flags,
// random emoji with joiners, skin tones and variation selectors, random
// words in ten scripts, and Hebrew, Arabic and Latin words among bidi
// controls. Shared by the benchmarks that set them beside ASCII of the same
// size.

#include <QString>

namespace DenseLines {

enum class Kind { Flags, Emoji, TenScripts, Bidi };

QString Make(Kind kind, qsizetype bytes);

}  // namespace DenseLines
