#include "demo_form.h"

#include <cwchar>
#include <string_view>
#include <vector>

#include "ansi_text.h"
#include "bstr.h"
#include "com_ptr.h"
#include "resource.h"
#include "roster_idl.h"
#include "string_table.h"
#include "system_message.h"

namespace {

// The text the system has for `code`, or one of the demo's own where it has none.
std::wstring TextOf(HRESULT code) {
  std::wstring message = SystemMessage(code);
  if (!message.empty()) return message;
  // Not every system has a text for the failure a missing registration gives.
  return LoadText(code == REGDB_E_CLASSNOTREG ? IDS_CLASS_NOT_REGISTERED : IDS_UNKNOWN_ERROR);
}

// The description of the error object the failing call left on this thread, if it left one.
std::wstring ErrorObjectDescription() {
  ComPtr<IErrorInfo> error;
  if (GetErrorInfo(0, error.Receive()) != S_OK || !error) return {};
  Bstr description;
  if (FAILED(error->GetDescription(description.InOut()))) return {};
  return std::wstring(description.view());
}

}  // namespace

Form1::Form1()
    : Form({LoadText(IDS_WINDOW_CAPTION), {2985, 2730, 8430, 4665}, forms::BorderStyle::kSizable, true,
            LoadText(IDS_PROGRAM_TITLE), IDI_DEMO}),
      Go(LoadText(IDS_PLACE_CALL), {3240, 3600, 1215, 495}) {
  AddControls({&Go});
  Go.OnClick([this] { GoClicked(); });
}

void Form1::OnClose() {
  Hide();
  PostQuitMessage(0);
}

void Form1::GoClicked() {
  // While the directory dialog is up this window is disabled, but a click already queued or sent
  // straight to the button still arrives; it must not start a second lookup.
  if (click_running_) return;
  click_running_ = true;
  if (const std::optional<ClickFailure> failure = LookUpAndDial()) ShowMessage(Describe(*failure), MB_OK | MB_ICONERROR);
  click_running_ = false;
}

std::optional<Form1::ClickFailure> Form1::LookUpAndDial() {
  ComPtr<_Roster> roster;
  Bstr name;
  Bstr number;
  VARIANT_BOOL accepted = VARIANT_FALSE;
  if (const HRESULT created =
          CoCreateInstance(CLSID_Roster, nullptr, CLSCTX_INPROC_SERVER, IID__Roster, roster.ReceiveVoid());
      FAILED(created))
    return ClickFailure{LoadText(IDS_NO_ROSTER), created, {}};
  // An error object left over from an earlier failure must not be taken for this call's.
  SetErrorInfo(0, nullptr);
  if (const HRESULT looked_up = roster->GetEntry(name.InOut(), number.InOut(), &accepted); FAILED(looked_up))
    return ClickFailure{LoadText(IDS_TELEPHONE_BOOK_FAILED), looked_up, ErrorObjectDescription()};
  if (!accepted) return std::nullopt;

  std::vector<char> name_copy = ToAnsi(name.view());
  // A number with a character turned into the code page's default would ring someone else, or no one.
  std::optional<std::vector<char>> number_copy = ToAnsiExactly(number.view());
  if (!number_copy) {
    return ClickFailure{LoadText(IDS_NUMBER_NOT_DIALLABLE, {name.view(), number.view()}),
                        HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION), {}};
  }
  Dialer::DialPhoneRoutine dial_phone = nullptr;
  if (const HRESULT bound = dialer_.Bind(dial_phone); FAILED(bound)) {
    return ClickFailure{LoadText(bound == HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND) ? IDS_NO_DIAL_PHONE : IDS_NO_DIALER),
                        bound, {}};
  }
  // What DialPhone answers changes nothing here.
  dial_phone(name_copy.data(), number_copy->data());
  // DialPhone may have changed the texts in place, and the click's strings take back what it left: a step
  // of the click on purpose, although here the strings end with it and nothing reads them again.
  name = FromAnsi(name_copy);
  number = FromAnsi(*number_copy);
  return std::nullopt;
}

std::wstring Form1::Describe(const ClickFailure& failure) {
  wchar_t code[16];
  swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(failure.code));
  std::wstring text = LoadText(IDS_CALL_NOT_PLACED, {failure.step}) + L"\n\n";
  if (!failure.description.empty()) text += failure.description + L"\n";
  text += TextOf(failure.code) + L" (" + code + L")";
  return text;
}
