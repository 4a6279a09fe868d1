// UniqueHandle: the one owner of a kernel handle such as an open file; null and INVALID_HANDLE_VALUE
// both mean none.
#pragma once

#include <windows.h>

#include "unique_owner.h"

struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle None() { return nullptr; }
  static void Release(Handle handle) { CloseHandle(handle); }
};

class UniqueHandle : public UniqueOwner<KernelHandleTraits> {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : UniqueOwner(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}

  void Close() { Reset(); }
};
