// Message boxes of the framework: owned by the main window and captioned with the application's name.
#pragma once

#include <windows.h>

#include <string>

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK);
// Shows string nIDPrompt of the string table.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK);

// String nIDS with each "%1" replaced by lpsz1.
std::wstring AfxFormatString1(UINT nIDS, LPCTSTR lpsz1);
