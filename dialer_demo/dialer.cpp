#include "dialer.h"

#include <type_traits>

#include "last_error.h"

HRESULT Dialer::Bind(DialPhoneRoutine& routine) {
  if (!routine_) {
    LoadedLibrary library(L"ringer.dll", LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library) return LastError();
    const auto found = library.Export<std::remove_pointer_t<DialPhoneRoutine>>("DialPhone");
    if (!found) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    library_ = std::move(library);
    routine_ = found;
  }
  routine = routine_;
  return S_OK;
}
