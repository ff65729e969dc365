#pragma once

#include <QString>
#include <QStringView>

// Text for a message that may quote characters of the user's input. A
// control character draws as nothing, or cuts the message short where it
// is copied (NUL), a lone surrogate draws as a box or nothing, and a format
// character (a bidirectional override, a zero-width space, a byte order
// mark) draws as nothing or reorders the text after it. Each of them is
// shown instead in a visible form: C0 controls and DEL as their control
// pictures (U+2400-U+2421), the others as "U+XXXX". A zero-width joiner or
// non-joiner between two letters, marks or emoji stays, since it joins them
// (emoji sequences, Indic scripts), as do the tags of an emoji flag.
//
// Applied where a message is shown, never inside the engines, whose
// message texts stay as they are written.
namespace VisibleText {

QString Of(QStringView text);

}  // namespace VisibleText
