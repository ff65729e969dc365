#pragma once

#include "base/PrivateFolder.h"

#include <QByteArray>
#include <QString>

// The user's own folder under the system's temporary folder, for files that
// other programs open (the preview page for the browser). The shared
// temporary folder is writable by everyone, so a fixed file name there
// could be planted beforehand as a link to another file; this folder is
// made with mode 0700 and, when it exists already, used only if it is the
// user's alone (base/PrivateFolder.h).
//
// Failures throw std::runtime_error with a sentence that names the cause.
namespace PrivateTempFolder {

// "mossglint-<user id>" under `base`, made when missing unless `missing`
// says otherwise.
QString Path(const QString& base, PrivateFolder::Missing missing = PrivateFolder::Missing::Make);
// The same under the system's temporary folder (SystemBase).
QString Path(PrivateFolder::Missing missing = PrivateFolder::Missing::Make);

// The system's temporary folder as an absolute path: TMPDIR when it names
// an existing folder by an absolute path, else /tmp. (The toolkit's own
// answer is empty for a TMPDIR that does not exist and relative to the
// working folder for a relative one, so two starts from different folders
// would look for the same file in different places.)
QString SystemBase();

// Writes `bytes` to the file `name` in the folder through QSaveFile; a link
// at that name is replaced, never followed. Returns the file's path.
QString WriteFile(const QString& base, const QString& name, const QByteArray& bytes);

}  // namespace PrivateTempFolder
