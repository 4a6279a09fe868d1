// LocalMemory: the one owner of a block that the system allocated for the caller with LocalAlloc (a
// security descriptor made from its text form, say), freed exactly once with LocalFree.
#pragma once

#include <windows.h>

#include "unique_owner.h"

struct LocalMemoryTraits {
  using Handle = void*;
  static Handle None() { return nullptr; }
  static void Release(Handle memory) { LocalFree(memory); }
};

class LocalMemory : public UniqueOwner<LocalMemoryTraits> {
 public:
  using UniqueOwner::UniqueOwner;
};
