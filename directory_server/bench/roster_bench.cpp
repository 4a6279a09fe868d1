// Times what COM adds to the Telephone Book: from CoCreateInstance to the dialog painted, for the first
// call in a fresh process and for a later one, against the dialog's own first and later showing without
// COM (construction to painted); and GetEntry through the function table against IDispatch::Invoke with
// the dialog ended at once. Rounds are interleaved, each first call in a process of its own; prints the
// medians, and the median of each round's own ratio, which a drift in the machine's load touches least.
// Usage: roster_bench [rounds]   (default 30). Registers roster.dll beside it through its export unless a
// Roster is registered already (and then unregisters it again), and points the directory setting at a
// file of 257 entries in the temporary folder for the run.
#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bstr.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "directory_dialog.h"
#include "directory_file.h"
#include "last_error.h"
#include "loaded_library.h"
#include "registry_key.h"
#include "roster_idl.h"
#include "roster_idl_constants.h"
#include "unique_handle.h"

namespace {

using bench::Median;
using telephone_book::Form1;
using bench::SettingOverride;

constexpr wchar_t kDialogTitle[] = L"Telephone Book";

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

std::wstring ExecutableFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM found) {
  wchar_t title[32] = L"";
  GetWindowTextW(window, title, 32);
  if (!IsWindowVisible(window) || std::wstring(title) != kDialogTitle) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Ends a showing from inside its modal loop, whoever shows the dialog: the first message the loop takes
// once the dialog is up (optionally) paints it with all its controls at once and notes the time, then
// presses Cancel.
class ShowingStopper {
 public:
  ShowingStopper() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"RosterBenchStopper";
    RegisterClassW(&window_class);
    window_ = CreateWindowW(L"RosterBenchStopper", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, window_class.hInstance,
                            this);
  }
  ~ShowingStopper() { DestroyWindow(window_); }
  ShowingStopper(const ShowingStopper&) = delete;
  ShowingStopper& operator=(const ShowingStopper&) = delete;

  // Arms the stopper for the showing that `show` starts; returns the time the dialog was painted, or a
  // negative value when it never was (or `paint` is false: then only whether it came up).
  double Stop(const std::function<bool()>& show, bool paint = true) {
    painted_ = -1;
    paint_ = paint;
    PostMessageW(window_, WM_APP, 0, 0);
    if (!show()) return -1;
    return painted_;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<ShowingStopper*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_APP && self) {
      HWND dialog = nullptr;
      EnumThreadWindows(GetCurrentThreadId(), FindVisibleDialog, reinterpret_cast<LPARAM>(&dialog));
      if (dialog) {
        if (self->paint_) RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        self->painted_ = Now();
        SendMessageW(FindWindowExW(dialog, nullptr, L"Button", L"Cancel"), BM_CLICK, 0, 0);
      }
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  HWND window_ = nullptr;
  double painted_ = -1;
  bool paint_ = true;
};

// --- In a process of its own: one first and one later showing ---

ComPtr<_Roster> NewRoster() {
  ComPtr<_Roster> roster;
  CoCreateInstance(CLSID_Roster, nullptr, CLSCTX_INPROC_SERVER, IID__Roster, roster.ReceiveVoid());
  return roster;
}

// From CoCreateInstance to the dialog painted.
double TimeComShowing(ShowingStopper& stopper) {
  const double start = Now();
  const double painted = stopper.Stop([] {
    ComPtr<_Roster> roster = NewRoster();
    Bstr name;
    Bstr number;
    VARIANT_BOOL accepted = VARIANT_FALSE;
    return roster && SUCCEEDED(roster->GetEntry(name.InOut(), number.InOut(), &accepted));
  });
  return painted < 0 ? -1 : painted - start;
}

// From constructing the dialog (first) or asking it to show (later) to the dialog painted.
double TimeDirectShowing(ShowingStopper& stopper, std::unique_ptr<Form1>& dialog) {
  const double start = Now();
  const double painted = stopper.Stop([&] {
    if (!dialog) dialog = std::make_unique<Form1>();
    return SUCCEEDED(dialog->ShowModal());
  });
  return painted < 0 ? -1 : painted - start;
}

int RunShowings(bool through_com) {
  ComApartment apartment(COINIT_APARTMENTTHREADED);
  ShowingStopper stopper;
  std::unique_ptr<Form1> dialog;
  double first = 0;
  double later = 0;
  if (through_com) {
    first = TimeComShowing(stopper);
    later = TimeComShowing(stopper);
  } else {
    first = TimeDirectShowing(stopper, dialog);
    later = TimeDirectShowing(stopper, dialog);
  }
  std::printf("%.1f %.1f\n", first, later);
  return first < 0 || later < 0 ? 1 : 0;
}

// Starts this program with `arguments` and reads the two times it prints.
bool TimeInFreshProcess(const wchar_t* arguments, double& first, double& later) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return false;
  UniqueHandle reader(read_end);
  UniqueHandle writer(write_end);
  SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writer.get();
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
    return false;
  UniqueHandle process(info.hProcess);
  UniqueHandle thread(info.hThread);
  writer.Close();
  std::string output;
  char buffer[256];
  DWORD read = 0;
  while (ReadFile(reader.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) output.append(buffer, read);
  WaitForSingleObject(process.get(), 60000);
  DWORD code = 1;
  GetExitCodeProcess(process.get(), &code);
  return code == 0 && std::sscanf(output.c_str(), "%lf %lf", &first, &later) == 2;
}

// --- In this process: the two ways of calling ---

HRESULT CallThroughTable(_Roster& roster) {
  Bstr name;
  Bstr number;
  VARIANT_BOOL accepted = VARIANT_FALSE;
  return roster.GetEntry(name.InOut(), number.InOut(), &accepted);
}

HRESULT CallThroughInvoke(IDispatch& dispatch) {
  Bstr name;
  Bstr number;
  VARIANTARG arguments[2];
  V_VT(&arguments[0]) = VT_BYREF | VT_BSTR;
  V_BSTRREF(&arguments[0]) = number.InOut();
  V_VT(&arguments[1]) = VT_BYREF | VT_BSTR;
  V_BSTRREF(&arguments[1]) = name.InOut();
  DISPPARAMS passed = {arguments, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  const HRESULT invoked = dispatch.Invoke(roster_idl::_Roster::GetEntry, IID_NULL, roster_idl::kLocale, DISPATCH_METHOD,
                                          &passed, &result, nullptr, nullptr);
  VariantClear(&result);
  return invoked;
}

// --- Set-up of the run ---

HRESULT WriteFullDirectory() {
  auto lists = std::make_unique<DirectoryLists>();
  for (int slot = 0; slot < DirectoryLists::kSlots; ++slot) {
    lists->Entry_Name[slot] = Bstr(L"Entry " + std::to_wstring(slot) + L", Smith-Jones");
    lists->Entry_Num[slot] = Bstr(L"+44 20 7946 " + std::to_wstring(1000 + slot));
  }
  return Save_Directory(*lists, DirectoryLists::kSlots - 1);
}

std::wstring RegisteredServer() {
  wchar_t text[40];
  StringFromGUID2(CLSID_Roster, text, 40);
  const std::wstring key = L"CLSID\\" + std::wstring(text) + L"\\InprocServer32";
  wchar_t path[MAX_PATH * 2];
  DWORD size = sizeof path;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, path, &size) != ERROR_SUCCESS)
    return {};
  return path;
}

