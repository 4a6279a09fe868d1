// The click of Form1 in the test's own process: a Roster class object of the test's own answers
// CoCreateInstance, and the recording ringer.dll beside this program takes the DialPhone calls.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "com_apartment.h"
#include "com_ptr.h"
#include "demo_form.h"
#include "files.h"
#include "gui_driver.h"
#include "import_hook.h"
#include "ringer_record.h"
#include "roster_idl.h"
#include "utf8.h"
#include "wait.h"

namespace demo_test {
namespace {

using test_support::Utf8;

// Sets the calling thread's error object, as a failing COM call does.
void SetThreadErrorObject(const std::wstring& description) {
  ComPtr<ICreateErrorInfo> creator;
  if (FAILED(CreateErrorInfo(creator.Receive()))) return;
  creator->SetDescription(const_cast<LPOLESTR>(description.c_str()));
  ComPtr<IErrorInfo> info;
  if (SUCCEEDED(creator->QueryInterface(IID_IErrorInfo, info.ReceiveVoid()))) SetErrorInfo(0, info.get());
}

// What the next GetEntry does.
struct Answer {
  enum Kind { kAccept, kCancel, kFail } kind = kCancel;
  std::wstring name;
  std::wstring number;
  HRESULT failure = S_OK;
  std::wstring description;
  // Runs while the "dialog" is up, before the answer.
  std::function<void()> while_shown = nullptr;
  // Whether a failure sets an error object of its own.
  bool sets_error_object = true;

  static Answer Accept(std::wstring name, std::wstring number) {
    return {kAccept, std::move(name), std::move(number), S_OK, L""};
  }
  static Answer Cancel() { return {kCancel, L"", L"", S_OK, L""}; }
  static Answer Fail(HRESULT failure, std::wstring description) {
    return {kFail, L"", L"", failure, std::move(description)};
  }
  static Answer FailWithoutErrorObject(HRESULT failure) { return {kFail, L"", L"", failure, L"", nullptr, false}; }
};

// What the test's Roster objects saw.
struct RosterLog {
  int created = 0;
  int released = 0;
  int calls = 0;
  bool strings_came_in_null = true;
  bool result_place_given = true;
  HRESULT creation_failure = S_OK;
  std::vector<Answer> answers;
};

class TestRoster final : public _Roster {
 public:
  // The count starts at 1 for the creator, who has to release that reference.
  explicit TestRoster(RosterLog& log) : log_(log) { ++log_.created; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID__Roster) return E_NOINTERFACE;
    *out = static_cast<_Roster*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (!left) {
      ++log_.released;
      delete this;
    }
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE GetEntry(BSTR* nam, BSTR* num, VARIANT_BOOL* result) override {
    ++log_.calls;
    log_.strings_came_in_null = log_.strings_came_in_null && nam && num && !*nam && !*num;
    log_.result_place_given = log_.result_place_given && result;
    if (!result || !nam || !num) return E_POINTER;
    *result = VARIANT_FALSE;
    if (log_.answers.empty()) return E_UNEXPECTED;
    const Answer answer = log_.answers.front();
    log_.answers.erase(log_.answers.begin());
    if (answer.while_shown) answer.while_shown();
    if (answer.kind == Answer::kFail) {
      if (answer.sets_error_object) SetThreadErrorObject(answer.description);
      return answer.failure;
    }
    if (answer.kind == Answer::kAccept) {
      SysFreeString(*nam);
      *nam = SysAllocString(answer.name.c_str());
      SysFreeString(*num);
      *num = SysAllocString(answer.number.c_str());
      *result = VARIANT_TRUE;
    }
    return S_OK;
  }

