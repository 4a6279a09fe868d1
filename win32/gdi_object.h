// GdiObject: the one owner of a GDI object (a font, a brush, a bitmap), deleted exactly once.
#pragma once

#include <windows.h>

#include "unique_owner.h"

template <typename Object>
struct GdiObjectTraits {
  using Handle = Object;
  static Handle None() { return nullptr; }
  static void Release(Handle object) { DeleteObject(object); }
};

template <typename Object>
class GdiObject : public UniqueOwner<GdiObjectTraits<Object>> {
 public:
  using UniqueOwner<GdiObjectTraits<Object>>::UniqueOwner;
};