// Registers the library beside the benchmark for the run, unless a Roster is registered already.
class RegistrationForTheRun {
 public:
  RegistrationForTheRun() {
    if (!RegisteredServer().empty()) return;
    registered_ = Call("DllRegisterServer") == S_OK;
  }
  ~RegistrationForTheRun() {
    if (registered_) Call("DllUnregisterServer");
  }
  RegistrationForTheRun(const RegistrationForTheRun&) = delete;
  RegistrationForTheRun& operator=(const RegistrationForTheRun&) = delete;

 private:
  static HRESULT Call(const char* name) {
    LoadedLibrary library((ExecutableFolder() + L"..\\roster.dll").c_str());
    auto* entry = library.Export<HRESULT STDAPICALLTYPE()>(name);
    return entry ? entry() : LastError();
  }

  bool registered_ = false;
};

struct Series {
  std::vector<double> first;
  std::vector<double> later;
};

void Print(const char* label, double value, double baseline) {
  std::printf("  %-55s %9.0f  %6.3fx\n", label, value, value / baseline);
}

// The median of the rounds' own ratios of `measured` to `baseline`.
double PairedRatio(const std::vector<double>& measured, const std::vector<double>& baseline) {
  std::vector<double> ratios;
  for (size_t round = 0; round < measured.size() && round < baseline.size(); ++round)
    ratios.push_back(measured[round] / baseline[round]);
  return Median(ratios);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--showings") return RunShowings(std::string(argv[2]) == "com");
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

  wchar_t folder[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, folder);
  const std::wstring path = std::wstring(folder) + L"roster_bench_" + std::to_wstring(GetCurrentProcessId()) + L".dat";
  SettingOverride setting(path);
  RegistrationForTheRun registration;
  if (FAILED(WriteFullDirectory()) || RegisteredServer().empty()) {
    std::printf("could not write the directory file or register roster.dll\n");
    return 1;
  }

  // One process of each kind per round, in alternating order, so that a noisy stretch of the machine
  // touches both alike.
  Series com;
  Series direct;
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool through_com = (round + turn) % 2 == 0;
      double first = 0;
      double later = 0;
      if (!TimeInFreshProcess(through_com ? L"--showings com" : L"--showings direct", first, later)) {
        std::printf("round %d failed\n", round);
        DeleteFileW(path.c_str());
        return 1;
      }
      Series& series = through_com ? com : direct;
      series.first.push_back(first);
      series.later.push_back(later);
    }
  }

  std::vector<double> table;
  std::vector<double> invoke;
  {
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    ShowingStopper stopper;
    ComPtr<_Roster> roster = NewRoster();
    ComPtr<IDispatch> dispatch;
    if (roster) roster->QueryInterface(IID_IDispatch, dispatch.ReceiveVoid());
    const int calls = 10 * rounds;
    for (int call = -1; call < calls; ++call) {
      double start = Now();
      const bool by_table = call % 2 == 0;
      const double ended = stopper.Stop(
          [&] { return roster && SUCCEEDED(by_table ? CallThroughTable(*roster.get()) : CallThroughInvoke(*dispatch.get())); },
          false);
      if (ended < 0) {
        std::printf("call %d failed\n", call);
        DeleteFileW(path.c_str());
        return 1;
      }
      const double took = Now() - start;
      if (call < 0) continue;  // the first loads the dialog
      (by_table ? table : invoke).push_back(took);
    }
  }
  DeleteFileW(path.c_str());

  std::printf("roster.dll: %ls\n", RegisteredServer().c_str());
  std::printf("directory of %d entries; medians of %d interleaved rounds, microseconds (x = times the baseline)\n",
              DirectoryLists::kSlots, rounds);
  Print("dialog alone, first showing (construct to painted)", Median(direct.first), Median(direct.first));
  Print("through COM, first call (CoCreateInstance to painted)", Median(com.first), Median(direct.first));
  Print("dialog alone, later showing (show to painted)", Median(direct.later), Median(direct.later));
  Print("through COM, later call (CoCreateInstance to painted)", Median(com.later), Median(direct.later));
  std::printf("  median of the rounds' own ratios: first call %.3fx, later call %.3fx\n",
              PairedRatio(com.first, direct.first), PairedRatio(com.later, direct.later));
  std::printf("GetEntry with the dialog ended at once, %zu calls each:\n", table.size());
  Print("through the function table", Median(table), Median(table));
  Print("through IDispatch::Invoke", Median(invoke), Median(table));
  std::printf("  median of the pairs' own ratios: %.3fx\n", PairedRatio(invoke, table));
  return 0;
}
