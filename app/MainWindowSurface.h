#pragma once

class QWidget;

// The main window's native surface. The previews' web views are drawn by
// OpenGL, and a window that holds one must put its picture together through
// OpenGL too: a window made for plain painting is destroyed and made again
// when the first web view joins it, and vanishes meanwhile (for seconds on
// a busy machine). So where the platform has OpenGL the main window is made
// with that surface from the start, without loading the web engine: a
// hidden OpenGL widget, never shown and so never set up, asks for it.
namespace MainWindowSurface {

// Call before `window`'s native window exists.
void PrepareForWebViews(QWidget* window);

}  // namespace MainWindowSurface
