// The class factories of Roster and Directory, and the counts of what the library has handed out that
// keep it loaded: its objects, factory references and factory locks.
#pragma once

#include <windows.h>

namespace roster {

// The interface `id` (IUnknown or IClassFactory) of the factory of the class `class_id`; any class but
// Roster and Directory is refused with CLASS_E_CLASSNOTAVAILABLE.
HRESULT QueryClassFactory(REFCLSID class_id, REFIID id, void** object);

// Each of the library's objects (a Roster, a Directory, an entry, an enumerator) counts itself from
// construction to destruction.
void ObjectCreated();
void ObjectDestroyed();

// Whether an object, a reference to a factory or a lock of one is still outstanding.
bool ObjectsOrFactoryInUse();

}  // namespace roster
