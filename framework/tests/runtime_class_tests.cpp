// Run-time class records: what they hold, the list they are entered in, creation by class.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "probe_classes.h"

namespace {

// The record describes the class itself, so no ProbeDoc needs to be made here.
TEST(RuntimeClass, RecordHoldsNameSizeSchemaConstructorAndBase) {
  const CRuntimeClass* record = RUNTIME_CLASS(ProbeDoc);
  EXPECT_STREQ(record->m_lpszClassName, "ProbeDoc");
  EXPECT_EQ(record->m_nObjectSize, static_cast<int>(sizeof(ProbeDoc)));
  EXPECT_EQ(record->m_wSchema, 0xFFFFu);
  EXPECT_NE(record->m_pfnConstruct, nullptr);
  EXPECT_EQ(record->m_pBaseClass, RUNTIME_CLASS(CDocument));
  EXPECT_EQ(RUNTIME_CLASS(CDocument)->m_pfnConstruct, nullptr) << "a class without DYNCREATE cannot be made";
}

TEST(RuntimeClass, EveryRecordIsEnteredInTheListBeforeTheProgramRuns) {
  for (const char* name : {"CObject", "CCmdTarget", "CWnd", "CFrameWnd", "CView", "CDocument", "CWinApp",
                           "CSingleDocTemplate", "ProbeDoc", "ProbeFrame", "ProbeBaseView", "ProbeView"}) {
    // The lookup goes by name alone, so a class whose record was not entered gives null, as the
    // made-up name below does.
    const CRuntimeClass* record = CRuntimeClass::FromName(name);
    ASSERT_NE(record, nullptr) << name;
    EXPECT_STREQ(record->m_lpszClassName, name);
  }
  EXPECT_EQ(CRuntimeClass::FromName("ProbeNothing"), nullptr);
}

TEST(RuntimeClass, CreateObjectConstructsInPlaceAnObjectOfTheClass) {
  // CreateObject hands over a heap object that the caller must delete, hence the unique_ptr.
  std::unique_ptr<CObject> object(RUNTIME_CLASS(ProbeDoc)->CreateObject());
  ASSERT_NE(object, nullptr);
  // This checks the object's own class, on which the cast in the next check relies.
  EXPECT_EQ(object->GetRuntimeClass(), RUNTIME_CLASS(ProbeDoc));
  EXPECT_EQ(static_cast<ProbeDoc*>(object.get())->m_nConstructed, 42) << "the constructor ran";
  EXPECT_EQ(RUNTIME_CLASS(CDocument)->CreateObject(), nullptr);
}

// The classes in the loop are the whole chain from ProbeView up to CObject; CFrameWnd and
// CDocument lie on other branches. The unique_ptr may own the view because it never gets a window,
// so PostNcDestroy does not delete it as well.
TEST(RuntimeClass, IsKindOfFollowsTheBaseRecords) {
  std::unique_ptr<CObject> view(RUNTIME_CLASS(ProbeView)->CreateObject());
  ASSERT_NE(view, nullptr);
  for (const CRuntimeClass* base : {RUNTIME_CLASS(ProbeView), RUNTIME_CLASS(ProbeBaseView), RUNTIME_CLASS(CView),
                                    RUNTIME_CLASS(CWnd), RUNTIME_CLASS(CCmdTarget), RUNTIME_CLASS(CObject)}) {
    EXPECT_TRUE(view->IsKindOf(base)) << base->m_lpszClassName;
  }
  EXPECT_FALSE(view->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
  EXPECT_FALSE(view->IsKindOf(RUNTIME_CLASS(CDocument)));
}

}  // namespace
