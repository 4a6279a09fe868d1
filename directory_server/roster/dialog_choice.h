// The library's one Telephone Book shown for a choice: what GetEntry of Roster and Choose of Directory
// share, so that both show the same dialog under the same rules and read its outcome the same way.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include "bstr.h"
#include "roster_private.h"

namespace roster {

// What the person chose.
struct Choice {
  VARIANT_BOOL accepted = VARIANT_FALSE;
  // The accepted entry's name and number; untouched after Cancel.
  Bstr name;
  Bstr number;
};

// Shows the dialog modally on this thread for `method` of `of`'s interface (the caller's name, as its
// error texts name it), made first if the process has none, and reads the choice through the dialog's
// automation face. A failure, of memory too, is the caller's, with its error object set.
HRESULT ShowForChoice(const LibraryDescription& of, std::wstring_view method, Choice& choice);

}  // namespace roster
