// UniqueWindow: the one owner of a window, destroyed exactly once. A window that the system destroys
// on its own (with its owner, say) is given up through Forget when its WM_NCDESTROY arrives.
#pragma once

#include <windows.h>

#include "unique_owner.h"

class UniqueWindow : public UniqueOwner<NullMeansNone<HWND, DestroyWindow>> {
 public:
  using UniqueOwner::UniqueOwner;

  // The window keeps its handle while it is being destroyed, so its own messages still see it.
  void Destroy() { Reset(); }
};
