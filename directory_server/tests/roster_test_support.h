// What the roster library's tests share: the identities they expect, the library file, its registration
// in the test prefix through its own export, the directory setting pointed at a file of the test's own,
// and the Telephone Book's window as another thread or process sees it.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <chrono>
#include <optional>
#include <string>

#include "wait.h"

namespace roster_test {

// The identities as published, written out here rather than taken from the generated header, so that a
// wrong identity in the IDL shows.
constexpr GUID kLibraryId = {0x9E478F64, 0x5583, 0x11CF, {0xA7, 0xB2, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr CLSID kClassId = {0x9E478F61, 0x5583, 0x11CF, {0xA7, 0xB2, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr IID kInterfaceId = {0x9E478F60, 0x5583, 0x11CF, {0xA7, 0xB2, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr IID kDialogInterfaceId = {0x9E478F62, 0x5583, 0x11CF, {0xA7, 0xB2, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr DISPID kGetEntryId = 0x6003001C;
constexpr wchar_t kProgId[] = L"RosterLib.Roster";

std::wstring Text(const GUID& id);

// roster.dll beside the test's folder, as a full path.
std::wstring RosterPath();
// A program of the Windows system folder, such as regsvr32.exe.
std::wstring SystemProgram(const wchar_t* name);

// Calls one of the library's argument-less exports in a fresh load of the file.
HRESULT CallExport(const char* name);

// Registers the library through DllRegisterServer for the scope's life and unregisters it at the end,
// whatever happened meanwhile, so that the shared prefix is left as it was found.
class Registration {
 public:
  Registration() : registered_(CallExport("DllRegisterServer")) {}
  ~Registration() { CallExport("DllUnregisterServer"); }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

  HRESULT result() const { return registered_; }

 private:
  HRESULT registered_;
};

// Points the directory setting at `path` for the scope's life, then puts the user's setting back.
class DirectorySetting {
 public:
  explicit DirectorySetting(const std::wstring& path);
  ~DirectorySetting();
  DirectorySetting(const DirectorySetting&) = delete;
  DirectorySetting& operator=(const DirectorySetting&) = delete;

 private:
  std::optional<std::wstring> saved_;
};

// `count` lines "Name i","555-(1000 + i)".
std::string NumberedEntries(int count);
std::wstring NameOf(int slot);
std::wstring NumberOf(int slot);

// The Telephone Book as seen from another thread or process: its window and controls, found by their
// classes and captions, and what they show.
struct DialogView {
  std::wstring name;
  std::wstring number;
  bool add_enabled = false;
  int value = 0;
  int max = 0;
  bool operator==(const DialogView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const DialogView& view);

// Whether a window of the Telephone Book, shown or hidden, belongs to the thread.
bool DialogWindowOnThread(DWORD thread_id);

class DialogWindow {
 public:
  DialogWindow() = default;
  // Waits, bounded, for a visible Telephone Book of `process_id` (this process when 0).
  static DialogWindow Await(DWORD process_id = 0, std::chrono::milliseconds limit = test_support::kDefaultWait);
  // The visible Telephone Book of `process_id`, or none.
  static DialogWindow Find(DWORD process_id = 0);

  explicit operator bool() const { return window_ != nullptr; }
  HWND hwnd() const { return window_; }
  HWND name_box() const { return name_; }
  HWND number_box() const { return number_; }
  HWND accept() const { return accept_; }
  HWND add() const { return add_; }
  HWND cancel() const { return cancel_; }
  HWND scroll_bar() const { return scroll_bar_; }

  DialogView Now() const;
  bool Visible() const { return window_ && IsWindowVisible(window_); }

  // Sends BM_CLICK to one of the buttons and returns once its click has been handled, within a bound:
  // after Accept or Cancel the showing has ended. (The same dialog may be on view again at once, shown
  // by the caller's next GetEntry.)
  static bool Press(HWND button);
  // Moves the scroll bar one entry down, as its arrow does, and waits until the boxes show `name`.
  bool ScrollDownTo(const std::wstring& name) const;
  // The text of a box, asked of the box itself: for a window of another process the system's copy of
  // its text is not the box's.
  static std::wstring TextOf(HWND box);

 private:
  explicit DialogWindow(HWND window);

  HWND window_ = nullptr;
  HWND name_ = nullptr;
  HWND number_ = nullptr;
  HWND accept_ = nullptr;
  HWND add_ = nullptr;
  HWND cancel_ = nullptr;
  HWND scroll_bar_ = nullptr;
};

}  // namespace roster_test
