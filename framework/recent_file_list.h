// The list of recently opened or saved files, most recent first, kept in a section of the application's
// profile under numbered entries.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CRecentFileList {
 public:
  // nStart: the number of the first command of the list; lpszEntryFormat: the entries' names, with one
  // %d for the position counting from 1.
  CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize);

  int GetSize() const { return static_cast<int>(m_paths.size()); }
  // The path at nIndex; empty for a free place.
  const std::wstring& operator[](int nIndex) const { return m_paths[static_cast<size_t>(nIndex)]; }

  // Puts the full path of lpszPathName first: a path already in the list moves up (compared without
  // regard to case), a new one pushes the last out.
  void Add(LPCTSTR lpszPathName);
  void Remove(int nIndex);

  // Reads every entry from the profile.
  void ReadList();
  // Rewrites the section with the entries from the first up to the first free place.
  void WriteList() const;

  UINT m_nStart;

 private:
  std::wstring EntryName(int nIndex) const;

  std::wstring m_strSectionName;
  std::wstring m_strEntryFormat;
  std::vector<std::wstring> m_paths;
};
