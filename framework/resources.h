// The module the framework loads its resources from, and strings of its string table.
#pragma once

#include <windows.h>

#include <string>

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

namespace framework {
// String nID of the resource module, or empty when there is none.
std::wstring LoadResourceString(UINT nID);
// Field nField (counting from 0) of a text whose fields are separated by line feeds; empty when absent.
std::wstring Field(const std::wstring& text, int nField);
}  // namespace framework
