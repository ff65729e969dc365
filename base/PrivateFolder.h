#pragma once

#include <QString>

// A folder that is this user's alone: a real folder (not a link to one),
// owned by the effective user, with mode exactly 0700. Another local user
// can neither read what is in it nor remove or replace it, so a file that
// other programs look for there by its name (a socket, a page for the
// browser) is the one this user put there.
//
// Failures throw std::runtime_error with a sentence that names the folder
// and the cause.
namespace PrivateFolder {

enum class Missing {
  // A missing folder is made (with mode 0700; not its parents).
  Make,
  // A missing folder is a failure.
  Fail,
};

// Checks the folder at `path`; `what` names it in a failure's sentence
// ("the runtime folder"), `missing` says what a missing one is.
void Ensure(const QString& path, const QString& what, Missing missing);

}  // namespace PrivateFolder
