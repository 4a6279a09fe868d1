// LocalMemory: the one owner of a block that the system allocated for the caller with LocalAlloc (a
// security descriptor made from its text form, say), freed exactly once with LocalFree.
#pragma once

#include <windows.h>

#include "unique_owner.h"

class LocalMemory : public UniqueOwner<NullMeansNone<HLOCAL, LocalFree>> {
 public:
  using UniqueOwner::UniqueOwner;
};
