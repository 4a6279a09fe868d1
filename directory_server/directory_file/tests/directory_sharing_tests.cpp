// Several programs over one directory file, each a process of its own: additions at the same moment keep
// every entry, and a program that dies holding the file holds up no one. The other program is of this
// build's architecture, or of the other one where OTHER_DIRECTORY_ADDER names its build of the adder.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bstr.h"
#include "child_process.h"
#include "directory_file.h"
#include "directory_hold.h"
#include "directory_test_files.h"
#include "environment.h"
#include "unique_handle.h"

namespace {

using directory_test::Entries;
using directory_test::Held;
using test_support::ChildProcess;
using test_support::Quoted;

constexpr std::chrono::seconds kLimit{60};

std::wstring OwnAdder() { return test_support::ExecutableFolder() + L"directory_adder.exe"; }

std::wstring OtherAdder() {
  const std::wstring other = test_support::Environment(L"OTHER_DIRECTORY_ADDER");
  return other.empty() ? OwnAdder() : other;
}

// A manual-reset event of this test's own, named for the other programs.
class NamedEvent {
 public:
  explicit NamedEvent(const std::wstring& purpose)
      : name_(L"Local\\directory-sharing-" + purpose + L"-" + std::to_wstring(GetCurrentProcessId())),
        event_(CreateEventW(nullptr, TRUE, FALSE, name_.c_str())) {}
  const std::wstring& name() const { return name_; }
  HANDLE get() const { return event_.get(); }

 private:
  std::wstring name_;
  UniqueHandle event_;
};

class DirectorySharing : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(directory_test::WriteBytes(path_, directory_test::NumberedEntries(3))); }
  void TearDown() override { DeleteFileW(path_.c_str()); }

  Entries EntriesOnDisk() const {
    auto lists = std::make_unique<DirectoryLists>();
    EXPECT_EQ(Load_Directory(*lists, path_), S_OK);
    return Held(*lists);
  }

  const std::wstring path_ = test_support::TemporaryFilesFolder() + L"directory sharing " +
                             std::to_wstring(GetCurrentProcessId()) + L".dat";
};

// The entries "prefix i","i" for i below `count`, in that order.
Entries Added(const std::wstring& prefix, int count) {
  Entries entries;
  for (int i = 0; i < count; ++i) entries.emplace_back(prefix + std::to_wstring(i), std::to_wstring(i));
  return entries;
}

// The entries of `all` whose names begin with `prefix`, in their order.
Entries Named(const Entries& all, const std::wstring& prefix) {
  Entries named;
  std::copy_if(all.begin(), all.end(), std::back_inserter(named),
               [&](const auto& entry) { return entry.first.rfind(prefix, 0) == 0; });
  return named;
}

// Both programs wait at one barrier, then add their entries one after another as fast as they can, each
// reading the file the other has just replaced: without the hold, one replaces what the other wrote.
TEST_F(DirectorySharing, TwoProgramsAddingAtOnceKeepEveryEntryOnceInTheOrderOfTheirAdditions) {
  constexpr int kEach = 60;
  const NamedEvent start(L"start");
  const NamedEvent first_ready(L"ready-1");
  const NamedEvent second_ready(L"ready-2");
  ASSERT_TRUE(start.get() && first_ready.get() && second_ready.get());
  const auto adder = [&](const std::wstring& program, const NamedEvent& ready, const wchar_t* prefix) {
    return std::make_unique<ChildProcess>(Quoted(program) + L" add " + Quoted(path_) + L" " + ready.name() + L" " +
                                          start.name() + L" " + prefix + L" " + std::to_wstring(kEach));
  };
  const auto first = adder(OwnAdder(), first_ready, L"Own");
  const auto second = adder(OtherAdder(), second_ready, L"Other");
  ASSERT_TRUE(first->started() && second->started());
  const HANDLE ready[] = {first_ready.get(), second_ready.get()};
  ASSERT_EQ(WaitForMultipleObjects(2, ready, TRUE, static_cast<DWORD>(std::chrono::milliseconds(kLimit).count())),
            WAIT_OBJECT_0)
      << "the programs did not both come to the barrier";
  ASSERT_TRUE(SetEvent(start.get()));
  for (ChildProcess* program : {first.get(), second.get()}) {
    ASSERT_TRUE(program->WaitForExit(kLimit)) << "an adder hangs";
    EXPECT_EQ(program->ExitCode(), 0u);
  }

  const Entries on_disk = EntriesOnDisk();
  ASSERT_EQ(on_disk.size(), 3u + 2 * kEach);
  EXPECT_EQ(Entries(on_disk.begin(), on_disk.begin() + 3), Named(on_disk, L"Name "));
  EXPECT_EQ(Named(on_disk, L"Own"), Added(L"Own", kEach));
  EXPECT_EQ(Named(on_disk, L"Other"), Added(L"Other", kEach));
}

// The holder is ended in the middle of its hold, as a program that crashes between its read and its
// replacement would be, while this one has the hold open as a program waiting for it does: the system
// leaves the hold abandoned, and the next addition takes it over at once, over the file as it was.
TEST_F(DirectorySharing, AProgramThatDiesHoldingTheFileHoldsUpNoOne) {
  const NamedEvent held(L"held");
  ASSERT_TRUE(held.get());
  ChildProcess holder(Quoted(OtherAdder()) + L" hold " + Quoted(path_) + L" " + held.name());
  ASSERT_TRUE(holder.started());
  ASSERT_EQ(WaitForSingleObject(held.get(), static_cast<DWORD>(std::chrono::milliseconds(kLimit).count())),
            WAIT_OBJECT_0)
      << "the holder did not take the hold";
  const UniqueHandle waiting(OpenMutexW(SYNCHRONIZE, FALSE, DirectoryHoldName(path_).c_str()));
  ASSERT_TRUE(waiting) << "the hold is not where this program looks for it";
  holder.Stop();

  auto lists = std::make_unique<DirectoryLists>();
  const Bstr name(L"After");
  const Bstr number(L"4");
  ASSERT_EQ(AppendDirectoryEntry(path_, name.get(), number.get(), *lists), S_OK);
  EXPECT_EQ(directory_test::ReadBytes(path_),
            directory_test::NumberedEntries(3) + directory_test::EntryLine(L"After", L"4"));
}

}  // namespace
