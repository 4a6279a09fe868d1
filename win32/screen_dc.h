// ScreenDc: the screen's device context for the life of one object, released exactly once.
#pragma once

#include <windows.h>

#include "unique_owner.h"

inline void ReleaseScreenDc(HDC dc) { ReleaseDC(nullptr, dc); }

class ScreenDc : public UniqueOwner<NullMeansNone<HDC, ReleaseScreenDc>> {
 public:
  ScreenDc() : UniqueOwner(GetDC(nullptr)) {}
};
