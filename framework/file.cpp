/*
 * Translates the open flags into the arguments of CreateFileW and keeps the handle, which is
 * INVALID_HANDLE_VALUE while no file is open.
 */
#include "file.h"

namespace {

DWORD Access(UINT flags) {
  switch (flags & 0x3) {
    case CFile::modeWrite:
      return GENERIC_WRITE;
    case CFile::modeReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
    default:
      return GENERIC_READ;
  }
}

DWORD Sharing(UINT flags) {
  // The sharing mode is one number in these bits, not a set of flags: 0x30 is shareDenyRead, not
  // 0x10 and 0x20 together.
  switch (flags & 0x70) {
    case CFile::shareDenyWrite:
      return FILE_SHARE_READ;
    case CFile::shareDenyRead:
      return FILE_SHARE_WRITE;
    case CFile::shareDenyNone:
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default:
      return 0;
  }
}

}  // namespace

CFile::~CFile() { Close(); }

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, DWORD* pError) {
  Close();
  const DWORD disposition = (nOpenFlags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
  m_hFile = CreateFileW(lpszFileName, Access(nOpenFlags), Sharing(nOpenFlags), nullptr, disposition,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_hFile != INVALID_HANDLE_VALUE) return TRUE;
  if (pError) *pError = GetLastError();
  return FALSE;
}

void CFile::Close() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  // Makes a second Close, such as the destructor's, do nothing.
  m_hFile = INVALID_HANDLE_VALUE;
}
