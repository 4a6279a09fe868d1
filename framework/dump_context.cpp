/*
 * Sends text straight to the debugger's output; numbers and addresses are formatted first and
 * passed to the char overload.
 */
#include "dump_context.h"

#include <cstdio>

CDumpContext afxDump;

CDumpContext& CDumpContext::operator<<(const char* text) {
  OutputDebugStringA(text);
  return *this;
}

CDumpContext& CDumpContext::operator<<(const wchar_t* text) {
  OutputDebugStringW(text);
  return *this;
}

CDumpContext& CDumpContext::operator<<(int value) {
  // The longest int, -2147483648, needs 12 characters with its null.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return *this << text;
}

CDumpContext& CDumpContext::operator<<(const void* address) {
  char text[24];
  std::snprintf(text, sizeof text, "$%p", address);
  return *this << text;
}
