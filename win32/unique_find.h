// UniqueFind: the one owner of a directory search (FindFirstFileW), closed exactly once with FindClose;
// INVALID_HANDLE_VALUE means none.
#pragma once

#include <windows.h>

#include "unique_owner.h"

struct DirectorySearchTraits {
  using Handle = HANDLE;
  static Handle None() { return INVALID_HANDLE_VALUE; }
  static void Release(Handle search) { FindClose(search); }
};

class UniqueFind : public UniqueOwner<DirectorySearchTraits> {
 public:
  using UniqueOwner::UniqueOwner;

  void Close() { Reset(); }
};
