// A file opened through the system, closed by its owner's destructor at the latest.
#pragma once

#include <windows.h>

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeCreate = 0x1000,
  };

  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens lpszFileName as nOpenFlags say; on failure returns FALSE with the system's error in *pError.
  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, DWORD* pError = nullptr);
  void Close();
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
};
