// The root of the framework's classes, with run-time class records: a class's name, size, schema and
// construct-in-place routine, linked to its base's record and entered in one list at static initialisation,
// so that objects can be created by class and asked what they are.
#pragma once

#include <windows.h>

#include <new>

#include "diagnostics.h"

class CObject;
class CArchive;
class CDumpContext;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  void (*m_pfnConstruct)(void* place);  // null for classes that cannot be created by class
  CRuntimeClass* m_pBaseClass;
  CRuntimeClass* m_pNextClass;  // the framework's list of classes, newest first

  // A new object of this class on the heap, or null when the class cannot be created by class.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

  // The record of a class entered in the list, by name; null when there is none.
  static const CRuntimeClass* FromName(const char* lpszClassName);
};

namespace framework {
// Enters a record in the list of classes; one static object per class does it.
struct ClassListEntry {
  explicit ClassListEntry(CRuntimeClass* record);
};
}  // namespace framework

class CObject {
 public:
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;

  BOOL IsKindOf(const CRuntimeClass* pClass) const;

  static CRuntimeClass classCObject;

 protected:
  CObject() = default;

 private:
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name) \
 public:                            \
  static CRuntimeClass class##class_name; \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static void ConstructInPlace(void* place);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, construct)                                  \
  CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), 0xFFFF, construct,     \
                                                 RUNTIME_CLASS(base_class_name), nullptr};               \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }              \
  static const ::framework::ClassListEntry class_list_entry_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                         \
  void class_name::ConstructInPlace(void* place) { new (place) class_name; }      \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::ConstructInPlace)
