// Hand-edited files and odd settings as a new user meets them: each loads what it can and is saved as
// often as the user adds an entry, and nothing is lost, left behind or written where it does not belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "case_name.h"
#include "directory_file.h"
#include "directory_setting_owner.h"
#include "directory_test_files.h"
#include "unique_handle.h"

using namespace directory_test;

namespace {

const HRESULT kSharingViolation = HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr int kSaves = 3;

Entries WithNewEntries(Entries entries, int count) {
  for (int i = 0; i < count; ++i) entries.emplace_back(L"New " + std::to_wstring(i), L"90" + std::to_wstring(i));
  return entries;
}

// Makes folders below `base` (which ends in a backslash) until the folder's path, without its trailing
// backslash, is `length` characters long; returns it with a trailing backslash.
std::wstring NestedFolder(std::wstring base, size_t length) {
  constexpr size_t kLongestPart = 200;
  while (base.size() < length) {
    size_t part = std::min(length - base.size(), kLongestPart);
    // A part and its backslash add at least two characters, so never leave just one to go.
    if (length - base.size() - part == 1) --part;
    base += std::wstring(part, L'd');
    EXPECT_TRUE(CreateDirectoryW(base.c_str(), nullptr)) << GetLastError();
    base += L"\\";
  }
  EXPECT_EQ(base.size() - 1, length);
  return base;
}

enum class Place {
  kOwnFolder,           // the file in a folder of the test's own
  kSealedHeldByReader,  // in a folder that takes no new files, held open by a reader that shares reading
  kDevice,              // the setting names a device or a pipe, and no file is made
};

struct HostileCase {
  const char* label;
  Place place = Place::kOwnFolder;
  size_t folder_length = 0;         // a folder of this many characters, or the test's own folder
  std::wstring file_name = L"phone.dat";
  std::wstring setting_tail = {};   // stored in the setting after the path
  std::wstring device = {};         // the setting for Place::kDevice
  std::string file = {};            // its bytes before the load
  HRESULT load = S_OK;
  Entries entries = {};             // what the load gives
  HRESULT save = S_OK;              // each of the saves that add one entry
};

using test_support::PrintTo;

// Holds the listening end of the pipe that a case names.
class PipeServer {
 public:
  explicit PipeServer(const std::wstring& name)
      : pipe_(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 512, 512, 0, nullptr)) {}
  bool listening() const { return static_cast<bool>(pipe_); }

 private:
  UniqueHandle pipe_;
};

const std::wstring kPipe = L"\\\\.\\pipe\\directory-hostile-" + std::to_wstring(GetCurrentProcessId());

class HostileTest : public testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    RemoveTree(own_folder_);
    ASSERT_TRUE(CreateDirectoryW(own_folder_.c_str(), nullptr));
    copies_before_ = FolderContents(TemporaryFilesFolder(), L"dir*.tmp");
    ASSERT_NO_FATAL_FAILURE(Arrange(GetParam()));
  }
  void TearDown() override {
    holder_.Close();
    ClearSetting();
    RemoveTree(own_folder_);
  }

  void Arrange(const HostileCase& c) {
    switch (c.place) {
      case Place::kOwnFolder:
        folder_ = c.folder_length ? NestedFolder(own_folder_, c.folder_length) : own_folder_;
        path_ = folder_ + c.file_name;
        ASSERT_TRUE(WriteBytes(path_, c.file));
        break;
      case Place::kSealedHeldByReader:
        folder_ = SealedFolder();
        if (folder_.empty()) GTEST_SKIP() << "no sealed folder: run through ctest where chattr works";
        path_ = folder_ + L"phone.dat";
        ASSERT_TRUE(RewriteBytes(path_, c.file));
        holder_ = UniqueHandle(
            CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder_);
        break;
      case Place::kDevice:
        path_ = c.device;
        if (path_ == kPipe) {
          pipe_.emplace(kPipe);
          ASSERT_TRUE(pipe_->listening());
        }
        break;
    }
    SetSetting(path_ + c.setting_tail);
  }

  // Adds an entry and saves, as the dialog does, `kSaves` times.
  void SaveNewEntries(DirectoryLists& lists) {
    const Entries added = WithNewEntries({}, kSaves);
    for (const auto& [name, number] : added) {
      const int slot = lists.Entry_Count;
      lists.Entry_Name[slot] = Bstr(name);
      lists.Entry_Num[slot] = Bstr(number);
      EXPECT_EQ(Save_Directory(lists, slot), GetParam().save) << "saving slot " << slot;
      if (GetParam().save == S_OK) ++lists.Entry_Count;
    }
  }

  const std::wstring own_folder_ = TemporaryFilesFolder() + L"directory hostile tests\\";
  std::wstring folder_;
  std::wstring path_;
  UniqueHandle holder_;
  std::optional<PipeServer> pipe_;
  std::vector<std::wstring> copies_before_;
};

