#pragma once

class ToolView;

// Makes the preview tools' views. The views sit on Qt WebEngine, whose
// libraries take long to load and relocate, so the application keeps them
// in a module loaded the first time a preview opens (PreviewViewsLoaded.cpp),
// while tests and benchmarks link them in (PreviewViewsLinked.cpp): which
// file defines these is chosen at link time, by linking preview_app or
// preview_ui.
namespace PreviewViews {

// The module's entry points have this type.
using Maker = ToolView*();

ToolView* NewMarkdownView();
ToolView* NewHtmlPreviewView();

}  // namespace PreviewViews
