#include "baseline_dialog.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "bench_support.h"
#include "last_error.h"
#include "unique_handle.h"

namespace {

constexpr wchar_t kClass[] = L"TelephoneBookBaseline";

// Twips at the display's DPI, read once for the whole layout.
struct Scale {
  // Holds pixels per inch, and an inch has 1440 twips: at 96 DPI a left edge of 1080 twips becomes
  // 72 pixels.
  int x;
  int y;
  RECT Of(int left, int top, int width, int height) const {
    const LONG l = MulDiv(left, x, 1440), t = MulDiv(top, y, 1440);
    return {l, t, l + MulDiv(width, x, 1440), t + MulDiv(height, y, 1440)};
  }
};

Scale DisplayScale() {
  HDC screen = GetDC(nullptr);
  const Scale scale{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
  ReleaseDC(nullptr, screen);
  return scale;
}

struct Child {
  const wchar_t* class_name;
  const wchar_t* text;
  DWORD style;
  DWORD extended_style;
  int left, top, width, height;
};

// In the dialog's order: each label just before its box, the number box read-only while browsing, the
// bar named for screen readers.
constexpr Child kChildren[] = {
    {L"STATIC", L"Name:", SS_LEFT | SS_NOPREFIX, 0, 240, 360, 615, 255},
    {L"EDIT", L"", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 1080, 360, 3255, 285},
    {L"STATIC", L"Phone:", SS_LEFT | SS_NOPREFIX, 0, 240, 960, 615, 255},
    {L"EDIT", L"", ES_LEFT | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, WS_EX_CLIENTEDGE, 1080, 960, 3255, 285},
    {L"BUTTON", L"Accept", BS_PUSHBUTTON | WS_TABSTOP, 0, 840, 1680, 975, 495},
    {L"BUTTON", L"Add", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 0, 2280, 1680, 975, 495},
    {L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 0, 3720, 1680, 975, 495},
    {L"SCROLLBAR", L"Entry", SBS_VERT | WS_TABSTOP, 0, 5040, 120, 255, 1935},
};
constexpr int kNameBox = 1, kNumberBox = 3, kScrollBar = 7;
// A control's id is this plus its position in the table, so Accept, at position 4, gets 104.
constexpr int kFirstId = 100;

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExtendedStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

std::wstring SettingPath() {
  wchar_t path[MAX_PATH];
  // RegGetValueW counts in bytes, not characters. A value that is absent, too long or not a string
  // leads to the default path.
  DWORD size = sizeof path;
  if (RegGetValueW(HKEY_CURRENT_USER, kDirectorySettingKey, kDirectorySettingValue, RRF_RT_REG_SZ, nullptr, path,
                   &size) != ERROR_SUCCESS)
    return L"\\phone.dat";
  return path;
}

HRESULT ReadAnsiFile(const std::wstring& path, std::string& bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER size;
  // The error is read while the return value is made, before the handle closes and could change
  // it.
  if (!file || !GetFileSizeEx(file.get(), &size)) return LastError();
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) return LastError();
  // Keeps only what was really read, which may be less than the size asked for.
  bytes.resize(read);
  return S_OK;
}

std::wstring Widened(const std::string& bytes) {
  // One wide character for each byte is room enough, and the text is cut to the converted length
  // afterwards. For empty input the conversion returns 0 and the result is empty.
  std::wstring text(bytes.size(), L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                         static_cast<int>(text.size()));
  text.resize(length);
  return text;
}

// One field of a line "name","number": between quotes (commas and all) or up to the next comma.
std::wstring_view NextField(std::wstring_view& line) {
  std::wstring_view field;
  if (line.starts_with(L'"')) {
    // For "Ann, Lee","12" the closing quote is at 9, so the field is the 8 characters Ann, Lee and
    // 10 are removed; the comma goes below and "12" is left for the next call. Without a closing
    // quote the field runs to the end of the line.
    const size_t close = std::min(line.find(L'"', 1), line.size());
    field = line.substr(1, close - 1);
    line.remove_prefix(std::min(close + 1, line.size()));
  } else {
    const size_t comma = std::min(line.find(L','), line.size());
    field = line.substr(0, comma);
    line.remove_prefix(comma);
  }
  // Takes away just one comma, so two in a row give an empty field.
  if (line.starts_with(L',')) line.remove_prefix(1);
  return field;
}

}  // namespace

// The owned window goes before its owner, and the class goes last because it cannot be
// unregistered while a window of it exists.
BaselineDialog::~BaselineDialog() {
  window_.Destroy();
  owner_.Destroy();
  if (holds_class_) UnregisterClassW(kClass, GetModuleHandleW(nullptr));
}

