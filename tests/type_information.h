// Type information as tests read it through the platform's loader: the names it gives and the types it
// refers to.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "com_ptr.h"

namespace test_support {

// The name of `member` of `info`, or of the type itself; the call is checked to succeed.
std::wstring NameOf(ITypeInfo* info, MEMBERID member = MEMBERID_NIL);

// The type that `info` implements at `implemented`; -1 leads from a dual interface's dispatch view to its
// function-table view. The calls are checked to succeed.
ComPtr<ITypeInfo> ReferencedType(ITypeInfo* info, int implemented);

}  // namespace test_support
