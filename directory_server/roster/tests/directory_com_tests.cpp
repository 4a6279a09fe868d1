// Directory as a compiled client binds to it: early, through the interfaces that the build generates
// from directory.idl, with roster.dll registered in the test prefix and reached only through COM. Choose
// shows the dialog on the test's thread while a second one drives it; the collection reads the file as
// each call finds it. After every test the library must unload.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <functional>
#include <string>
#include <vector>

#include "bstr.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "directory_file.h"
#include "directory_idl.h"
#include "directory_test_files.h"
#include "files.h"
#include "process_resources.h"
#include "roster_com_fixture.h"
#include "roster_idl.h"
#include "roster_test_support.h"
#include "utf8.h"
#include "variant.h"
#include "wait.h"

namespace {

using directory_test::EntryLine;
using directory_test::NameOf;
using directory_test::NumberedEntries;
using directory_test::NumberOf;
using roster_test::DialogView;
using roster_test::DialogWindow;
using roster_test::LoadedRoster;
using roster_test::TakeErrorDescriptionOf;
using test_support::Utf8;

testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new roster_test::RegisteredForTheRun);

ComPtr<IDirectory> NewDirectory() {
  ComPtr<IDirectory> directory;
  EXPECT_EQ(CoCreateInstance(roster_test::kDirectoryClassId, nullptr, CLSCTX_INPROC_SERVER,
                             roster_test::kDirectoryInterfaceId, directory.ReceiveVoid()),
            S_OK);
  return directory;
}

// An entry as the tests compare it: "name|number", or "none" for no object.
std::wstring Described(IDirectoryEntry* entry) {
  if (!entry) return L"none";
  Bstr name;
  Bstr number;
  EXPECT_EQ(entry->get_Name(name.Receive()), S_OK);
  EXPECT_EQ(entry->get_Number(number.Receive()), S_OK);
  return std::wstring(name.view()) + L"|" + std::wstring(number.view());
}

std::wstring Numbered(int slot) { return NameOf(slot) + L"|" + NumberOf(slot); }

// What a failed call left: its code and its error object's description, which the object says it keeps.
struct Failure {
  HRESULT result = S_OK;
  std::wstring description;
};

Failure FailureOf(IDirectory* directory, HRESULT result) {
  Failure failure{result, {}};
  if (FAILED(result)) failure.description = TakeErrorDescriptionOf(directory, roster_test::kDirectoryInterfaceId);
  return failure;
}

// Every entry that an enumeration from _NewEnum gives, one Next at a time.
std::vector<std::wstring> Enumerated(IDirectory* directory) {
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(directory->get__NewEnum(unknown.Receive()), S_OK);
  ComPtr<IEnumVARIANT> entries;
  if (unknown) {
    EXPECT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, entries.ReceiveVoid()), S_OK);
  }
  std::vector<std::wstring> walked;
  for (Variant entry; entries && entries->Next(1, entry.Receive(), nullptr) == S_OK;) {
    EXPECT_EQ(entry.type(), VT_DISPATCH);
    ComPtr<IDirectoryEntry> typed;
    if (entry.type() == VT_DISPATCH) {
      EXPECT_EQ(V_DISPATCH(&entry.get())->QueryInterface(IID_IDirectoryEntry, typed.ReceiveVoid()), S_OK);
    }
    walked.push_back(Described(typed.get()));
  }
  return walked;
}

std::vector<std::wstring> NumberedList(int count) {
  std::vector<std::wstring> list;
  for (int slot = 0; slot < count; ++slot) list.push_back(Numbered(slot));
  return list;
}

class DirectoryTest : public roster_test::DialogCallTest {
 protected:
  // One Choose on `directory` while `script` drives the dialog; the entry it gave, or its failure.
  ComPtr<IDirectoryEntry> Choose(IDirectory* directory, const std::function<void(const DialogWindow&)>& script,
                                 Failure* failure = nullptr) {
    ComPtr<IDirectoryEntry> entry;
    HRESULT chosen = E_PENDING;
    const bool shown = CallWhile([&] { chosen = directory->Choose(entry.Receive()); }, script);
    if (failure) {
      *failure = FailureOf(directory, chosen);
    } else {
      EXPECT_TRUE(shown) << "the dialog did not come up";
      EXPECT_EQ(chosen, S_OK);
    }
    return entry;
  }
};

