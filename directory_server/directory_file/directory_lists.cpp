/*
 * Reports an out-of-range slot on stderr and aborts, in builds that define
 * DIRECTORY_SLOTS_CHECKED.
 */
#include "directory_file.h"

#include <cstdio>
#include <cstdlib>

#ifdef DIRECTORY_SLOTS_CHECKED
void RefuseSlotOutsideTheLists(int slot) {
  std::fprintf(stderr, "Slot %d is outside the directory's lists, which hold slots 0 to %d.\n", slot,
               DirectoryList::kSlots - 1);
  std::fflush(stderr);
  std::abort();
}
#endif
