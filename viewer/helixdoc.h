// The viewer's document: it holds nothing; New, Open and Save change only its title and file name.
#pragma once

#include "framework.h"

class CHelixDoc : public CDocument {
  DECLARE_DYNCREATE(CHelixDoc)

 public:
  ~CHelixDoc() override = default;
  void Serialize(CArchive& ar) override;
  void AssertValid() const override;
  void Dump(CDumpContext& dc) const override;
  BOOL OnNewDocument() override;

 protected:
  CHelixDoc() = default;

  DECLARE_MESSAGE_MAP()
};
