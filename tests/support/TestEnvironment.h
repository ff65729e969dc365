#pragma once

#include <string>

// The fixed surroundings every test program runs in: no real user settings,
// en_US number and date formats, one time zone, the offscreen platform for
// widgets. Called by the test main before the application object exists.
namespace TestEnvironment {

// The zone every test program starts in; tests that need another zone
// inject it into the code under test instead of changing this.
inline constexpr const char* kTimeZone = "UTC";

void PrepareProcess(bool gui);
void PrepareApplication();

// The fresh home folder this test program runs in (removed at exit).
std::string HomeForTesting();

}  // namespace TestEnvironment
