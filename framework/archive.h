// The direction in which a document's Serialize works on a file: storing into it or loading from it.
#pragma once

#include <windows.h>

class CFile;

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1 };

  CArchive(CFile* pFile, UINT nMode) : m_pFile(pFile), m_nMode(nMode) {}
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsStoring() const { return m_nMode == store; }
  BOOL IsLoading() const { return m_nMode == load; }
  CFile* GetFile() const { return m_pFile; }

 private:
  CFile* m_pFile;
  UINT m_nMode;
};
