// GdiObject: the one owner of a GDI object (a font, a brush, a bitmap), deleted exactly once.
#pragma once

#include <windows.h>

#include "unique_owner.h"

template <typename Object>
class GdiObject : public UniqueOwner<NullMeansNone<Object, DeleteObject>> {
 public:
  using UniqueOwner<NullMeansNone<Object, DeleteObject>>::UniqueOwner;
};
