// A second program over one directory file, for the tests of what several programs do to it:
//
//   directory_adder add PATH READY START PREFIX COUNT
//       sets the event READY, waits for the event START, then adds the COUNT entries "PREFIX i","i"
//       (i from 0) to the file at PATH one after another
//   directory_adder hold PATH HELD
//       takes the hold on the file at PATH, sets the event HELD and waits, holding it, to be ended
//
// Exits with 0 when every step went as expected, otherwise with the number of the step that did not.
#include <windows.h>

#include <memory>
#include <string>

#include "bstr.h"
#include "directory_file.h"
#include "directory_hold.h"
#include "unique_handle.h"

namespace {

enum Step : int {
  kEventOpened = 10,
  kReady,
  kStarted,
  kAdded,
  kHeld,
  kUnknownScenario,
};

// Longer than any test waits for this program.
constexpr DWORD kLongestWait = 120000;

UniqueHandle OpenNamedEvent(const std::wstring& name) { return UniqueHandle(OpenEventW(EVENT_ALL_ACCESS, FALSE, name.c_str())); }

int AddEntries(const std::wstring& path, const std::wstring& ready, const std::wstring& start,
               const std::wstring& prefix, int count) {
  const UniqueHandle ready_event = OpenNamedEvent(ready);
  const UniqueHandle start_event = OpenNamedEvent(start);
  if (!ready_event || !start_event) return kEventOpened;
  if (!SetEvent(ready_event.get())) return kReady;
  if (WaitForSingleObject(start_event.get(), kLongestWait) != WAIT_OBJECT_0) return kStarted;
  auto lists = std::make_unique<DirectoryLists>();
  for (int i = 0; i < count; ++i) {
    const Bstr name(prefix + std::to_wstring(i));
    const Bstr number(std::to_wstring(i));
    if (FAILED(AppendDirectoryEntry(path, name.get(), number.get(), *lists))) return kAdded;
  }
  return 0;
}

int HoldUntilEnded(const std::wstring& path, const std::wstring& held) {
  const UniqueHandle held_event = OpenNamedEvent(held);
  if (!held_event) return kEventOpened;
  DirectoryHold hold;
  if (FAILED(hold.Take(path)) || !SetEvent(held_event.get())) return kHeld;
  // Until the test ends this program.
  Sleep(kLongestWait);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring scenario = argc > 1 ? argv[1] : L"";
  if (scenario == L"add" && argc == 7) return AddEntries(argv[2], argv[3], argv[4], argv[5], _wtoi(argv[6]));
  if (scenario == L"hold" && argc == 4) return HoldUntilEnded(argv[2], argv[3]);
  return kUnknownScenario;
}