// --- Choose ---

TEST_F(DirectoryTest, ChooseGivesTheEntryOnViewAfterAcceptAndNoObjectAfterCancel) {
  WriteDirectory(NumberedEntries(10));
  ComPtr<IDirectory> directory = NewDirectory();
  const ComPtr<IDirectoryEntry> accepted = Choose(directory.get(), [](const DialogWindow& dialog) {
    EXPECT_EQ(dialog.Now(), Browsing(0, 10));
    BrowseTo(dialog, 3);
    Accept(dialog);
  });
  EXPECT_EQ(Described(accepted.get()), Numbered(3));

  const ComPtr<IDirectoryEntry> cancelled = Choose(directory.get(), [](const DialogWindow& dialog) {
    EXPECT_EQ(dialog.Now(), Browsing(3, 10)) << "open where the last showing left it";
    ASSERT_TRUE(dialog.ScrollDownTo(NameOf(4)));
    EXPECT_TRUE(DialogWindow::Press(dialog.cancel()));
  });
  EXPECT_FALSE(cancelled) << "Cancel gives no entry, not the one accepted earlier";
  EXPECT_EQ(Described(accepted.get()), Numbered(3)) << "an entry handed out keeps what it held";
}

// One dialog for the process: Choose shows the Telephone Book that GetEntry showed, at the entry it left.
TEST_F(DirectoryTest, ChooseShowsTheDialogThatGetEntryShowedWhereItLeftIt) {
  WriteDirectory(NumberedEntries(10));
  HWND shown_by_get_entry = nullptr;
  {
    ComPtr<_Roster> roster;
    ASSERT_EQ(CoCreateInstance(roster_test::kClassId, nullptr, CLSCTX_INPROC_SERVER, roster_test::kInterfaceId,
                               roster.ReceiveVoid()),
              S_OK);
    Bstr nam;
    Bstr num;
    VARIANT_BOOL accepted = VARIANT_FALSE;
    ASSERT_TRUE(CallWhile([&] { roster->GetEntry(nam.InOut(), num.InOut(), &accepted); },
                          [&](const DialogWindow& dialog) {
                            shown_by_get_entry = dialog.hwnd();
                            BrowseTo(dialog, 2);
                            Accept(dialog);
                          }));
    ASSERT_EQ(nam.view(), NameOf(2));
  }
  ComPtr<IDirectory> directory = NewDirectory();
  const ComPtr<IDirectoryEntry> entry = Choose(directory.get(), [&](const DialogWindow& dialog) {
    EXPECT_EQ(dialog.hwnd(), shown_by_get_entry) << "the same dialog";
    EXPECT_EQ(dialog.Now(), Browsing(2, 10));
    Accept(dialog);
  });
  EXPECT_EQ(Described(entry.get()), Numbered(2));
}

