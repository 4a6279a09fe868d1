// The two ways in which the library describes a failure to its caller: the error object that a failing
// method leaves (a late-bound caller gets it in its EXCEPINFO, a script in Err.Description, a caller
// through the function table from GetErrorInfo), and the EXCEPINFO of a late-bound call that is refused
// before any method runs. Either names the class's programmatic identifier as its source.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>
#include <string_view>

#include "roster_private.h"

namespace roster {

// Sets this thread's error object for a method of `of`'s interface, its source the class's programmatic
// identifier, and returns `failure`. Without memory for the description, the failure goes back without it.
HRESULT Fail(const LibraryDescription& of, HRESULT failure, std::wstring_view description);
// The same with text `description` of the library's string table; never throws, so that it may report
// a failure of memory.
HRESULT Fail(const LibraryDescription& of, HRESULT failure, UINT description);

// Fills `exception` for a late-bound call of `of`'s interface that is refused with `failure`, and returns
// DISP_E_EXCEPTION; without an EXCEPINFO, or memory for one, returns `failure` alone.
HRESULT Refuse(const LibraryDescription& of, HRESULT failure, std::wstring_view description, EXCEPINFO* exception);

// Text `text` of the library's string table and the platform's own sentence for the failure; text
// `no_memory` alone for a failure of memory.
std::wstring WithReason(UINT text, HRESULT failure, UINT no_memory);

}  // namespace roster
