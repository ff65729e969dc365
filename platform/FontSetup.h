#pragma once

// Reading the desktop's font configuration (fontconfig parses a few dozen
// XML files) is the largest single piece of work before the main window's
// first picture, and nothing else needs it until the first text is laid out.
// It can run on a thread of its own while the application object and the
// menus are made: the configuration it leaves behind is the one Qt would
// have read itself, so every font comes out as before. Once the application
// object exists, the same thread fills Qt's font database (every installed
// font registered), which the first font asked for would otherwise do on
// the user-interface thread; Qt's font database takes its own lock and may
// be used from any thread.
namespace FontSetup {

// Starts reading the configuration on a thread of its own. Does nothing
// where the font library is not part of the process (it is looked up, not
// linked) or when already started.
void StartReading();

// The application object exists: once the configuration is read, the
// thread fills Qt's font database too. Call right after making it, never
// after it is gone.
void ApplicationMade();

// Waits until the work started by StartReading has finished (the font
// database filled only when ApplicationMade was called before); call
// before the first font is used, so that Qt finds the configuration ready
// instead of reading it a second time beside the thread, and before the
// application object goes. Returns at once when nothing was started.
void WaitUntilRead();

}  // namespace FontSetup
