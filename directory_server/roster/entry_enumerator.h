// The enumerator that Directory's _NewEnum hands out, which For Each and JScript's Enumerator walk: the
// entries of the directory file as it stood when the walk began, each as an entry object, in the file's
// order.
#pragma once

#include <windows.h>

#include <memory>

#include "directory_file.h"

namespace roster {

// A new IEnumVARIANT over slots 0 through Entry_Count - 1 of `entries`, through its IUnknown.
HRESULT CreateEntryEnumerator(std::shared_ptr<const DirectoryLists> entries, IUnknown** enumerator);

}  // namespace roster
