// The template of a single-document program: one document, one frame and one view, made on the first
// New and reused by every later New and Open.
#pragma once

#include <memory>

#include "doc_template.h"

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)

 public:
  CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                     CRuntimeClass* pViewClass);
  ~CSingleDocTemplate() override;

  // The first call makes the document, the frame and the view; the frame becomes the main window when
  // the program has none. Failures show the framework's messages; the document then keeps its title and
  // path.
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;

  CDocument* GetDocument() const { return m_pOnlyDoc.get(); }

 private:
  std::unique_ptr<CDocument> m_pOnlyDoc;
};
