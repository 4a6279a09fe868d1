// The real demo.exe run from a folder of the test's own, with the recording ringer.dll (or another
// library, or none) beside it, or from a folder it was unpacked to, with a directory file of the test's
// own, driven from outside its process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "files.h"
#include "ringer_record.h"

namespace demo_test {

bool CopyInto(const std::wstring& source, const std::wstring& target);

// Registers roster.dll through regsvr32, or removes its registration; true when regsvr32 succeeded.
bool RegisterRoster(bool registered);
// The same for the roster.dll at `path`.
bool RegisterRosterAt(const std::wstring& path, bool registered);

// What to put beside demo.exe under the name ringer.dll.
enum class Beside { kRecordingRinger, kRingerWithoutDialPhone, kNothing };

class DemoRun {
 public:
  // Copies demo.exe into a fresh folder with `beside` next to it and starts it in `current_folder`
  // (the test program's own folder when empty), with the recording ringer writing to record_path().
  explicit DemoRun(Beside beside = Beside::kRecordingRinger, const std::wstring& current_folder = L"");
  // Starts the demo.exe that lies in `demo_folder` (with a trailing backslash) as it is, with whatever
  // lies beside it, in `current_folder`.
  DemoRun(const std::wstring& demo_folder, const std::wstring& current_folder);
  ~DemoRun();
  DemoRun(const DemoRun&) = delete;
  DemoRun& operator=(const DemoRun&) = delete;

  const std::wstring& folder() const { return folder_; }
  const std::wstring& record_path() const { return record_path_; }
  RingerRecord Record() const { return ReadRingerRecord(record_path_); }
  DWORD process_id() const { return process_.id(); }
  test_support::ChildProcess& process() { return process_; }

  // Form1 and its Place Call button, once shown; null when they did not come.
  HWND form() const { return form_; }
  HWND go() const { return go_; }

  // Presses Place Call with BM_CLICK.
  void PressGo() const;
  // Waits until the demo's thread has handled what it had queued, outside any modal loop but its own.
  bool Settled() const;
  // The demo's failure message, owned by Form1, once shown; or null.
  HWND WaitForFailureMessage() const;
  bool HasFailureMessage() const;
  // Whether ringer.dll is among the demo process's modules; `path` receives its file when it is.
  bool RingerLoaded(std::wstring* path = nullptr) const;
  // The files of the demo process's modules called `name`.
  std::vector<std::wstring> ModulePaths(const wchar_t* name) const;
  // Asks the window to close; true when the program then ended by itself with exit code 0.
  bool Close();

 private:
  // Waits for Form1 and its button to show.
  void AwaitForm();

  // Holds the record, and the demo when it is a copy.
  test_support::ScratchFolder own_;
  std::wstring folder_;
  std::wstring record_path_;
  test_support::ChildProcess process_;
  HWND form_ = nullptr;
  HWND go_ = nullptr;
};

}  // namespace demo_test