TEST_P(HostileTest, LoadsAndSavesWithoutLosingOrLeavingAnything) {
  const HostileCase& c = GetParam();
  if (std::any_of(c.file.begin(), c.file.end(), [](char byte) { return byte & 0x80; })) {
    ASSERT_EQ(GetACP(), 1252u) << "the cases outside ASCII are written for code page 1252";
  }
  DirectoryLists lists;
  EXPECT_EQ(Load_Directory(lists), c.load);
  EXPECT_EQ(Held(lists), c.entries);
  SaveNewEntries(lists);

  EXPECT_EQ(FolderContents(TemporaryFilesFolder(), L"dir*.tmp"), copies_before_) << "a copy was left behind";
  if (c.place == Place::kDevice) {
    EXPECT_TRUE(FolderContents(own_folder_).empty());
    return;
  }
  holder_.Close();
  const std::string expected = c.save == S_OK ? EntryLines(WithNewEntries(c.entries, kSaves)) : c.file;
  EXPECT_EQ(ReadBytes(path_), expected);
  const std::wstring file_name = c.place == Place::kOwnFolder ? c.file_name : L"phone.dat";
  EXPECT_EQ(FolderContents(folder_), std::vector<std::wstring>{file_name});
}

const Entries kTwo = {{L"Ann", L"1"}, {L"Bob", L"2"}};
const std::string kTwoLines = "\"Ann\",\"1\"\r\n\"Bob\",\"2\"\r\n";

HostileCase Device(const char* label, const std::wstring& device) {
  return {.label = label, .place = Place::kDevice, .device = device, .load = E_DIRECTORY_NOT_A_FILE,
          .save = E_DIRECTORY_NOT_A_FILE};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileTest,
    testing::Values(
        HostileCase{.label = "StrayQuoteBeforeACommaInAName",
                    .file = "\"Smith\", Ann\",\"1\"\r\n\"Bob\",\"2\"\r\n",
                    .entries = {{L"Smith, Ann", L"1"}, {L"Bob", L"2"}}},
        HostileCase{.label = "NameLeftOpen",
                    .file = "\"Ann,555\r\n\"Bob\",\"2\"\r\n",
                    .entries = {{L"Ann", L"555"}, {L"Bob", L"2"}}},
        HostileCase{.label = "Utf8WithItsMark",
                    .file = std::string(kUtf8Mark) +
                            "\"Zo\xC3\xAB M\xC3\xBCller\",\"\xE2\x82\xAC 5\"\r\n\"Bob\",\"2\"\r\n",
                    .entries = {{L"Zo\u00EB M\u00FCller", L"\u20AC 5"}, {L"Bob", L"2"}}},
        HostileCase{.label = "Utf8BeyondTheCodePageIsNamedAndKept",
                    .file = std::string(kUtf8Mark) + "\"Ann\",\"1\"\r\n\"\xCE\xA9mega\",\"2\"\r\n",
                    .entries = {{L"Ann", L"1"}, {L"\u03A9mega", L"2"}},
                    .save = E_DIRECTORY_TEXT_NOT_STORABLE},
        HostileCase{.label = "QuotesInAnUnquotedFieldAreNamedAndKept",
                    .file = "\"Bob\",\"1\"\r\nAnn \"Nan\" Lee,555\r\n",
                    .entries = {{L"Bob", L"1"}, {L"Ann \"Nan\" Lee", L"555"}},
                    .save = E_DIRECTORY_TEXT_NOT_STORABLE},
        HostileCase{.label = "PathLongerThanMaxPath", .folder_length = 400, .file = kTwoLines, .entries = kTwo},
        HostileCase{.label = "FileNameOf250Characters",
                    .file_name = std::wstring(246, L'n') + L".dat",
                    .file = kTwoLines,
                    .entries = kTwo},
        HostileCase{.label = "InPlaceSaveWhileAReaderHoldsTheFile",
                    .place = Place::kSealedHeldByReader,
                    .file = kTwoLines,
                    .entries = kTwo,
                    .save = kSharingViolation},
        HostileCase{.label = "SettingWithANul",
                    .setting_tail = std::wstring(L"\0.old", 5),
                    .file = kTwoLines,
                    .entries = kTwo},
        Device("NulDevice", L"NUL"), Device("NulDeviceInAFolder", L"C:\\windows\\nul.dat"),
        Device("SerialPort", L"COM1"), Device("Console", L"CON"), Device("Pipe", kPipe)),
    test_support::CaseName<HostileCase>);

