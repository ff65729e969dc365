/*
 * A single file type is built on the first _Initialize call, owned by gAnyFile and listed in
 * gTypes as a bare pointer into it.
 */
#include "app/TextFiles.h"

#include <memory>

namespace {

std::unique_ptr<FileType> gAnyFile;
std::vector<const FileType*> gTypes;

}  // namespace

namespace TextFiles {

const FileType* AnyFile() { return gAnyFile.get(); }

const std::vector<const FileType*>& All() { return gTypes; }

void _Initialize() {
  // A second call must neither replace the object callers may point to nor list it twice.
  if (gAnyFile) return;
  gAnyFile = std::make_unique<FileType>();
  gAnyFile->Name = "AnyFile";
  gAnyFile->Imported = true;
  gAnyFile->ConformsTo = ", public.data";
  gTypes.push_back(gAnyFile.get());
}

}  // namespace TextFiles
