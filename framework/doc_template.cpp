/*
 * Makes the parts of a document type from run-time class objects: a document that points back to
 * its template, then a frame whose creation also makes the view. The resource string is loaded
 * once, in the constructor, and GetDocString cuts its fields from that copy. CreateNewFrame takes
 * the document it is to show, and InitialUpdateFrame needs the finished frame.
 */
#include "doc_template.h"

#include "create_context.h"
#include "document.h"
#include "frame_wnd.h"
#include "framework_res.h"
#include "resources.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass),
      m_strDocStrings(framework::LoadResourceString(nIDResource)) {}

CDocTemplate::~CDocTemplate() = default;

BOOL CDocTemplate::GetDocString(std::wstring& rString, DocStringIndex index) const {
  rString = framework::Field(m_strDocStrings, index);
  return !rString.empty();
}

CDocument* CDocTemplate::CreateNewDocument() {
  CObject* object = m_pDocClass->CreateObject();
  if (!object) return nullptr;
  ASSERT(object->IsKindOf(RUNTIME_CLASS(CDocument)));
  auto* document = static_cast<CDocument*>(object);
  // Set here because CreateObject passes no arguments. CDocument::DoSave hands the pointer to the
  // file dialog, which takes its filter and default extension from it.
  document->m_pDocTemplate = this;
  return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc) {
  // A local is enough: the view is made from the context in CFrameWnd::OnCreate, which runs before
  // LoadFrame returns.
  CCreateContext context;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* object = m_pFrameClass->CreateObject();
  if (!object) return nullptr;
  ASSERT(object->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
  auto* frame = static_cast<CFrameWnd*>(object);
  // A frame that fails to load has deleted itself.
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  std::wstring title;
  if (!GetDocString(title, docName)) title = framework::LoadResourceString(AFX_IDS_UNTITLED);
  pDocument->SetTitle(title.c_str());
}