 private:
  RosterLog& log_;
  ULONG references_ = 1;
};

// Hands COM a new TestRoster for each creation, or the failure that the log asks for. All of them
// share the fixture's log.
class TestRosterFactory : public IClassFactory {
 public:
  explicit TestRosterFactory(RosterLog& log) : log_(log) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  // Lives on the fixture; the references only have to balance.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // Fails before an object exists, so created and released stay equal in this case too.
    if (FAILED(log_.creation_failure)) return log_.creation_failure;
    auto* roster = new TestRoster(log_);
    const HRESULT result = roster->QueryInterface(iid, out);
    // Gives up the creator's reference. After a successful QueryInterface the count goes from 2 to
    // 1 and the caller holds the only reference; after a failed one it goes from 1 to 0 and the
    // object deletes itself.
    roster->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  RosterLog& log_;
};

// The calls of this program's code that asked the loader for ringer.dll, through the stand-in that
// TheDialerIsLoadedOnce... puts in the program's import of LoadLibraryExW.
std::atomic<int> g_ringer_loads = 0;
void* g_load_library = nullptr;

HMODULE WINAPI CountingLoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags) {
  if (name) {
    const std::wstring_view path(name);
    if (_wcsicmp(path.substr(path.find_last_of(L"\\/") + 1).data(), L"ringer.dll") == 0) ++g_ringer_loads;
  }
  return reinterpret_cast<decltype(&LoadLibraryExW)>(g_load_library)(name, file, flags);
}

std::wstring RecordPath() {
  return test_support::TemporaryFilesFolder() + L"demo_window_ringer_" + std::to_wstring(GetCurrentProcessId()) +
         L".txt";
}

class DemoWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(apartment_.result(), S_OK);
    record_ = RecordPath();
    DeleteFileW(record_.c_str());
    SetEnvironmentVariableW(L"RINGER_RECORD_FILE", record_.c_str());
    ASSERT_EQ(CoRegisterClassObject(CLSID_Roster, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
    form_ = std::make_unique<Form1>();
    ASSERT_EQ(form_->Show(), S_OK);
  }
  void TearDown() override {
    form_.reset();
    if (cookie_) CoRevokeClassObject(cookie_);
    SetEnvironmentVariableW(L"RINGER_RECORD_FILE", nullptr);
    DeleteFileW(record_.c_str());
  }

  // Presses Place Call; the click runs to its end before this returns.
  void Click() { SendMessageW(form_->Go.hwnd(), BM_CLICK, 0, 0); }

  // Presses Place Call expecting the click to end in the window's failure message; returns its text
  // after answering it through its OK button.
  std::wstring ClickToFailure() {
    // The click does not return while its message box is open, so the box has to be found and
    // answered alongside it. The first function clicks, the second reads and answers the box, and
    // the last ends a box that is still open, which would otherwise keep the click waiting. The
    // text stays empty when no box came.
    std::wstring text;
    HWND box = nullptr;
    test_support::DriveWhile(
        gui_, [&] { Click(); },
        [&] {
          box = test_support::WaitForMessageBox(gui_.thread_id(), form_->hwnd());
          if (!box) return;
          text = test_support::MessageBoxText(box);
          EXPECT_EQ(test_support::WindowText(box), L"demo");
          test_support::AnswerMessageBox(box, IDOK);
          // Waiting until the box is gone keeps a later search from finding this one again.
          EXPECT_TRUE(test_support::WaitUntil([&] { return !IsWindow(box); }));
        },
        [&] {
          if (HWND left = test_support::FindMessageBox(gui_.thread_id(), nullptr)) EndDialog(left, IDCANCEL);
        });
    EXPECT_NE(box, nullptr) << "no failure message";
    return text;
  }

  RingerRecord Record() const { return ReadRingerRecord(record_); }
  static bool RingerLoaded() { return GetModuleHandleW(L"ringer.dll") != nullptr; }

  ComApartment apartment_{COINIT_APARTMENTTHREADED};
  RosterLog log_;
  TestRosterFactory factory_{log_};
  DWORD cookie_ = 0;
  std::wstring record_;
  test_support::GuiThread gui_;
  std::unique_ptr<Form1> form_;
};

TEST_F(DemoWindow, AcceptHandsTheNameAndThenTheNumberToDialPhoneOnceAsAnsiBytes) {
  // The conversion to ANSI depends on the system's code page. In 1252, U+00E9 becomes the byte E9
  // and U+00D8 becomes D8.
  ASSERT_EQ(GetACP(), 1252u) << "the expected bytes are those of code page 1252";
  log_.answers = {Answer::Accept(L"Ren\u00e9e \u00d8stergaard", L"+45 33 12 34 56")};
  Click();
  EXPECT_EQ(log_.created, 1);
  EXPECT_EQ(log_.calls, 1);
  EXPECT_TRUE(log_.strings_came_in_null);
  EXPECT_TRUE(log_.result_place_given);
  EXPECT_EQ(log_.released, 1) << "the Roster object goes at the end of the click";
  const RingerRecord record = Record();
  EXPECT_TRUE(record.well_formed);
  EXPECT_EQ(record.loads, 1);
  ASSERT_EQ(record.calls.size(), 1u);
  // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
  // and the next letter, e, is one. After \xD8 comes an s, which ends the escape by itself.
  EXPECT_EQ(record.calls[0], (DialPhoneCall{1, "Ren\xE9" "e \xD8stergaard", "+45 33 12 34 56"}))
      << Printable(record.calls[0].name) << " " << Printable(record.calls[0].number);
  EXPECT_TRUE(RingerLoaded()) << "ringer.dll stays loaded for the rest of the run";
}

// A number that the code page cannot hold would reach DialPhone with question marks in it, and ring
// someone else or no one: the click says so, naming the entry, and dials nothing.
TEST_F(DemoWindow, ANumberTheCodePageCannotHoldIsToldAndNotDialled) {
  ASSERT_EQ(GetACP(), 1252u) << "Cyrillic is outside code page 1252";
  const std::wstring name = L"Ivan Petrov";
  const std::wstring number = L"+7 495 123-45-67 \u0434\u043E\u0431. 89";
  log_.answers = {Answer::Accept(name, number)};
  const std::wstring text = ClickToFailure();
  EXPECT_NE(text.find(L"\"" + name + L"\""), std::wstring::npos) << Utf8(text);
  EXPECT_NE(text.find(L"\"" + number + L"\""), std::wstring::npos) << Utf8(text);
  EXPECT_NE(text.find(L"cannot be dialled"), std::wstring::npos) << Utf8(text);
  EXPECT_TRUE(Record().calls.empty());
  EXPECT_FALSE(RingerLoaded()) << "nothing was bound to dial";
  EXPECT_EQ(log_.released, 1);
}

// Only the number must be exact: a name the code page cannot hold goes through as the code page turns it.
TEST_F(DemoWindow, ANameTheCodePageCannotHoldIsDialledAsTheCodePageConvertsIt) {
  ASSERT_EQ(GetACP(), 1252u) << "Cyrillic is outside code page 1252";
  log_.answers = {Answer::Accept(L"\u0418\u0432\u0430\u043D", L"555-0100")};
  Click();
  EXPECT_EQ(Record().calls, (std::vector<DialPhoneCall>{{1, "????", "555-0100"}}));
}

TEST_F(DemoWindow, CancelCallsNothingAndLeavesRingerUnloaded) {
  log_.answers = {Answer::Cancel(), Answer::Cancel()};
  Click();
  Click();
  EXPECT_EQ(log_.created, 2);
  EXPECT_EQ(log_.released, 2);
  // Asks about the whole test process, so this holds only if ringer.dll is not already loaded when
  // the test begins.
  EXPECT_FALSE(RingerLoaded());
  EXPECT_EQ(Record().loads, 0);
  EXPECT_TRUE(Record().calls.empty());
}

TEST_F(DemoWindow, EveryClickHasItsOwnRosterAndRingerIsBoundOnceOnTheFirstAcceptedEntry) {
  log_.answers = {Answer::Cancel(), Answer::Accept(L"Ann", L"1"), Answer::Cancel(), Answer::Accept(L"Bo", L"2")};
  for (int click = 1; click <= 4; ++click) {
    Click();
    EXPECT_EQ(log_.created, click);
    EXPECT_EQ(log_.released, click);
    // Click 1 is cancelled and leaves the library out; click 2 is the first accepted entry and
    // loads it; clicks 3 and 4 find it loaded.
    EXPECT_EQ(RingerLoaded(), click >= 2) << "after click " << click;
  }
  EXPECT_TRUE(log_.strings_came_in_null) << "every click starts with empty strings";
  const RingerRecord record = Record();
  // Two entries were accepted, yet the library was attached once.
  EXPECT_EQ(record.loads, 1);
  EXPECT_EQ(record.calls, (std::vector<DialPhoneCall>{{1, "Ann", "1"}, {2, "Bo", "2"}}));
}

// The dialer's record of its loads cannot tell a second load of a library already loaded: the loads
// that the program's code asks of the loader are counted instead.
TEST_F(DemoWindow, TheDialerIsLoadedOnceHoweverManyCallsFollow) {
  const test_support::ImportHook hook("kernel32.dll", "LoadLibraryExW",
                                      reinterpret_cast<void*>(&CountingLoadLibraryExW));
  ASSERT_TRUE(hook.hooked());
  g_load_library = hook.original();
  g_ringer_loads = 0;
  log_.answers = {Answer::Accept(L"Ann", L"1"), Answer::Accept(L"Bo", L"2"), Answer::Accept(L"Cy", L"3")};
  for (int click = 0; click < 3; ++click) Click();
  EXPECT_EQ(Record().calls.size(), 3u);
  EXPECT_EQ(g_ringer_loads, 1);
}

TEST_F(DemoWindow, EmptyNamesAndNumbersReachDialPhoneAsEmptyTexts) {
  log_.answers = {Answer::Accept(L"", L"555-0100"), Answer::Accept(L"Cy", L""), Answer::Accept(L"", L"")};
  for (size_t click = 0; click < 3; ++click) Click();
  EXPECT_EQ(Record().calls,
            (std::vector<DialPhoneCall>{{1, "", "555-0100"}, {2, "Cy", ""}, {3, "", ""}}));
  EXPECT_EQ(log_.released, 3);
}

TEST_F(DemoWindow, AClickArrivingWhileTheLookupRunsDoesNothing) {
  Answer first = Answer::Accept(L"Di", L"4");
  // Clicks again from inside GetEntry, while the first click is still waiting for its answer.
  first.while_shown = [&] { Click(); };
  log_.answers = {first, Answer::Cancel()};
  Click();
  // A nested lookup would have made this 2 and used up the Cancel answer, which is meant for the
  // click after the first has ended.
  EXPECT_EQ(log_.created, 1);
  EXPECT_EQ(log_.calls, 1);
  EXPECT_EQ(Record().calls, (std::vector<DialPhoneCall>{{1, "Di", "4"}}));
  // And once it has ended, the next click is a lookup of its own.
  Click();
  EXPECT_EQ(log_.created, 2);
}

struct FailureRow {
  const char* what;
  HRESULT creation_failure;
  Answer answer;
  std::wstring message;
};

// Each row makes one click fail and then has a good click follow, on the same form. This shows
// that a failure leaves nothing behind that blocks the next lookup.
TEST_F(DemoWindow, AFailedClickIsToldInTheWindowsMessageBoxAndTheNextClickWorks) {
  const FailureRow rows[] = {
      {"creation", E_OUTOFMEMORY, Answer::Cancel(),
       L"The call was not placed. The telephone book cannot be opened: the Roster class cannot be created.\n\n"},
      {"lookup with a description", S_OK,
       Answer::Fail(E_ACCESSDENIED, L"The directory file R:\\phone.dat cannot be opened."),
       L"The call was not placed. The telephone book failed.\n\nThe directory file R:\\phone.dat cannot be "
       L"opened.\n"},
      {"lookup without one", S_OK, Answer::Fail(E_FAIL, L""),
       L"The call was not placed. The telephone book failed.\n\n"},
  };
  // Counts the good clicks so far, which is also the number of DialPhone calls the record must
  // hold: 0 during the first failure, 1 during the second, 2 during the third.
  int calls = 0;
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.what);
    log_.creation_failure = row.creation_failure;
    log_.answers = {row.answer};
    const std::wstring text = ClickToFailure();
    // Only the beginning is compared in full; the error code is looked for separately in the whole
    // text.
    EXPECT_EQ(text.substr(0, row.message.size()), row.message) << Utf8(text);
    // A creation failure comes before any lookup, so its code is the one shown; otherwise the code
    // is the one GetEntry returned. E_ACCESSDENIED, for example, must appear as (0x80070005).
    const HRESULT code = FAILED(row.creation_failure) ? row.creation_failure : row.answer.failure;
    wchar_t hex[16];
    swprintf(hex, 16, L"(0x%08lX)", static_cast<unsigned long>(code));
    EXPECT_NE(text.find(hex), std::wstring::npos) << Utf8(text);
    EXPECT_EQ(log_.created, log_.released);
    EXPECT_EQ(Record().calls.size(), static_cast<size_t>(calls)) << "nothing goes to DialPhone";

