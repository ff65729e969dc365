#pragma once

// Process-wide work that the main window's first picture would otherwise do
// on the window's thread, done ahead on the font reader's thread
// (FontSetup.h). Each piece fills something Qt keeps once per process and
// guards with its own lock, through Qt's public calls, so the window finds
// it ready, or waits on that lock instead of doing it a second time; what
// the window shows is the same either way.
namespace WarmUp {

// Call on the window's thread once the application object exists, and
// FontSetup::Finish before it goes.
void Start();

}  // namespace WarmUp
