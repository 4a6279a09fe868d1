#include "dialer.h"

namespace {

HRESULT LastError() {
  const DWORD error = GetLastError();
  return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

}  // namespace

HRESULT Dialer::Bind(DialPhoneRoutine& routine) {
  if (!routine_) {
    UniqueModule library(
        LoadLibraryExW(L"ringer.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!library) return LastError();
    const FARPROC found = GetProcAddress(library.get(), "DialPhone");
    if (!found) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    library_ = std::move(library);
    routine_ = reinterpret_cast<DialPhoneRoutine>(reinterpret_cast<void*>(found));
  }
  routine = routine_;
  return S_OK;
}
