/*
 * Keeps a fixed number of path slots. Add and Remove change only memory; ReadList and WriteList
 * exchange the slots with the profile through AfxGetApp, so the application object must exist by
 * then. Both name their entries with EntryName, which turns slot 0 into number 1.
 */
#include "recent_file_list.h"

#include <algorithm>
#include <cwchar>

#include "win_app.h"

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize)
    : m_nStart(nStart),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_paths(static_cast<size_t>(nSize)) {}

void CRecentFileList::Add(LPCTSTR lpszPathName) {
  if (m_paths.empty()) return;
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(lpszPathName, MAX_PATH, full, nullptr);
  // A length of MAX_PATH or more means the buffer was too small; the name is then kept as given.
  const std::wstring path = length > 0 && length < MAX_PATH ? std::wstring(full, length) : lpszPathName;
  auto same = std::find_if(m_paths.begin(), m_paths.end(),
                           [&](const std::wstring& entry) { return lstrcmpiW(entry.c_str(), path.c_str()) == 0; });
  // The entry that leaves is the one found, or else the last.
  if (same == m_paths.end()) same = m_paths.end() - 1;
  // With A, B, C in the list and C added again, A and B shift right and C goes first: C, A, B.
  std::move_backward(m_paths.begin(), same, same + 1);
  m_paths.front() = path;
}

void CRecentFileList::Remove(int nIndex) {
  m_paths.erase(m_paths.begin() + nIndex);
  // An empty slot at the end keeps the size constant.
  m_paths.emplace_back();
}

std::wstring CRecentFileList::EntryName(int nIndex) const {
  wchar_t name[64];
  std::swprintf(name, 64, m_strEntryFormat.c_str(), nIndex + 1);
  return name;
}

void CRecentFileList::ReadList() {
  const CWinApp* app = AfxGetApp();
  for (int index = 0; index < GetSize(); ++index) {
    m_paths[static_cast<size_t>(index)] = app->GetProfileString(m_strSectionName.c_str(), EntryName(index).c_str());
  }
}

void CRecentFileList::WriteList() const {
  const CWinApp* app = AfxGetApp();
  // A null entry name deletes the whole section, so old entries beyond the current ones do not
  // linger.
  app->WriteProfileString(m_strSectionName.c_str(), nullptr, nullptr);
  for (int index = 0; index < GetSize() && !m_paths[static_cast<size_t>(index)].empty(); ++index) {
    app->WriteProfileString(m_strSectionName.c_str(), EntryName(index).c_str(), m_paths[static_cast<size_t>(index)].c_str());
  }
}
