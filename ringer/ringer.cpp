#include "ringer.h"

#include <tapi.h>

#include <string>

#include "loaded_library.h"

namespace {

using MakeCallRequest = LONG WINAPI(LPCSTR destination, LPCSTR application, LPCSTR called_party, LPCSTR comment);

std::wstring FromAnsi(LPCSTR text) {
  if (!text || !*text) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 1) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

std::wstring Why(LONG result, bool library_found) {
  if (!library_found) return L"The telephony library (tapi32.dll) is not available on this computer.";
  if (result == TAPIERR_NOREQUESTRECIPIENT) return L"No telephony program is running to take the call.";
  if (result == TAPIERR_REQUESTQUEUEFULL) return L"The telephony program has too many calls waiting.";
  if (result == TAPIERR_INVALDESTADDRESS) return L"The telephony program does not accept this number.";
  return L"The telephony program refused the call (error " + std::to_wstring(result) + L").";
}

// The person asked for a call, so a call that cannot be placed must not end in silence.
void TellCallNotPlaced(LPCSTR name, LPCSTR number, LONG result, bool library_found) {
  const std::wstring party = FromAnsi(name);
  const std::wstring destination = FromAnsi(number);
  const std::wstring text = L"The call to " + (party.empty() ? std::wstring(L"(no name)") : party) + L" at " +
                            (destination.empty() ? std::wstring(L"(no number)") : destination) +
                            L" could not be placed.\n\n" + Why(result, library_found);
  MessageBoxW(GetActiveWindow(), text.c_str(), L"ringer", MB_OK | MB_ICONWARNING);
}

}  // namespace

extern "C" SHORT WINAPI DialPhone(LPSTR name, LPSTR number) {
  LPCSTR party = name ? name : "";
  LPCSTR destination = number ? number : "";
  // Only the system's own copy of the telephony library is used; the library may also be missing
  // altogether, which is a failed call, not a failed load of this one.
  const LoadedLibrary telephony(L"tapi32.dll", LOAD_LIBRARY_SEARCH_SYSTEM32);
  MakeCallRequest* make_call = telephony.Export<MakeCallRequest>("tapiRequestMakeCall");
  const LONG result = make_call ? make_call(destination, nullptr, party, nullptr) : TAPIERR_REQUESTFAILED;
  if (result != 0) TellCallNotPlaced(party, destination, result, make_call != nullptr);
  return static_cast<SHORT>(result);
}
