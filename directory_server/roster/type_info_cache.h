// The type information of the library's dual interfaces, loaded from its TYPELIB resources once and kept
// until the library may unload.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace roster {

// _Roster from the public type library, Form1 (the dialog's automation face) from the private one, and
// IDirectory and IDirectoryEntry from the directory's type library.
enum class DualInterface { kRoster, kForm1, kDirectory, kDirectoryEntry };

// A dual interface has two views: the dispatch view that IDispatch describes itself with, and the
// interface view that ITypeInfo::Invoke calls through.
enum class View { kDispatch, kInterface };

// A new reference to the type information, loaded on first use; on any thread, since Invoke may come on
// any.
HRESULT CachedTypeInfo(DualInterface which, View view, ITypeInfo** info);

// Lets go of everything loaded; for DllCanUnloadNow, never inside the loader.
void ReleaseTypeInfos();

}  // namespace roster
