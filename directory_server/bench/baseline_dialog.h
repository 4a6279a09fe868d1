// The reference the Telephone Book dialog is measured against: the same window written straight on
// Win32, with no forms layer. Same frame, the same eight controls at the same pixels (twips at the
// display's DPI), the same font; the directory file read with one ReadFile and converted with one call.
// It shows what the dialog costs a program that does only what is needed, so it keeps no events. Like a
// first showing in a fresh process it registers its window class, so one lives in a process at a time.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "gdi_object.h"
#include "unique_window.h"

class BaselineDialog {
 public:
  static constexpr int kSlots = 257;

  BaselineDialog() = default;
  ~BaselineDialog();
  BaselineDialog(const BaselineDialog&) = delete;
  BaselineDialog& operator=(const BaselineDialog&) = delete;

  // The steps of a first showing, in the order the forms dialog takes them.
  // Makes the window and its controls, hidden.
  HRESULT CreateWindows();
  // Reads the directory file named by the setting, then puts entry 0 in the boxes and the range on the bar.
  HRESULT LoadDirectory();
  // Shows the window and returns once it is hidden (by Hide or its close box).
  void ShowModal();

  void Hide();
  bool Visible() const { return window_ && IsWindowVisible(window_.get()); }
  HWND hwnd() const { return window_.get(); }
  int EntryCount() const { return count_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  HRESULT ParseEntries(const std::wstring& text);
  void Activated(bool active);

  UniqueWindow owner_;
  UniqueWindow window_;
  GdiObject<HFONT> font_;
  HWND name_box_ = nullptr;
  HWND number_box_ = nullptr;
  HWND scroll_bar_ = nullptr;
  HWND focus_ = nullptr;
  bool holds_class_ = false;
  std::array<std::wstring, kSlots> names_;
  std::array<std::wstring, kSlots> numbers_;
  int count_ = 0;
};
