/*
 * OpenDocumentFile serves New when the path is null and Open otherwise. The first successful call
 * builds the document and its frame and keeps the document in m_pOnlyDoc; later calls reuse it
 * once SaveModified agrees. Either way the frame is then updated for the document.
 */
#include "single_doc_template.h"

#include "document.h"
#include "frame_wnd.h"
#include "framework_res.h"
#include "message_box.h"
#include "view.h"
#include "win_app.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() = default;

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CFrameWnd* frame = nullptr;
  const bool created = m_pOnlyDoc == nullptr;
  if (created) {
    // Owned locally until a frame exists, so a failure leaves m_pOnlyDoc null and the next call
    // starts afresh.
    std::unique_ptr<CDocument> document(CreateNewDocument());
    if (document) frame = CreateNewFrame(document.get());
    if (!frame) {
      AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
      return nullptr;
    }
    m_pOnlyDoc = std::move(document);
  } else {
    if (!m_pOnlyDoc->SaveModified()) return nullptr;
    const std::vector<CView*>& views = m_pOnlyDoc->GetViews();
    frame = views.empty() ? nullptr : views.front()->GetParentFrame();
  }
  CDocument* document = m_pOnlyDoc.get();

  if (!lpszPathName) {
    SetDefaultTitle(document);
    if (!document->OnNewDocument()) {
      if (created) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        // The frame goes before the document, because a view leaves its document when it is
        // deleted.
        frame->DestroyWindow();
        m_pOnlyDoc.reset();
      }
      return nullptr;
    }
  } else {
    if (!document->OnOpenDocument(lpszPathName)) {
      if (created) {
        frame->DestroyWindow();
        m_pOnlyDoc.reset();
      }
      return nullptr;
    }
    // Reached only after a successful read, so a failed open does not set the path here.
    document->SetPathName(lpszPathName);
  }

  CWinApp* app = AfxGetApp();
  if (created && app) app->OnFrameCreated(frame);
  if (frame) InitialUpdateFrame(frame, document, bMakeVisible);
  return document;
}
