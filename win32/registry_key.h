// RegistryKey: the one owner of an open registry key; the predefined roots are never closed.
#pragma once

#include <windows.h>

#include "unique_owner.h"

class RegistryKey : public UniqueOwner<NullMeansNone<HKEY, RegCloseKey>> {
 public:
  using UniqueOwner::UniqueOwner;

  void Close() { Reset(); }
};
