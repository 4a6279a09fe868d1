#include "wnd.h"

#include <map>
#include <string>
#include <unordered_map>

#include "resources.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

struct CurrentMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
// Lets Default repeat the message being handled with its original parameters; each thread has its
// own.
thread_local CurrentMessage t_current_message;

// The objects that own the calling thread's windows. A window's messages arrive on the thread that made
// it, so each thread keeps its own table and none is shared. Every message looks its window's owner up:
// a window property would be asked of the window server each time (a round trip to Wine's server, some
// 50 microseconds, twice in every command of the menu), while the table stays in the process. It is never
// destroyed, so that objects deleted during the program's exit processing still find it.
std::unordered_map<HWND, CWnd*>& Owners() {
  thread_local auto* owners = new std::unordered_map<HWND, CWnd*>;
  return *owners;
}

}  // namespace

namespace framework {

// Registers one window class for each icon and reuses it; a null icon gives the name
// FrameworkFrameOrView:0. The returned pointer stays valid because the static map keeps the string
// and its nodes do not move. A failed registration returns null and is not remembered, so the next
// call tries again.
LPCTSTR FrameOrViewClass(HICON hIcon) {
  static std::map<HICON, std::wstring> registered;
  auto found = registered.find(hIcon);
  if (found != registered.end()) return found->second.c_str();
  std::wstring name = L"FrameworkFrameOrView:" + std::to_wstring(reinterpret_cast<UINT_PTR>(hIcon));
  WNDCLASSW window_class{};
  window_class.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = &CWnd::WindowProcedure;
  window_class.hInstance = AfxGetInstanceHandle();
  window_class.hIcon = hIcon;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // Windows takes a system colour number plus one in place of a brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = name.c_str();
  if (!RegisterClassW(&window_class)) return nullptr;
  return registered.emplace(hIcon, std::move(name)).first->second.c_str();
}

}  // namespace framework

CWnd::~CWnd() {
  if (m_hWnd) {
    // The object goes first: the window's last messages find no owner and get the default processing.
    HWND hWnd = m_hWnd;
    Owners().erase(hWnd);
    m_hWnd = nullptr;
    ::DestroyWindow(hWnd);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  const auto& owners = Owners();
  const auto found = owners.find(hWnd);
  return found == owners.end() ? nullptr : found->second;
}

// Returns a reference, so that CreateEx and WindowProcedure can both set and clear the slot.
CWnd*& CWnd::ObjectBeingCreated() {
  thread_local CWnd* being_created = nullptr;
  return being_created;
}

void CWnd::Attach(HWND hWnd) {
  ASSERT(m_hWnd == nullptr && hWnd != nullptr);
  m_hWnd = hWnd;
  Owners()[hWnd] = this;
}

void CWnd::DetachDestroyed() {
  Owners().erase(m_hWnd);
  m_hWnd = nullptr;
  m_bPostNcDestroyPending = true;
}

// Messages nest: if a WM_CLOSE handler destroys the window, WM_NCDESTROY arrives at depth 2 and
// detaches the object, but PostNcDestroy waits until WM_CLOSE returns and the depth reaches 0. The
// outer message is put back so that its handler can still call Default.
LRESULT CWnd::Dispatch(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const CurrentMessage outer = t_current_message;
  t_current_message = {message, wParam, lParam};
  ++pWnd->m_nDispatchDepth;
  const LRESULT result = pWnd->WindowProc(message, wParam, lParam);
  if (message == WM_NCDESTROY && pWnd->m_hWnd == hWnd) pWnd->DetachDestroyed();
  t_current_message = outer;
  if (--pWnd->m_nDispatchDepth == 0 && pWnd->m_bPostNcDestroyPending) {
    pWnd->m_bPostNcDestroyPending = false;
    // The object may be deleted by this call, so nothing after it may touch pWnd.
    pWnd->PostNcDestroy();
  }
  return result;
}

LRESULT CALLBACK CWnd::WindowProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandlePermanent(hWnd);
  if (!wnd && ObjectBeingCreated()) {
    wnd = ObjectBeingCreated();
    // Cleared at once, so that a window created while this one handles its first messages is not
    // taken for the same object.
    ObjectBeingCreated() = nullptr;
    wnd->Attach(hWnd);
  }
  if (!wnd) return ::DefWindowProcW(hWnd, message, wParam, lParam);
  return Dispatch(wnd, hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// TRUE means handled, with the answer in pResult; FALSE leaves the message to the default
// processing.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 0;
    return TRUE;
  }
  const framework::MessageMapEntry* entry = FindEntry(message, 0, 0);
  if (!entry) return FALSE;
  *pResult = entry->thunk(*this, wParam, lParam);
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
  const UINT id = LOWORD(wParam);
  const UINT notification = HIWORD(wParam);
  // 0 comes from menus and button clicks, 1 from accelerators; other notifications are not commands.
  if (notification > 1) return FALSE;
  if (!IsCommandEnabled(id)) return TRUE;  // disabled or without a handler: not carried out
  return OnCmdMsg(id, framework::kCommand, nullptr);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Meaningful only inside a message handler, as it resends whatever message this thread is
// handling.
LRESULT CWnd::Default() {
  return DefWindowProc(t_current_message.message, t_current_message.wParam, t_current_message.lParam);
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = framework::FrameOrViewClass(nullptr);
  return cs.lpszClass != nullptr;
}

// The object must have no window yet. PreCreateWindow may change any value in cs, so the creation
// reads them from there. After FALSE, an object that deletes itself is gone and must not be used.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  ASSERT(m_hWnd == nullptr);
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  ObjectBeingCreated() = this;
  HWND hWnd = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                              cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // Compares the pointer only, since the object may already have been deleted by a creation that
  // failed midway.
  const bool never_attached = ObjectBeingCreated() == this;
  ObjectBeingCreated() = nullptr;
  if (hWnd) return TRUE;
  // A window that received messages ran PostNcDestroy already; one that never existed runs it here, so a
  // failed creation always ends the same way for objects that delete themselves.
  if (never_attached) PostNcDestroy();
  return FALSE;
}

// The rectangle holds edges, not sizes: 10, 20, 110, 70 makes a child 100 wide and 50 high. For a
// child window the menu argument carries its number.
BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  ASSERT(::IsWindow(m_hWnd));
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }

// The extra character makes room for the terminator: a text of 3 gets a buffer of 4, and the count
// really copied then trims it to 3.
std::wstring CWnd::GetWindowText() const {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(m_hWnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::SetFocus() { ::SetFocus(m_hWnd); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// The base handlers ignore their arguments and pass on the original message, so changing an
// argument before calling them has no effect.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