HRESULT BaselineDialog::CreateWindows() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kClass;
  if (!RegisterClassW(&window_class)) return LastError();
  holds_class_ = true;

  const Scale scale = DisplayScale();
  RECT outer = scale.Of(1140, 1380, 5535, 2400);
  AdjustWindowRectEx(&outer, kStyle, FALSE, kExtendedStyle);
  // Kept on the work area, as the dialog is.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor);
  OffsetRect(&outer, std::min(0L, monitor.rcWork.right - outer.right),
             std::min(0L, monitor.rcWork.bottom - outer.bottom));
  // Owned by a hidden window, so it stays out of the task bar.
  owner_ = UniqueWindow(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr));
  window_ = UniqueWindow(CreateWindowExW(kExtendedStyle, kClass, L"Telephone Book", kStyle, outer.left, outer.top,
                                         outer.right - outer.left, outer.bottom - outer.top, owner_.get(), nullptr,
                                         instance, this));
  if (!owner_ || !window_) return LastError();

  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  font_.Reset(CreateFontIndirectW(&metrics.lfMessageFont));

  HWND children[std::size(kChildren)];
  for (size_t index = 0; index < std::size(kChildren); ++index) {
    const Child& child = kChildren[index];
    const RECT place = scale.Of(child.left, child.top, child.width, child.height);
    children[index] =
        CreateWindowExW(child.extended_style, child.class_name, child.text, child.style | WS_CHILD | WS_VISIBLE,
                        place.left, place.top, place.right - place.left, place.bottom - place.top, window_.get(),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + index)), instance, nullptr);
    if (!children[index]) return LastError();
    SendMessageW(children[index], WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  }
  name_box_ = children[kNameBox];
  number_box_ = children[kNumberBox];
  scroll_bar_ = children[kScrollBar];
  return S_OK;
}

HRESULT BaselineDialog::LoadDirectory() {
  std::string bytes;
  const HRESULT read = ReadAnsiFile(SettingPath(), bytes);
  if (FAILED(read)) return read;
  const HRESULT parsed = ParseEntries(Widened(bytes));
  if (FAILED(parsed)) return parsed;
  SCROLLINFO range{};
  range.cbSize = sizeof range;
  range.fMask = SIF_RANGE | SIF_POS;
  // The range includes its last position: three entries give 0 to 2. The position itself is zero
  // from the initialisation, matching the first entry shown below.
  range.nMax = count_ > 0 ? count_ - 1 : 0;
  SetScrollInfo(scroll_bar_, SB_CTL, &range, TRUE);
  SetWindowTextW(name_box_, names_[0].c_str());
  SetWindowTextW(number_box_, numbers_[0].c_str());
  return S_OK;
}

// Stores up to kSlots entries and ignores the lines after that. Blank lines are skipped, while a
// line without a comma stops the parse with an end-of-file error.
HRESULT BaselineDialog::ParseEntries(const std::wstring& text) {
  count_ = 0;
  std::wstring_view rest = text;
  while (!rest.empty() && count_ < kSlots) {
    const size_t end = rest.find(L'\n');
    std::wstring_view line = rest.substr(0, end);
    // The last line may lack a line feed; then everything left is the line and nothing remains.
    rest.remove_prefix(end == std::wstring_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.find(L',') == std::wstring_view::npos) return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    names_[count_] = NextField(line);
    numbers_[count_] = NextField(line);
    ++count_;
  }
  return S_OK;
}

void BaselineDialog::ShowModal() {
  // Every showing starts in the name box with its text selected.
  SendMessageW(name_box_, EM_SETSEL, 0, -1);
  focus_ = name_box_;
  ShowWindow(window_.get(), SW_SHOW);
  MSG message;
  while (Visible()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      Hide();
      break;
    }
    if (!IsDialogMessageW(window_.get(), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

void BaselineDialog::Hide() {
  if (!window_) return;
  ShowWindow(window_.get(), SW_HIDE);
  // Wakes the loop when the hide comes inside a message sent from another thread.
  PostMessageW(window_.get(), WM_NULL, 0, 0);
}

// Remembers the focused control when the window loses activation and gives it the focus again on
// return. Before any control has been remembered, the name box gets it.
void BaselineDialog::Activated(bool active) {
  if (!active) {
    HWND focus = GetFocus();
    if (focus && IsChild(window_.get(), focus)) focus_ = focus;
    return;
  }
  SetFocus(focus_ ? focus_ : name_box_);
}

LRESULT CALLBACK BaselineDialog::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
  }
  // Still null for messages that come before WM_NCCREATE, hence the checks below.
  auto* self = reinterpret_cast<BaselineDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_ACTIVATE:
      if (self) self->Activated(LOWORD(wparam) != WA_INACTIVE);
      // Skips the default handling, which would set the focus to the window itself and not to a
      // control.
      return 0;
    case WM_CLOSE:
      if (self) self->Hide();
      // Returning here keeps the default handling from destroying the window; it is only hidden
      // and can be shown again.
      return 0;
    case WM_NCDESTROY:
      // Messages arriving after this find no object to call.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    default: break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}
