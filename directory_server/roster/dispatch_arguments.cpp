/*
 * Checks a late-bound call by its flags, counts, pointers and DISPIDs, without reading an
 * argument's value. CheckCallShape has to pass first, because CheckNamedArguments subtracts the
 * counts and follows the DISPID array unchecked.
 */
#include "dispatch_arguments.h"

namespace roster {

HRESULT CheckCallShape(WORD flags, const DISPPARAMS* arguments) {
  constexpr WORD kKindsOfCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;
  if (flags == 0 || (flags & ~kKindsOfCall) != 0) return E_INVALIDARG;
  if (!arguments) return E_INVALIDARG;
  if (arguments->cArgs > 0 && !arguments->rgvarg) return E_INVALIDARG;
  if (arguments->cNamedArgs > 0 && !arguments->rgdispidNamedArgs) return E_INVALIDARG;
  if (arguments->cNamedArgs > arguments->cArgs) return E_INVALIDARG;
  return S_OK;
}

HRESULT CheckNamedArguments(const DISPPARAMS& arguments, UINT parameters, UINT* argument_error) {
  // The positional arguments fill the first parameters; the named ones stand first in rgvarg.
  const UINT positional = arguments.cArgs - arguments.cNamedArgs;
  for (UINT index = 0; index < arguments.cNamedArgs; ++index) {
    const DISPID named = arguments.rgdispidNamedArgs[index];
    // With three arguments, one of them named, and three parameters, positional is 2 and only
    // DISPID 2 fits, since 0 and 1 are already filled. Negative DISPIDs, such as
    // DISPID_PROPERTYPUT, are refused.
    bool fits = named >= 0 && static_cast<UINT>(named) >= positional && static_cast<UINT>(named) < parameters;
    for (UINT earlier = 0; fits && earlier < index; ++earlier) fits = arguments.rgdispidNamedArgs[earlier] != named;
    if (fits) continue;
    if (argument_error) *argument_error = index;
    return DISP_E_PARAMNOTFOUND;
  }
  return S_OK;
}

}  // namespace roster
