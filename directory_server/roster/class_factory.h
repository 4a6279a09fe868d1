// The class factory of Roster, and the counts of what it has handed out that keep the library loaded:
// Roster objects, factory references and factory locks.
#pragma once

#include <windows.h>

namespace roster {

// The one factory's interface `id` (IUnknown or IClassFactory).
HRESULT QueryClassFactory(REFIID id, void** object);

// Each Roster object counts itself from construction to destruction.
void ObjectCreated();
void ObjectDestroyed();

// Whether a Roster object, a reference to the factory or a lock of it is still outstanding.
bool ObjectsOrFactoryInUse();

}  // namespace roster
