/*
 * Class records sit on two chains. m_pNextClass links the records entered by static ClassListEntry
 * objects, and FromName searches that list; m_pBaseClass leads from a class to its base, and
 * IsDerivedFrom climbs it. IsKindOf starts the climb from the virtual GetRuntimeClass, so it
 * answers for the object's actual class.
 */
#include "object.h"

#include <cstring>

#include "dump_context.h"

namespace {
// Null before dynamic initialisation starts, so entries in other source files can push their
// records in whatever order they run.
CRuntimeClass* g_first_class = nullptr;
}

namespace framework {
ClassListEntry::ClassListEntry(CRuntimeClass* record) {
  record->m_pNextClass = g_first_class;
  g_first_class = record;
}
}  // namespace framework

CObject* CRuntimeClass::CreateObject() const {
  if (!m_pfnConstruct) return nullptr;
  void* place = ::operator new(static_cast<size_t>(m_nObjectSize));
  // The start of the block is then taken as the CObject, so CObject must lie at offset zero in the
  // class.
  m_pfnConstruct(place);
  return static_cast<CObject*>(place);
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* record = this; record; record = record->m_pBaseClass) {
    // A class counts as derived from itself.
    if (record == pBaseClass) return TRUE;
  }
  return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName) {
  for (const CRuntimeClass* record = g_first_class; record; record = record->m_pNextClass) {
    if (std::strcmp(record->m_lpszClassName, lpszClassName) == 0) return record;
  }
  return nullptr;
}

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};
static const framework::ClassListEntry class_list_entry_CObject(&CObject::classCObject);

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

// The root holds nothing to check.
void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext& dc) const {
  dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this) << "\n";
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }
