#include "helixdoc.h"

IMPLEMENT_DYNCREATE(CHelixDoc, CDocument)

BEGIN_MESSAGE_MAP(CHelixDoc, CDocument)
END_MESSAGE_MAP()

BOOL CHelixDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void CHelixDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The document has no data to store: a saved file stays empty.
  } else {
    // Nor any to load: every file opens, whatever it holds.
  }
}

void CHelixDoc::AssertValid() const { CDocument::AssertValid(); }

void CHelixDoc::Dump(CDumpContext& dc) const { CDocument::Dump(dc); }