TEST_F(DirectoryTest, ChooseFailsWithTheLoadsReasonNamingTheFileAndShowsNothing) {
  ComPtr<IDirectory> directory = NewDirectory();
  Failure failure;
  const ComPtr<IDirectoryEntry> entry = Choose(directory.get(), {}, &failure);
  EXPECT_FALSE(DialogWindow::Find());
  EXPECT_EQ(failure.result, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_NE(failure.description.find(L"\"" + path_ + L"\" does not exist"), std::wstring::npos)
      << Utf8(failure.description);
  EXPECT_FALSE(entry);
}

// --- The directory without the dialog ---

// The same object answers from the file as each call finds it: another program's change shows at once.
TEST_F(DirectoryTest, EveryCallReadsTheFileAsItIsAtThatCall) {
  WriteDirectory(NumberedEntries(3));
  ComPtr<IDirectory> directory = NewDirectory();
  LONG count = -1;
  ASSERT_EQ(directory->get_Count(&count), S_OK);
  EXPECT_EQ(count, 3);
  ComPtr<IUnknown> begun_before;
  ASSERT_EQ(directory->get__NewEnum(begun_before.Receive()), S_OK);

  WriteDirectory(NumberedEntries(5));
  ASSERT_EQ(directory->get_Count(&count), S_OK);
  EXPECT_EQ(count, 5);
  ComPtr<IDirectoryEntry> entry;
  ASSERT_EQ(directory->get_Item(4, entry.Receive()), S_OK);
  EXPECT_EQ(Described(entry.get()), Numbered(4));
  ASSERT_EQ(directory->Find(Bstr(NameOf(3)).get(), entry.Receive()), S_OK);
  EXPECT_EQ(Described(entry.get()), Numbered(3));
  EXPECT_EQ(Enumerated(directory.get()), NumberedList(5));

  // A walk goes on over the file as it was when the walk began.
  ComPtr<IEnumVARIANT> walk;
  ASSERT_EQ(begun_before->QueryInterface(IID_IEnumVARIANT, walk.ReceiveVoid()), S_OK);
  EXPECT_EQ(walk->Skip(3), S_OK);
  Variant past_the_end;
  EXPECT_EQ(walk->Next(1, past_the_end.Receive(), nullptr), S_FALSE);
}

// Next in batches, Skip, Reset and Clone, as IEnumVARIANT's callers rely on them, over a full book.
TEST_F(DirectoryTest, TheEnumeratorGivesEveryEntryInTheFilesOrderInBatchesAndKeepsItsPlace) {
  WriteDirectory(NumberedEntries(257));
  ComPtr<IDirectory> directory = NewDirectory();
  EXPECT_EQ(Enumerated(directory.get()), NumberedList(257));

  ComPtr<IUnknown> unknown;
  ASSERT_EQ(directory->get__NewEnum(unknown.Receive()), S_OK);
  ComPtr<IEnumVARIANT> walk;
  ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, walk.ReceiveVoid()), S_OK);
  std::vector<std::wstring> batched;
  VARIANT batch[10];
  ULONG fetched = 99;
  HRESULT next = S_OK;
  while (next == S_OK) {
    next = walk->Next(10, batch, &fetched);
    for (ULONG index = 0; index < fetched; ++index) {
      ComPtr<IDirectoryEntry> entry;
      EXPECT_EQ(V_VT(&batch[index]), VT_DISPATCH);
      V_DISPATCH(&batch[index])->QueryInterface(IID_IDirectoryEntry, entry.ReceiveVoid());
      batched.push_back(Described(entry.get()));
      VariantClear(&batch[index]);
    }
  }
  EXPECT_EQ(next, S_FALSE);
  EXPECT_EQ(fetched, 7u) << "the last batch holds what was left";
  EXPECT_EQ(batched, NumberedList(257));

  EXPECT_EQ(walk->Next(2, batch, nullptr), E_INVALIDARG) << "more than one entry needs a count of those given";
  EXPECT_EQ(walk->Reset(), S_OK);
  EXPECT_EQ(walk->Skip(255), S_OK);
  ComPtr<IEnumVARIANT> copy;
  ASSERT_EQ(walk->Clone(copy.Receive()), S_OK);
  EXPECT_EQ(walk->Skip(5), S_FALSE) << "only two were left";
  ASSERT_EQ(copy->Next(1, batch, nullptr), S_OK);
  ComPtr<IDirectoryEntry> entry;
  V_DISPATCH(&batch[0])->QueryInterface(IID_IDirectoryEntry, entry.ReceiveVoid());
  VariantClear(&batch[0]);
  EXPECT_EQ(Described(entry.get()), Numbered(255)) << "the copy goes on from where the original stood";
}

TEST_F(DirectoryTest, FindGivesTheFirstEntryWithExactlyThatNameOrNoObject) {
  WriteDirectory(EntryLine("Ann", "1") + EntryLine("ann", "2") + EntryLine("Ann", "3") + EntryLine("Ann ", "4") +
                 EntryLine("", "5"));
  ComPtr<IDirectory> directory = NewDirectory();
  const struct {
    const wchar_t* name;
    const wchar_t* found;
  } cases[] = {
      {L"Ann", L"Ann|1"}, {L"ann", L"ann|2"}, {L"Ann ", L"Ann |4"}, {L"", L"|5"}, {L"An", L"none"}, {L"Bob", L"none"},
  };
  for (const auto& which : cases) {
    SCOPED_TRACE(Utf8(which.name));
    ComPtr<IDirectoryEntry> entry;
    EXPECT_EQ(directory->Find(Bstr(which.name).get(), entry.Receive()), S_OK);
    EXPECT_EQ(Described(entry.get()), which.found);
  }
  ComPtr<IDirectoryEntry> entry;
  EXPECT_EQ(directory->Find(nullptr, entry.Receive()), S_OK) << "a null string is the empty name";
  EXPECT_EQ(Described(entry.get()), L"|5");
}

