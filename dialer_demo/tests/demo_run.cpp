#include "demo_run.h"

#include "environment.h"
#include "files.h"
#include "process_windows.h"
#include "wait.h"

namespace demo_test {
namespace {

using namespace std::chrono_literals;
using test_support::Environment;
using test_support::Quoted;

HWND ButtonOf(HWND parent, const wchar_t* text) { return FindWindowExW(parent, nullptr, L"Button", text); }

}  // namespace

bool CopyInto(const std::wstring& source, const std::wstring& target) {
  return CopyFileW(source.c_str(), target.c_str(), FALSE) != FALSE;
}

bool RegisterRoster(bool registered) { return RegisterRosterAt(Environment(L"ROSTER_DLL"), registered); }

bool RegisterRosterAt(const std::wstring& path, bool registered) {
  const std::wstring command =
      Quoted(test_support::SystemProgram(L"regsvr32.exe")) + L" /s " + (registered ? L"" : L"/u ") + Quoted(path);
  test_support::ChildProcess regsvr32(command);
  return regsvr32.started() && regsvr32.WaitForExit(30s) && regsvr32.ExitCode() == 0;
}

namespace {

std::wstring BesidePath(Beside beside) {
  switch (beside) {
    case Beside::kRecordingRinger: return Environment(L"RECORDING_RINGER");
    case Beside::kRingerWithoutDialPhone: return Environment(L"RINGER_WITHOUT_DIAL_PHONE");
    case Beside::kNothing: break;
  }
  return L"";
}

// Copies the demo and what goes beside it, then hands back the command line.
std::wstring PrepareFolder(const std::wstring& folder, Beside beside) {
  CopyInto(Environment(L"DEMO_EXE"), folder + L"demo.exe");
  if (beside != Beside::kNothing) CopyInto(BesidePath(beside), folder + L"ringer.dll");
  return Quoted(folder + L"demo.exe");
}

std::wstring FreshRecordPath(const std::wstring& folder) {
  const std::wstring path = folder + L"dialphone_calls.txt";
  SetEnvironmentVariableW(L"RINGER_RECORD_FILE", path.c_str());
  return path;
}

}  // namespace

DemoRun::DemoRun(Beside beside, const std::wstring& current_folder)
    : own_(L"demo_run"),
      folder_(own_.path()),
      record_path_(FreshRecordPath(own_.path())),
      process_(PrepareFolder(folder_, beside), current_folder) {
  AwaitForm();
}

DemoRun::DemoRun(const std::wstring& demo_folder, const std::wstring& current_folder)
    : own_(L"demo_run"),
      folder_(demo_folder),
      record_path_(FreshRecordPath(own_.path())),
      process_(Quoted(folder_ + L"demo.exe"), current_folder) {
  AwaitForm();
}

void DemoRun::AwaitForm() {
  test_support::WaitUntil([&] {
    form_ = test_support::FindProcessWindow(process_.id(), L"Form1");
    go_ = form_ ? ButtonOf(form_, L"Place Call") : nullptr;
    return go_ != nullptr && IsWindowVisible(go_);
  });
}

DemoRun::~DemoRun() {
  // The process must end before folder_ is destroyed, because Windows does not delete a running
  // program or a loaded library.
  process_.Stop();
  SetEnvironmentVariableW(L"RINGER_RECORD_FILE", nullptr);
}

// Posted, not sent: a click that opens a modal box would hold a sender until the box closed.
void DemoRun::PressGo() const { PostMessageW(go_, BM_CLICK, 0, 0); }

bool DemoRun::Settled() const {
  DWORD_PTR ignored = 0;
  // WM_NULL changes nothing; a zero result means that the window's thread gave no answer within
  // ten seconds or that the send failed.
  return SendMessageTimeoutW(form_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored) != 0;
}

HWND DemoRun::WaitForFailureMessage() const {
  HWND box = nullptr;
  test_support::WaitUntil([&] {
    box = test_support::FindProcessWindow(process_.id(), L"demo", L"#32770");
    return box != nullptr;
  });
  // A box with the right title but another owner counts as no failure message.
  return box && GetWindow(box, GW_OWNER) == form_ ? box : nullptr;
}

bool DemoRun::HasFailureMessage() const {
  return test_support::FindProcessWindow(process_.id(), L"demo", L"#32770") != nullptr;
}

bool DemoRun::RingerLoaded(std::wstring* path) const {
  const std::vector<std::wstring> paths = ModulePaths(L"ringer.dll");
  if (paths.empty()) return false;
  if (path) *path = paths.front();
  return true;
}

std::vector<std::wstring> DemoRun::ModulePaths(const wchar_t* name) const { return process_.ModulePaths(name); }

bool DemoRun::Close() {
  PostMessageW(form_, WM_CLOSE, 0, 0);
  return process_.WaitForExit(10s) && process_.ExitCode() == 0;
}

}  // namespace demo_test
