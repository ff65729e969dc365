#pragma once

// Leaks that the web engine, fontconfig, udev, D-Bus, the Wayland client
// library and Mesa's EGL driver make themselves, left out of a test program's leak check in an
// AddressSanitizer build (and out of a fuzz target's, fuzz/FuzzLeaks.h).
// The engine's Chromium keeps objects alive past exit on purpose,
// fontconfig, udev and D-Bus (which a window on a real X server talks to)
// keep their set-up until the process ends, and so does a native Wayland
// client: the toolkit binds the compositor's globals as it starts and never
// releases them, and Mesa's EGL driver, which a Wayland window's GL context
// loads, keeps a block of its display set-up for the life of the process.
// None of that is ours to mend.
// Every other leak is reported as before, including a block that our own
// code loses while one of these libraries calls it back. In other builds
// this does nothing.
namespace LibraryLeaks {

// Call once at the start of main: registers the exit handler that runs a
// leak check of its own before LeakSanitizer's, and marks the libraries' own
// leaked blocks as ignored so that LeakSanitizer's check passes over them.
void LeaveOutAtExit();

// Marks the blocks the libraries have lost so far as ignored, now: for a
// program that asks LeakSanitizer for a leak check of its own while it runs
// (a fuzz target, before libFuzzer's check after an input). Returns how many
// of the libraries' leaks were left out.
int LeaveOutNow();

}  // namespace LibraryLeaks
