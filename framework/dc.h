// A device context as the framework hands it to drawing code, and the one a paint borrows.
#pragma once

#include <windows.h>

#include "message_map.h"

class CWnd;

class CDC {
 public:
  explicit CDC(HDC hDC = nullptr) : m_hDC(hDC) {}
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC GetSafeHdc() const { return m_hDC; }

  HDC m_hDC;
};

// BeginPaint on construction, EndPaint on destruction.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps;

 private:
  HWND m_hWnd;
};

namespace framework::thunks {
template <auto handler>
LRESULT EraseBackground(CCmdTarget& target, WPARAM wParam, LPARAM) {
  Expect<handler, BOOL(CDC*)>();
  CDC dc(reinterpret_cast<HDC>(wParam));
  return (Target<handler>(target).*handler)(&dc);
}
}  // namespace framework::thunks
