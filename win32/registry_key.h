// RegistryKey: the one owner of an open registry key; the predefined roots are never closed.
#pragma once

#include <windows.h>

#include "unique_owner.h"

struct RegistryKeyTraits {
  using Handle = HKEY;
  static Handle None() { return nullptr; }
  static void Release(Handle key) { RegCloseKey(key); }
};

class RegistryKey : public UniqueOwner<RegistryKeyTraits> {
 public:
  using UniqueOwner::UniqueOwner;

  void Close() { Reset(); }
};
