// Times the Telephone Book dialog's first showing (construction, load of a full directory of 257
// entries, window and controls made, shown and painted) and a later showing of the same dialog (shown
// and painted), against a load alone and a bare top-level window shown and painted, interleaved round
// by round; prints the medians.
// Usage: dialog_bench [rounds]   (default 30). Points the setting at a file in the temporary folder for
// the run and puts the user's setting back afterwards.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "directory_dialog.h"
#include "bench_support.h"
#include "directory_file.h"
#include "unique_window.h"

namespace {

using bench::Median;
using bench::SettingOverride;

HRESULT WriteFullDirectory() {
  auto lists = std::make_unique<DirectoryLists>();
  for (int slot = 0; slot < DirectoryLists::kSlots; ++slot) {
    lists->Entry_Name[slot] = Bstr(L"Entry " + std::to_wstring(slot) + L", Smith-Jones");
    lists->Entry_Num[slot] = Bstr(L"+44 20 7946 " + std::to_wstring(1000 + slot));
  }
  return Save_Directory(*lists, DirectoryLists::kSlots - 1);
}

double Now() {
  static const double ticks_per_micro = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1e6;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / ticks_per_micro;
}

// Ends a showing from inside its modal loop: the first message the loop takes, once the dialog is up,
// paints the dialog and all of its controls at once, notes the time and hides the dialog.
class ShowingStopper {
 public:
  ShowingStopper() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"DialogBenchStopper";
    RegisterClassW(&window_class);
    window_ = UniqueWindow(CreateWindowW(L"DialogBenchStopper", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         window_class.hInstance, this));
  }
  ShowingStopper(const ShowingStopper&) = delete;
  ShowingStopper& operator=(const ShowingStopper&) = delete;

  // Shows `dialog` modally and returns the microseconds from `start` until it was painted, or a
  // negative value when the showing failed.
  double TimeShowing(Form1& dialog, double start) {
    dialog_ = &dialog;
    painted_ = -1;
    PostMessageW(window_.get(), WM_APP, 0, 0);
    if (FAILED(dialog.ShowModal())) return -1;
    return painted_ < 0 ? -1 : painted_ - start;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<ShowingStopper*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_APP && self && self->dialog_) {
      if (self->dialog_->Visible()) {
        RedrawWindow(self->dialog_->hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        self->painted_ = Now();
      }
      self->dialog_->Hide();
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  UniqueWindow window_;
  Form1* dialog_ = nullptr;
  double painted_ = -1;
};

// The floor under any showing: a plain top-level window of the dialog's size, shown and painted.
double TimeBareWindow() {
  const double start = Now();
  const UniqueWindow window(CreateWindowExW(WS_EX_DLGMODALFRAME, L"STATIC", L"Telephone Book",
                                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 70, 70, 375, 190, nullptr,
                                            nullptr, GetModuleHandleW(nullptr), nullptr));
  if (!window) return -1;
  ShowWindow(window.get(), SW_SHOW);
  RedrawWindow(window.get(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return Now() - start;
}

double TimeLoad() {
  auto lists = std::make_unique<DirectoryLists>();
  const double start = Now();
  if (FAILED(Load_Directory(*lists)) || lists->Entry_Count != DirectoryLists::kSlots) return -1;
  return Now() - start;
}

void Drain() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  wchar_t folder[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, folder);
  const std::wstring path = std::wstring(folder) + L"dialog_bench_" + std::to_wstring(GetCurrentProcessId()) + L".dat";
  SettingOverride setting(path);
  if (FAILED(WriteFullDirectory())) {
    std::printf("could not write the directory file\n");
    return 1;
  }

  ShowingStopper stopper;
  std::vector<double> first, later, load, bare;
  // One of each per round, so that a noisy stretch of the machine touches all of them alike.
  for (int round = 0; round < rounds; ++round) {
    const double start = Now();
    auto dialog = std::make_unique<Form1>();
    const double first_showing = stopper.TimeShowing(*dialog, start);
    const double later_showing = stopper.TimeShowing(*dialog, Now());
    dialog.reset();
    const double loaded = TimeLoad();
    const double bare_window = TimeBareWindow();
    Drain();
    if (first_showing < 0 || later_showing < 0 || loaded < 0 || bare_window < 0) {
      std::printf("round %d failed\n", round);
      DeleteFileW(path.c_str());
      return 1;
    }
    first.push_back(first_showing);
    later.push_back(later_showing);
    load.push_back(loaded);
    bare.push_back(bare_window);
  }
  DeleteFileW(path.c_str());

  const double bare_median = Median(bare);
  std::printf("dialog showings, %d rounds, medians in microseconds (x = times the bare window)\n", rounds);
  std::printf("  first showing (construct, load 257, create, show, paint): %9.0f  %5.1fx\n", Median(first),
              Median(first) / bare_median);
  std::printf("  later showing (show, paint):                              %9.0f  %5.1fx\n", Median(later),
              Median(later) / bare_median);
  std::printf("  Load_Directory of 257 entries alone:                      %9.0f  %5.1fx\n", Median(load),
              Median(load) / bare_median);
  std::printf("  bare top-level window, shown and painted:                 %9.0f  %5.1fx\n", bare_median, 1.0);
  return 0;
}
