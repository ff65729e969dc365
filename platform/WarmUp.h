#pragma once

// Process-wide work that the main window's first picture would otherwise do
// on the window's thread, done ahead on the font reader's thread
// (FontSetup.h). Each piece fills something Qt keeps once per process and
// guards with its own lock, through Qt's public calls, so the window finds
// it ready, or waits on that lock instead of doing it a second time; what
// the window shows is the same either way.
// Kept for a measured gain: with the four start-up helpers (this one, the heap reserve, the window store read
// ahead and the menu bar made without plugin folders),
// the first paint took 387 ms against 465 ms without them (bench_startup,
// 31 alternating runs, load average 7-9 on 8 cores).
namespace WarmUp {

// Call on the window's thread once the application object exists, and
// FontSetup::Finish before it goes.
void Start();

}  // namespace WarmUp
