#pragma once

// The application's side of the parts below it that need something of it:
// the update check (the version and its settings), the About window (the
// tools and the vendor's site) and the small windows (the shared menu bar).
// They know only the interfaces they declare; the application object hands
// them these at its construction.
namespace ShellHosts {

void Install();

}  // namespace ShellHosts
