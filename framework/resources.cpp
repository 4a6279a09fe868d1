#include "resources.h"

#include "win_app.h"

HINSTANCE AfxGetInstanceHandle() {
  CWinApp* app = AfxGetApp();
  return app && app->m_hInstance ? app->m_hInstance : GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

namespace framework {

std::wstring LoadResourceString(UINT nID) {
  const wchar_t* text = nullptr;
  // With a zero buffer length the system hands out a pointer to the resource's own text.
  const int length = LoadStringW(AfxGetResourceHandle(), nID, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

std::wstring Field(const std::wstring& text, int nField) {
  size_t start = 0;
  for (int field = 0; field < nField; ++field) {
    start = text.find(L'\n', start);
    if (start == std::wstring::npos) return {};
    ++start;
  }
  return text.substr(start, text.find(L'\n', start) - start);
}

}  // namespace framework
