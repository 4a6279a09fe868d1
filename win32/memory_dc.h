// MemoryDc: a memory device context compatible with another, deleted exactly once.
#pragma once

#include <windows.h>

#include "unique_owner.h"

class MemoryDc : public UniqueOwner<NullMeansNone<HDC, DeleteDC>> {
 public:
  explicit MemoryDc(HDC compatible_with) : UniqueOwner(CreateCompatibleDC(compatible_with)) {}
};