    log_.creation_failure = S_OK;
    log_.answers = {Answer::Accept(L"Ed", L"5")};
    Click();
    ++calls;
    ASSERT_EQ(Record().calls.size(), static_cast<size_t>(calls));
    EXPECT_EQ(Record().calls.back().name, "Ed");
  }
}

// An error object that an earlier call left on the thread is not this lookup's: a lookup that fails
// without one of its own shows no other call's text.
TEST_F(DemoWindow, AStaleErrorObjectOfTheThreadIsNotTakenForTheLookupsFailure) {
  SetThreadErrorObject(L"A stale description left by another call");
  log_.answers = {Answer::FailWithoutErrorObject(E_ACCESSDENIED)};
  const std::wstring text = ClickToFailure();
  EXPECT_EQ(text.find(L"stale"), std::wstring::npos) << Utf8(text);
  EXPECT_NE(text.find(L"(0x80070005)"), std::wstring::npos) << Utf8(text);
}

TEST_F(DemoWindow, ClosingTheWindowEndsTheProgramsLoop) {
  // Posted so that the close is still waiting when the loop starts; a sent message would be
  // handled before the loop ran.
  PostMessageW(form_->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(forms::RunMessageLoop(*form_), 0);
  EXPECT_FALSE(form_->Visible());
}

}  // namespace
}  // namespace demo_test