TEST_F(DirectoryTest, ItemOutsideTheEntriesFailsNamingTheIndexAndTheEntriesThereAre) {
  const struct {
    int entries;
    LONG index;
    std::wstring said;
  } cases[] = {
      {3, 3, L"There is no entry 3 in the directory file \"" + path_ + L"\": it holds 3 entries, numbered from 0 to 2."},
      {3, -1, L"There is no entry -1 in the directory file \"" + path_ + L"\": it holds 3 entries, numbered from 0 to 2."},
      {1, 1, L"There is no entry 1 in the directory file \"" + path_ + L"\": it holds 1 entry, numbered from 0 to 0."},
      {0, 0, L"There is no entry 0 in the directory file \"" + path_ + L"\": it holds no entries."},
  };
  ComPtr<IDirectory> directory = NewDirectory();
  for (const auto& which : cases) {
    SCOPED_TRACE(testing::Message() << which.index << " of " << which.entries);
    WriteDirectory(NumberedEntries(which.entries));
    ComPtr<IDirectoryEntry> entry;
    const Failure failure = FailureOf(directory.get(), directory->get_Item(which.index, entry.Receive()));
    EXPECT_EQ(failure.result, DISP_E_BADINDEX);
    EXPECT_EQ(Utf8(failure.description), Utf8(which.said));
    EXPECT_FALSE(entry);
  }
}

// A file or setting that cannot be read fails every reading call with the load's own code and a text
// that names the file, or the setting, and why.
TEST_F(DirectoryTest, ReadingCallsFailWithTheReasonNamingTheFileOrTheSetting) {
  const struct {
    const char* what;
    std::function<void()> arrange;
    HRESULT result;
    std::wstring said;
  } cases[] = {
      {"no file", [&] { DeleteFileW(path_.c_str()); }, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
       L"\"" + path_ + L"\" does not exist"},
      {"a file that ends inside an entry", [&] { WriteDirectory(NumberedEntries(2) + "\"Bob\""); },
       HRESULT_FROM_WIN32(ERROR_HANDLE_EOF), L"\"" + path_ + L"\" ends in the middle of an entry"},
      {"more entries than the book holds", [&] { WriteDirectory(NumberedEntries(258)); }, E_DIRECTORY_OVER_CAPACITY,
       L"\"" + path_ + L"\" holds more than 257 entries"},
      {"an empty setting", [&] { directory_test::SetSetting(L""); }, E_DIRECTORY_SETTING_EMPTY,
       L"Database, value File) is empty"},
  };
  ComPtr<IDirectory> directory = NewDirectory();
  const struct {
    const char* call;
    std::function<HRESULT()> make;
  } calls[] = {
      {"Count", [&] { LONG count = 0; return directory->get_Count(&count); }},
      {"Item", [&] { ComPtr<IDirectoryEntry> entry; return directory->get_Item(0, entry.Receive()); }},
      {"Find", [&] { ComPtr<IDirectoryEntry> entry; return directory->Find(Bstr(NameOf(0)).get(), entry.Receive()); }},
      {"_NewEnum", [&] { ComPtr<IUnknown> entries; return directory->get__NewEnum(entries.Receive()); }},
  };
  for (const auto& which : cases) {
    SCOPED_TRACE(which.what);
    setting_->PointAt(path_);
    which.arrange();
    for (const auto& call : calls) {
      SCOPED_TRACE(call.call);
      const Failure failure = FailureOf(directory.get(), call.make());
      EXPECT_EQ(failure.result, which.result);
      EXPECT_NE(failure.description.find(which.said), std::wstring::npos) << Utf8(failure.description);
    }
  }
}

// --- Add ---

TEST_F(DirectoryTest, AddAppendsTheEntryAsTheFilesLastLine) {
  WriteDirectory(NumberedEntries(3));
  ComPtr<IDirectory> directory = NewDirectory();
  ASSERT_EQ(directory->Add(Bstr(L"Dana, Doe").get(), Bstr(L"555-0199").get()), S_OK);
  EXPECT_EQ(directory_test::ReadBytes(path_), NumberedEntries(3) + EntryLine("Dana, Doe", "555-0199"));
  ASSERT_EQ(directory->Add(nullptr, nullptr), S_OK) << "null strings are empty ones";
  EXPECT_EQ(directory_test::ReadBytes(path_),
            NumberedEntries(3) + EntryLine("Dana, Doe", "555-0199") + EntryLine("", ""));
  EXPECT_EQ(Enumerated(directory.get()).back(), L"|");
}

