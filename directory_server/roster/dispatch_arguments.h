// What a late-bound call of the library's objects must be before anything reads its arguments: the
// checks of its shape that every IDispatch::Invoke makes, and of the named arguments that a method
// taking arguments makes. A malformed call is refused, never followed into memory that is not there.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace roster {

// The flags name one or more of the four kinds of call and nothing else; the arguments are there, with
// an array for each count that is not zero, and no more named arguments than arguments. E_INVALIDARG
// otherwise.
HRESULT CheckCallShape(WORD flags, const DISPPARAMS* arguments);

// For a method whose `parameters` parameters are known by their positions: each named argument names
// a parameter that no positional argument fills, and no parameter is named twice. Otherwise
// DISP_E_PARAMNOTFOUND, with `argument_error` (when given) the rgvarg index of the first that does not.
// `arguments` has passed CheckCallShape.
HRESULT CheckNamedArguments(const DISPPARAMS& arguments, UINT parameters, UINT* argument_error);

}  // namespace roster
