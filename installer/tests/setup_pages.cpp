/*
 * Drives the setup wizard from outside its process, through its window title, its Next button and
 * its list view. PressNextThrough walks the given pages and returns the wizard's window, which
 * InstallLog can then search for the list of log lines. Waiting for the title before a click keeps
 * the test in step with the wizard.
 */
#include "setup_pages.h"

#include <commctrl.h>

#include "gui_driver.h"
#include "wait.h"

namespace installer_test {
namespace {

using namespace std::chrono_literals;

// Memory in another process, for the messages whose arguments point at memory of the receiver's.
class RemoteMemory {
 public:
  // Keeps the process handle without owning it, so the handle must stay open until the destructor
  // has freed the memory.
  RemoteMemory(HANDLE process, size_t size)
      : process_(process), address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
  ~RemoteMemory() {
    // MEM_RELEASE requires a size of 0 and frees the whole allocation.
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  explicit operator bool() const { return address_ != nullptr; }
  char* address() const { return static_cast<char*>(address_); }
  bool Write(size_t offset, const void* bytes, size_t size) const {
    return WriteProcessMemory(process_, address() + offset, bytes, size, nullptr) != FALSE;
  }
  bool Read(size_t offset, void* bytes, size_t size) const {
    return ReadProcessMemory(process_, address() + offset, bytes, size, nullptr) != FALSE;
  }

 private:
  HANDLE process_;
  void* address_;
};

BOOL CALLBACK FindListView(HWND window, LPARAM found) {
  wchar_t class_name[32] = L"";
  GetClassNameW(window, class_name, 32);
  if (lstrcmpW(class_name, WC_LISTVIEWW) != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  // Returning FALSE ends the enumeration, so the first list view found is the one used.
  return FALSE;
}

}  // namespace

bool WaitForPage(HWND wizard, const std::wstring& caption, const std::wstring& page) {
  const std::wstring expected = caption + L": " + page;
  return test_support::WaitUntil([&] { return test_support::WindowText(wizard) == expected; }, 60s);
}

// `pages` must not be empty. The button is looked up once and used for all pages. The function
// returns right after the last click, without waiting for what it brings about.
HWND PressNextThrough(test_support::ChildProcess& setup, const std::wstring& caption,
                      const std::vector<std::wstring>& pages) {
  const HWND wizard = setup.WaitForWindow(caption + L": " + pages.front(), nullptr, 60s);
  if (!wizard) return nullptr;
  const HWND next = GetDlgItem(wizard, IDOK);
  for (const std::wstring& page : pages) {
    if (!WaitForPage(wizard, caption, page) ||
        !test_support::WaitUntil([&] { return IsWindowEnabled(next) != FALSE; })) {
      return nullptr;
    }
    // Posted rather than sent, so the test does not block while the wizard handles the click.
    PostMessageW(next, BM_CLICK, 0, 0);
  }
  return wizard;
}

std::vector<std::wstring> InstallLog(const test_support::ChildProcess& setup, HWND wizard) {
  std::vector<std::wstring> lines;
  HWND list = nullptr;
  EnumChildWindows(wizard, FindListView, reinterpret_cast<LPARAM>(&list));
  if (!list) return lines;
  constexpr size_t kLineLength = 1024;
  // The block holds the LVITEMW first and the text buffer of 1024 characters right behind it. The
  // structure has this test's own layout, so setup must have the same pointer size.
  const RemoteMemory remote(setup.handle(), sizeof(LVITEMW) + kLineLength * sizeof(wchar_t));
  if (!remote) return lines;
  const auto count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    LVITEMW item{};
    // An address in the setup process, where the list view writes the text; it means nothing in
    // this one.
    item.pszText = reinterpret_cast<wchar_t*>(remote.address() + sizeof(LVITEMW));
    item.cchTextMax = kLineLength;
    wchar_t line[kLineLength] = L"";
    if (!remote.Write(0, &item, sizeof item)) break;
    const auto length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(remote.address()));
    // If a copy between the processes fails, the lines read so far are returned.
    if (!remote.Read(sizeof(LVITEMW), line, sizeof line)) break;
    lines.emplace_back(line, static_cast<size_t>(length));
  }
  return lines;
}

}  // namespace installer_test
