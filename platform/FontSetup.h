#pragma once

// Reading the desktop's font configuration (fontconfig parses a few dozen
// XML files) is the largest single piece of work before the main window's
// first picture, and nothing else needs it until the first text is laid out.
// It can run on a thread of its own while the application object and the
// menus are made: the configuration it leaves behind is the one Qt would
// have read itself, so every font comes out the same. The thread shares
// nothing with the window's thread but through fontconfig's own lock.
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

// Waits until the reading thread has ended. Later calls, and calls when
// nothing was started, return at once.
void Finish();

}  // namespace FontSetup
