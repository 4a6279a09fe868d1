// What binds a kind of document to its frame and view classes and to one resource number, whose string
// holds the names of the document type in fields separated by line feeds.
#pragma once

#include <memory>
#include <string>

#include "cmd_target.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  // The fields of the resource string, in their order.
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

  ~CDocTemplate() override;

  // Field `index` of the resource string; FALSE when it is empty.
  BOOL GetDocString(std::wstring& rString, DocStringIndex index) const;

  // A document of the template's class, not yet holding anything; null when it cannot be made.
  virtual CDocument* CreateNewDocument();
  // A frame of the template's class with a view of its class on pDoc; null, with nothing left behind,
  // when the frame or the view cannot be made.
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  // The title of a document without a file: the document name of the resource string, or "Untitled".
  virtual void SetDefaultTitle(CDocument* pDocument);

  // A new (lpszPathName null) or opened document; null when that fails.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;

  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;

 protected:
  CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);

  std::wstring m_strDocStrings;
};