// An entry that the file cannot take is refused with a text naming it and the file, and the file stays
// byte for byte as it was.
TEST_F(DirectoryTest, AddRefusesWhatTheFileCannotTakeNamingTheEntryAndTheFile) {
  const struct {
    const char* what;
    std::string file;
    const wchar_t* name;
    const wchar_t* number;
    HRESULT result;
  } cases[] = {
      {"a full book", NumberedEntries(257), L"Extra", L"1", E_DIRECTORY_FULL},
      {"more than a full book", NumberedEntries(258), L"Extra", L"1", E_DIRECTORY_OVER_CAPACITY},
      {"a quote in the name", NumberedEntries(3), L"Ann \"Nan\" Lee", L"1", E_DIRECTORY_TEXT_NOT_STORABLE},
      {"a line break in the number", NumberedEntries(3), L"Extra", L"555\r\n0100", E_DIRECTORY_TEXT_NOT_STORABLE},
      {"a name beyond the code page of a file without the UTF-8 mark", NumberedEntries(3), L"\u0418\u0432\u0430\u043d",
       L"1", E_DIRECTORY_TEXT_NOT_STORABLE},
  };
  ComPtr<IDirectory> directory = NewDirectory();
  for (const auto& which : cases) {
    SCOPED_TRACE(which.what);
    WriteDirectory(which.file);
    const Failure failure = FailureOf(directory.get(), directory->Add(Bstr(which.name).get(), Bstr(which.number).get()));
    EXPECT_EQ(failure.result, which.result);
    for (const std::wstring& named : {L"\"" + std::wstring(which.name) + L"\"", L"\"" + path_ + L"\""}) {
      EXPECT_NE(failure.description.find(named), std::wstring::npos) << Utf8(failure.description);
    }
    EXPECT_EQ(directory_test::ReadBytes(path_), which.file);
  }
}

