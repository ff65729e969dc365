#pragma once

#include <functional>

// Reading the desktop's font configuration (fontconfig parses a few dozen
// XML files) is the largest single piece of work before the main window's
// first picture, and nothing else needs it until the first text is laid out.
// It can run on a thread of its own while the application object and the
// menus are made: the configuration it leaves behind is the one Qt would
// have read itself, so every font comes out as before.
//
// The same thread can then take more process-wide work (ThenRun) once the
// application object exists; it ends after that work, and Finish waits for
// it. Nothing it runs may share mutable state with the window's thread
// except through Qt's and fontconfig's own locks.
namespace FontSetup {

// Starts reading the configuration on a thread of its own. Does nothing
// where the font library is not part of the process (it is looked up, not
// linked) or when already started.
void StartReading();

// Waits until the reading started by StartReading has finished; call before
// the first font is used, so that Qt finds the configuration ready instead
// of reading it a second time beside the thread. Returns at once when
// nothing was started.
void WaitUntilRead();

// Hands `work` to the reading thread, to run once the configuration is
// read. Only the first call counts, and only while the thread has not been
// told to finish; without a thread, the work is dropped: it may only ever
// do ahead what the window's thread would otherwise do itself.
void ThenRun(std::function<void()> work);

// Waits until the reading thread has ended, with any work handed to it.
// Call before the application object goes: the work uses it. Later calls,
// and calls when nothing was started, return at once.
void Finish();

}  // namespace FontSetup
