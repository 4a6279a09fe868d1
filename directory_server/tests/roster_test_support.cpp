#include "roster_test_support.h"

#include <ostream>
#include <vector>

#include "child_process.h"
#include "directory_test_files.h"
#include "gui_driver.h"
#include "loaded_library.h"
#include "process_windows.h"

namespace roster_test {
namespace {

constexpr wchar_t kSettingKey[] = L"Software\\RosterLib\\Database";
constexpr wchar_t kDialogTitle[] = L"Telephone Book";
// How long a message sent to the dialog may take to be handled.
constexpr UINT kSendLimit = static_cast<UINT>(test_support::kDefaultWait.count());

std::optional<std::wstring> ReadSetting() {
  wchar_t value[MAX_PATH * 2];
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingKey, L"File", RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(value);
}

std::string Narrow(const std::wstring& text) { return {text.begin(), text.end()}; }

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

}  // namespace

std::wstring Text(const GUID& id) {
  wchar_t text[40] = L"";
  StringFromGUID2(id, text, 40);
  return text;
}

std::wstring RosterPath() {
  const std::wstring relative = test_support::ExecutableFolder() + L"..\\roster.dll";
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
  return length > 0 && length < MAX_PATH ? std::wstring(full, length) : relative;
}

std::wstring SystemProgram(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder, length) + L"\\" + name;
}

HRESULT CallExport(const char* name) {
  LoadedLibrary library(RosterPath().c_str());
  if (!library) return HRESULT_FROM_WIN32(GetLastError());
  auto* entry = library.Export<HRESULT STDAPICALLTYPE()>(name);
  if (!entry) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  return entry();
}

DirectorySetting::DirectorySetting(const std::wstring& path) : saved_(ReadSetting()) {
  directory_test::SetSetting(path);
}

DirectorySetting::~DirectorySetting() {
  if (saved_) {
    directory_test::SetSetting(*saved_);
  } else {
    directory_test::ClearSetting();
  }
}

std::wstring NameOf(int slot) { return L"Name " + std::to_wstring(slot); }
std::wstring NumberOf(int slot) { return L"555-" + std::to_wstring(1000 + slot); }

std::string NumberedEntries(int count) {
  std::string bytes;
  for (int slot = 0; slot < count; ++slot)
    bytes += "\"" + Narrow(NameOf(slot)) + "\",\"" + Narrow(NumberOf(slot)) + "\"\r\n";
  return bytes;
}

std::ostream& operator<<(std::ostream& out, const DialogView& view) {
  return out << "{name \"" << Narrow(view.name) << "\", number \"" << Narrow(view.number) << "\", add "
             << view.add_enabled << ", value " << view.value << ", max " << view.max << "}";
}

namespace {

BOOL CALLBACK NoteDialogWindow(HWND window, LPARAM found) {
  if (test_support::WindowText(window) != kDialogTitle) return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

}  // namespace

bool DialogWindowOnThread(DWORD thread_id) {
  bool found = false;
  EnumThreadWindows(thread_id, NoteDialogWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

DialogWindow::DialogWindow(HWND window) : window_(window) {
  // The controls in their creation order: the two labels, the two boxes, the three buttons, the bar.
  std::vector<HWND> boxes;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring kind = ClassOf(child);
    if (_wcsicmp(kind.c_str(), L"Edit") == 0) boxes.push_back(child);
    if (_wcsicmp(kind.c_str(), L"ScrollBar") == 0) scroll_bar_ = child;
    if (_wcsicmp(kind.c_str(), L"Button") == 0) {
      const std::wstring caption = test_support::WindowText(child);
      if (caption == L"Accept") accept_ = child;
      if (caption == L"Add") add_ = child;
      if (caption == L"Cancel") cancel_ = child;
    }
  }
  if (boxes.size() == 2) {
    name_ = boxes[0];
    number_ = boxes[1];
  }
}

DialogWindow DialogWindow::Find(DWORD process_id) {
  HWND window = test_support::FindProcessWindow(process_id ? process_id : GetCurrentProcessId(), kDialogTitle);
  return window ? DialogWindow(window) : DialogWindow();
}

DialogWindow DialogWindow::Await(DWORD process_id, std::chrono::milliseconds limit) {
  DialogWindow found;
  test_support::WaitUntil([&] { return static_cast<bool>(found = Find(process_id)); }, limit);
  return found;
}

DialogView DialogWindow::Now() const {
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_RANGE | SIF_POS;
  GetScrollInfo(scroll_bar_, SB_CTL, &bar);
  return {TextOf(name_), TextOf(number_), IsWindowEnabled(add_) != FALSE, bar.nPos, bar.nMax};
}

bool DialogWindow::Press(HWND button) {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, kSendLimit, &answer) != 0;
}

bool DialogWindow::ScrollDownTo(const std::wstring& name) const {
  PostMessageW(window_, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(scroll_bar_));
  return test_support::WaitUntil([&] { return TextOf(name_) == name; });
}

std::wstring DialogWindow::TextOf(HWND box) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSendLimit, &length)) return L"<no answer>";
  std::vector<wchar_t> text(length + 1);
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, kSendLimit,
                      &copied);
  return std::wstring(text.data(), copied);
}

}  // namespace roster_test
