// LastError: the calling thread's last error as an HRESULT, for a call that failed and set it; E_FAIL for
// one that failed without saying why.
#pragma once

#include <windows.h>

inline HRESULT LastError() {
  const DWORD error = GetLastError();
  return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}
