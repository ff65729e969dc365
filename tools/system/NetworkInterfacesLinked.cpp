/*
 * Calls Read directly and returns the entries it appended.
 */
#include "tools/system/NetworkInterfaces.h"

namespace NetworkInterfaces {

Entries List() {
  Entries entries;
  Read(entries);
  return entries;
}

}  // namespace NetworkInterfaces