// An addition keeps whatever the file holds, in the encoding it holds it in: only the new line is written.
TEST_F(DirectoryTest, AddKeepsWhatTheFileHoldsAndItsEncoding) {
  const std::string utf8_mark = "\xEF\xBB\xBF";
  const struct {
    const char* what;
    std::string file;
    const wchar_t* name;
    std::string written;
  } cases[] = {
      {"a UTF-8 file with its mark", utf8_mark + EntryLine("Zo\xC3\xAB", "1"), L"\u0418\u0432\u0430\u043d",
       utf8_mark + EntryLine("Zo\xC3\xAB", "1") + EntryLine("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "2")},
      {"a line written by hand", "Ann \"Nan\" Lee,555", L"Bob", "Ann \"Nan\" Lee,555\r\n" + EntryLine("Bob", "2")},
      {"blank lines and spaces", "\r\n  \"Ann\" , \"1\"  \r\n\r\n", L"Bob",
       "\r\n  \"Ann\" , \"1\"  \r\n\r\n" + EntryLine("Bob", "2")},
  };
  ComPtr<IDirectory> directory = NewDirectory();
  for (const auto& which : cases) {
    SCOPED_TRACE(which.what);
    WriteDirectory(which.file);
    const Failure failure = FailureOf(directory.get(), directory->Add(Bstr(which.name).get(), Bstr(L"2").get()));
    EXPECT_EQ(failure.result, S_OK) << Utf8(failure.description);
    EXPECT_EQ(directory_test::ReadBytes(path_), which.written);
    ComPtr<IDirectoryEntry> entry;
    ASSERT_EQ(directory->Find(Bstr(which.name).get(), entry.Receive()), S_OK);
    EXPECT_EQ(Described(entry.get()), std::wstring(which.name) + L"|2") << "read back as it was given";
  }
}

// Another thread's Add, which COM brings in among the dialog's messages while the Telephone Book is on
// view in this process, goes through the file like any other; the dialog shows the entry at its next
// showing.
TEST_F(DirectoryTest, AnAddWhileTheDialogIsOnViewHereReachesTheFileAndTheNextShowingHasIt) {
  WriteDirectory(NumberedEntries(3));
  ComPtr<IDirectory> directory = NewDirectory();
  ComPtr<IStream> stream;
  ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(roster_test::kDirectoryInterfaceId, directory.get(), stream.Receive()),
            S_OK);
  HRESULT added = E_PENDING;
  bool through_proxy = false;
  const ComPtr<IDirectoryEntry> cancelled = Choose(directory.get(), [&](const DialogWindow& dialog) {
    {
      const ComApartment apartment(COINIT_MULTITHREADED);
      ComPtr<IDirectory> proxy;
      ASSERT_EQ(CoGetInterfaceAndReleaseStream(stream.Detach(), roster_test::kDirectoryInterfaceId, proxy.ReceiveVoid()),
                S_OK);
      through_proxy = proxy.get() != directory.get();
      added = proxy->Add(Bstr(L"Eve Extra").get(), Bstr(L"555-0105").get());
    }
    EXPECT_EQ(directory_test::ReadBytes(path_), NumberedEntries(3) + EntryLine("Eve Extra", "555-0105"));
    EXPECT_TRUE(DialogWindow::Press(dialog.cancel()));
  });
  EXPECT_TRUE(through_proxy);
  EXPECT_EQ(added, S_OK);
  const ComPtr<IDirectoryEntry> entry = Choose(directory.get(), [](const DialogWindow& dialog) {
    ASSERT_TRUE(dialog.Step(3));
    EXPECT_EQ(dialog.Now(), (DialogView{L"Eve Extra", L"555-0105", false, 3, 3}));
    Accept(dialog);
  });
  EXPECT_EQ(Described(entry.get()), L"Eve Extra|555-0105");
}

// --- The library's life ---

// An entry or an enumeration handed out is code of the library's: the library stays while one is held.
TEST_F(DirectoryTest, AnEntryOrAnEnumerationHeldKeepsTheLibraryLoaded) {
  WriteDirectory(NumberedEntries(2));
  ComPtr<IDirectoryEntry> entry;
  ComPtr<IUnknown> entries;
  {
    ComPtr<IDirectory> directory = NewDirectory();
    ASSERT_EQ(directory->get_Item(1, entry.Receive()), S_OK);
    ASSERT_EQ(directory->get__NewEnum(entries.Receive()), S_OK);
  }
  // Once the code is gone, letting go of what is held would run freed code: it is left, and the test fails.
  CoFreeUnusedLibraries();
  if (!LoadedRoster()) {
    entry.Detach();
    entries.Detach();
    FAIL() << "unloaded under an entry and an enumeration";
  }
  EXPECT_EQ(Described(entry.get()), Numbered(1));
  entry.Reset();
  CoFreeUnusedLibraries();
  if (!LoadedRoster()) {
    entries.Detach();
    FAIL() << "unloaded under an enumeration";
  }
  ComPtr<IEnumVARIANT> walk;
  ASSERT_EQ(entries->QueryInterface(IID_IEnumVARIANT, walk.ReceiveVoid()), S_OK);
  EXPECT_EQ(walk->Skip(2), S_OK);
}

// A client that makes a Directory, lists it and lets it go, again and again, leaves the process as it
// was: no heap, no handle, no thread-local-storage slot is kept by the objects or the file's reading.
TEST_F(DirectoryTest, ThousandCyclesOfCreateListAndReleaseLeaveHeapHandlesAndSlotsAsTheyWere) {
  WriteDirectory(NumberedEntries(10));
  const auto cycle = [&] {
    {
      ComPtr<IDirectory> directory = NewDirectory();
      LONG count = 0;
      EXPECT_EQ(directory->get_Count(&count), S_OK);
      ComPtr<IDirectoryEntry> entry;
      EXPECT_EQ(directory->get_Item(count - 1, entry.Receive()), S_OK);
      EXPECT_EQ(directory->Find(Bstr(NameOf(5)).get(), entry.Receive()), S_OK);
      EXPECT_EQ(Enumerated(directory.get()).size(), 10u);
    }
  };
  // An entry left behind a cycle would be ten times the heap allowed.
  EXPECT_TRUE(test_support::GiveBackWhatTheyTake(cycle, {20, 1000, 16}));
}

}  // namespace