// Wine's ReplaceFileW refuses some folders a little shorter than MAX_PATH and runs past its buffer with
// others, depending on the lengths of both names; every length around MAX_PATH must save again and again.
class LongFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    RemoveTree(own_folder_);
    ASSERT_TRUE(CreateDirectoryW(own_folder_.c_str(), nullptr));
  }
  void TearDown() override {
    ClearSetting();
    RemoveTree(own_folder_);
  }
  const std::wstring own_folder_ = TemporaryFilesFolder() + L"directory long folder tests\\";
};

TEST_F(LongFolderTest, SavesAgainAndAgainAtEveryLengthAroundMaxPath) {
  for (size_t length = MAX_PATH - 24; length <= MAX_PATH + 12; ++length) {
    SCOPED_TRACE(testing::Message() << "folder of " << length << " characters");
    const std::wstring base = own_folder_ + std::to_wstring(length);
    ASSERT_TRUE(CreateDirectoryW(base.c_str(), nullptr));
    const std::wstring folder = NestedFolder(base + L"\\", length);
    const std::wstring path = folder + L"phone.dat";
    SetSetting(path);
    ASSERT_TRUE(WriteBytes(path, kTwoLines));
    DirectoryLists lists;
    ASSERT_EQ(Load_Directory(lists), S_OK);
    for (int save = 0; save < 2; ++save) ASSERT_EQ(Save_Directory(lists, lists.Entry_Count - 1), S_OK);
    EXPECT_EQ(ReadBytes(path), kTwoLines);
    EXPECT_EQ(FolderContents(folder), std::vector<std::wstring>{L"phone.dat"});
  }
}

// A name in the extended form is never taken for a device by name, so only the opened handle shows it.
TEST(ExtendedName, OfAPipeIsRefusedOnceOpened) {
  const PipeServer pipe(kPipe);
  ASSERT_TRUE(pipe.listening());
  const std::wstring extended = L"\\\\?\\pipe\\" + kPipe.substr(kPipe.find_last_of(L'\\') + 1);
  SetSetting(extended);
  DirectoryLists lists;
  EXPECT_EQ(Load_Directory(lists), E_DIRECTORY_NOT_A_FILE);
  EXPECT_EQ(lists.Entry_Count, 0);
  lists.Entry_Name[0] = Bstr(L"New");
  EXPECT_TRUE(FAILED(Save_Directory(lists, 0)));
  ClearSetting();
}

// --- A stray quote, over many generated files ---

// Fields as a hand-edited file may hold them: commas, spaces, tabs, and empty.
std::string RandomField(std::mt19937& random) {
  static constexpr char kAlphabet[] = "abcXYZ019 ,\t-;.";
  std::string field(std::uniform_int_distribution<size_t>(0, 8)(random), ' ');
  for (char& c : field) c = kAlphabet[std::uniform_int_distribution<size_t>(0, sizeof kAlphabet - 2)(random)];
  return field;
}

std::wstring Wide(const std::string& text) { return {text.begin(), text.end()}; }

class StrayQuoteTest : public testing::Test {
 protected:
  void SetUp() override { SetSetting(path_); }
  void TearDown() override {
    ClearSetting();
    DeleteFileW(path_.c_str());
  }
  const std::wstring path_ = TemporaryFilesFolder() + L"directory stray quote test.dat";
};

TEST_F(StrayQuoteTest, ChangesAtMostTheEntryOfItsOwnLine) {
  std::mt19937 random(20240601);
  for (int file_number = 0; file_number < 150; ++file_number) {
    Entries entries(std::uniform_int_distribution<size_t>(1, 6)(random));
    std::vector<std::string> lines;
    for (auto& [name, number] : entries) {
      const std::string name_bytes = RandomField(random);
      const std::string number_bytes = RandomField(random);
      lines.push_back("\"" + name_bytes + "\",\"" + number_bytes + "\"");
      name = Wide(name_bytes);
      number = Wide(number_bytes);
    }
    const size_t spoiled = std::uniform_int_distribution<size_t>(0, lines.size() - 1)(random);
    lines[spoiled].insert(std::uniform_int_distribution<size_t>(0, lines[spoiled].size())(random), 1, '"');
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    SCOPED_TRACE(testing::Message() << "file " << file_number << ":\n" << file);
    ASSERT_TRUE(WriteBytes(path_, file));

    DirectoryLists lists;
    ASSERT_EQ(Load_Directory(lists), S_OK);
    Entries loaded = Held(lists);
    ASSERT_EQ(loaded.size(), entries.size());
    loaded[spoiled] = entries[spoiled];
    EXPECT_EQ(loaded, entries);
  }
}

}  // namespace
