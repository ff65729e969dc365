#pragma once

#include <QIcon>

#include <functional>

// An icon that is made only when something first asks what it looks like
// (a pixmap, a paint, its sizes, whether it is null), for an icon a control
// must hold from the start but seldom shows: making it may read image files
// and look up the image format plug-ins, work a window that never shows the
// control never needs. Every answer is the made icon's; copies share what
// was made until one of them is changed.
namespace DeferredIcon {

// An icon made by `make` at the first question; `make` runs at most once
// per icon and its copies.
QIcon Make(std::function<QIcon()> make);

}  // namespace DeferredIcon
