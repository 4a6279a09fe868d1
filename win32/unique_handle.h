// UniqueHandle: the one owner of a kernel handle such as an open file; null and INVALID_HANDLE_VALUE
// both mean none.
#pragma once

#include <windows.h>

#include "unique_owner.h"

class UniqueHandle : public UniqueOwner<NullMeansNone<HANDLE, CloseHandle>> {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : UniqueOwner(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}

  void Close() { Reset(); }
};
