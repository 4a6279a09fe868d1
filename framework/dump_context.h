// Where Dump writes: the debugger's output, through the system's debug-string channel.
#pragma once

#include <windows.h>

class CDumpContext {
 public:
  CDumpContext& operator<<(const char* text);
  CDumpContext& operator<<(const wchar_t* text);
  CDumpContext& operator<<(int value);
  CDumpContext& operator<<(const void* address);
};

// The dump context of diagnostic builds.
extern CDumpContext afxDump;
