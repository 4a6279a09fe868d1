// A small client of roster.dll for the tests of the library's life in a process of its own: it creates a
// Roster, calls GetEntry (the test accepts an entry in the dialog from outside) and then ends in one of
// the ways a real client might, with the dialog still loaded.
//
//   roster_client free-unused FILE    releases the object and frees unused libraries: roster.dll unloads;
//                                     then rewrites FILE and calls again, which must read it afresh
//   roster_client uninitialize        releases the object and leaves the apartment, then joins it again
//                                     and calls once more
//   roster_client uninitialize-holding  leaves the apartment while still holding the object (a leak), so
//                                     the library stays loaded until the process ends
//   roster_client exit                ends the process at once, object held, apartment joined
//   roster_client showings COUNT      calls GetEntry COUNT times on one object, each answered from
//                                     outside, accepted or cancelled
//
// Exits with 0 when every step went as expected, otherwise with the number of the step that did not.
#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include "bstr.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "roster_idl.h"
#include "unique_handle.h"

namespace {

enum Step : int {
  kJoined = 10,
  kCreated,
  kAccepted,
  kLoaded,
  kUnloadedAfterFree,
  kWindowLeft,
  kRewritten,
  kCreatedAgain,
  kReadAfresh,
  kJoinedAgain,
  kAcceptedAgain,
  kStillLoaded,
  kShown,
  kUnknownScenario,
};

bool RosterLoaded() { return GetModuleHandleW(L"roster.dll") != nullptr; }

BOOL CALLBACK NoteDialogWindow(HWND window, LPARAM found) {
  wchar_t title[32] = L"";
  GetWindowTextW(window, title, 32);
  if (std::wstring_view(title) != L"Telephone Book") return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

// A window of the library's left behind on this thread would run freed code at its next message.
bool DialogWindowLeft() {
  bool found = false;
  EnumThreadWindows(GetCurrentThreadId(), NoteDialogWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

ComPtr<_Roster> NewRoster() {
  ComPtr<_Roster> roster;
  CoCreateInstance(CLSID_Roster, nullptr, CLSCTX_INPROC_SERVER, IID__Roster, roster.ReceiveVoid());
  return roster;
}

// The name of the entry the user accepted, or nothing when the call failed or was cancelled.
bool AcceptedEntry(_Roster& roster, std::wstring& name) {
  Bstr nam;
  Bstr num;
  VARIANT_BOOL accepted = VARIANT_FALSE;
  if (FAILED(roster.GetEntry(nam.InOut(), num.InOut(), &accepted)) || accepted != VARIANT_TRUE) return false;
  name = nam.view();
  return true;
}

bool Rewrite(const std::wstring& path, std::string_view bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

int FreeUnusedThenCallAgain(const std::wstring& path) {
  {
    ComPtr<_Roster> roster = NewRoster();
    std::wstring name;
    if (!roster) return kCreated;
    if (!AcceptedEntry(*roster.get(), name)) return kAccepted;
    if (!RosterLoaded()) return kLoaded;
  }
  CoFreeUnusedLibraries();
  if (RosterLoaded()) return kUnloadedAfterFree;
  if (DialogWindowLeft()) return kWindowLeft;
  if (!Rewrite(path, "\"Fresh\",\"555-0199\"\r\n")) return kRewritten;
  ComPtr<_Roster> roster = NewRoster();
  std::wstring name;
  if (!roster) return kCreatedAgain;
  if (!AcceptedEntry(*roster.get(), name) || name != L"Fresh") return kReadAfresh;
  return 0;
}

int Uninitialize(ComApartment& apartment, bool holding) {
  ComPtr<_Roster> roster = NewRoster();
  std::wstring name;
  if (!roster) return kCreated;
  if (!AcceptedEntry(*roster.get(), name)) return kAccepted;
  if (holding) {
    // A careless client: its reference outlives the apartment and is never given back.
    roster.Detach();
    apartment.Leave();
    return RosterLoaded() ? 0 : kStillLoaded;
  }
  roster.Reset();
  apartment.Leave();
  // Whether the platform unloads the library here or keeps it, a new apartment gets a working Roster.
  ComApartment again(COINIT_APARTMENTTHREADED);
  if (FAILED(again.result())) return kJoinedAgain;
  roster = NewRoster();
  if (!roster) return kCreatedAgain;
  if (!AcceptedEntry(*roster.get(), name)) return kAcceptedAgain;
  return 0;
}

int ExitAtOnce() {
  ComPtr<_Roster> roster = NewRoster();
  std::wstring name;
  if (!roster) return kCreated;
  if (!AcceptedEntry(*roster.get(), name)) return kAccepted;
  ExitProcess(0);
}

int ShowTimes(int count) {
  ComPtr<_Roster> roster = NewRoster();
  if (!roster) return kCreated;
  for (int showing = 0; showing < count; ++showing) {
    Bstr nam;
    Bstr num;
    VARIANT_BOOL accepted = VARIANT_FALSE;
    if (FAILED(roster->GetEntry(nam.InOut(), num.InOut(), &accepted))) return kShown;
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  ComApartment apartment(COINIT_APARTMENTTHREADED);
  if (FAILED(apartment.result())) return kJoined;
  const std::wstring scenario = argc > 1 ? argv[1] : L"";
  if (scenario == L"free-unused" && argc > 2) return FreeUnusedThenCallAgain(argv[2]);
  if (scenario == L"uninitialize") return Uninitialize(apartment, false);
  if (scenario == L"uninitialize-holding") return Uninitialize(apartment, true);
  if (scenario == L"exit") return ExitAtOnce();
  if (scenario == L"showings" && argc > 2) return ShowTimes(_wtoi(argv[2]));
  return kUnknownScenario;
}
