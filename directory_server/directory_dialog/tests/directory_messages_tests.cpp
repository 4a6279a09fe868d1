// The sentences shown for a failed load or save, setting or showing: each names what failed and says how.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "directory_dialog.h"
#include "directory_file.h"
#include "directory_messages.h"

namespace {

// The path is already full and has its drive, so a sentence can be searched for it exactly as
// written here.
const std::wstring kPath = L"C:\\Book\\phone.dat";

// Thirteen codes are described for one and the same path, so two sentences can differ only in the
// reason they give.
TEST(DescribeDirectoryFailure, SaysWhatWentWrongWithWhichFile) {
  const HRESULT file_failures[] = {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
                                   HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND),
                                   HRESULT_FROM_WIN32(ERROR_INVALID_NAME),
                                   HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED),
                                   HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION),
                                   HRESULT_FROM_WIN32(ERROR_DISK_FULL),
                                   HRESULT_FROM_WIN32(ERROR_HANDLE_EOF),
                                   HRESULT_FROM_WIN32(ERROR_UNABLE_TO_MOVE_REPLACEMENT),
                                   HRESULT_FROM_WIN32(ERROR_WRITE_PROTECT),
                                   E_DIRECTORY_NOT_A_FILE,
                                   E_DIRECTORY_TEXT_NOT_STORABLE,
                                   E_DIRECTORY_HELD,
                                   E_UNEXPECTED};
  std::vector<std::wstring> texts;
  for (HRESULT failure : file_failures) {
    texts.push_back(DescribeDirectoryFailure(failure, kPath));
    // EXPECT lets the loop go on after a miss, so one run reports each code whose sentence lacks
    // the path.
    EXPECT_NE(texts.back().find(kPath), std::wstring::npos) << texts.back();
  }
  // Sorting puts equal sentences next to each other, so one pass over neighbours finds a repeated
  // one wherever it stood in the list. A code added above needs a sentence of its own.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << "two failures read the same";
}

// The file as the file system looked for it, whatever form the setting gives: from the root of the
// current drive, or from the current folder.
TEST(DescribeDirectoryFailure, NamesTheFullPathWithItsDrive) {
  // The call returns 0 on failure and the buffer then holds nothing usable, so ASSERT ends the
  // test before a string is built from it.
  wchar_t folder[MAX_PATH];
  ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, folder), 0u);
  const std::wstring current(folder);
  const std::wstring within = current.back() == L'\\' ? current : current + L"\\";
  // With C:\Work as the current folder, \phone.dat is expected as C:\phone.dat and phone.dat as
  // C:\Work\phone.dat. The first two characters are taken as the drive, so the test has to run
  // from a folder on a lettered drive.
  const struct {
    std::wstring setting;
    std::wstring full;
  } paths[] = {{L"\\phone.dat", current.substr(0, 2) + L"\\phone.dat"}, {L"phone.dat", within + L"phone.dat"}};
  for (const auto& path : paths) {
    for (HRESULT failure : {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), HRESULT_FROM_WIN32(ERROR_HANDLE_EOF),
                            E_DIRECTORY_HELD}) {
      const std::wstring text = DescribeDirectoryFailure(failure, path.setting);
      // The quotes are part of the search, so the full path must stand there whole, with nothing
      // before or after it inside them.
      EXPECT_NE(text.find(L"\"" + path.full + L"\""), std::wstring::npos) << text;
    }
  }
}

// Every refusal of an addition names the entry and the file, and says why in words of its own.
TEST(DescribeFailedAdd, NamesTheNewEntryAndTheFileAndSaysWhy) {
  // The quotes belong to the expected text: the sentence has to set the name off in quotes, and
  // keep its non-ASCII first letter.
  const std::wstring entry = L"\"\u03A9mega\"";
  const HRESULT failures[] = {E_DIRECTORY_TEXT_NOT_STORABLE, E_DIRECTORY_FULL, E_DIRECTORY_OVER_CAPACITY,
                              E_DIRECTORY_HELD, HRESULT_FROM_WIN32(ERROR_HANDLE_EOF),
                              HRESULT_FROM_WIN32(ERROR_DISK_FULL)};
  std::vector<std::wstring> texts;
  for (HRESULT failure : failures) {
    texts.push_back(DescribeFailedAdd(failure, L"\u03A9mega", kPath));
    EXPECT_NE(texts.back().find(entry), std::wstring::npos) << texts.back();
    EXPECT_NE(texts.back().find(kPath), std::wstring::npos) << texts.back();
  }
  // Indexes 1 and 2 are the places of E_DIRECTORY_FULL and E_DIRECTORY_OVER_CAPACITY in the list
  // above, so these checks must come before the sort and move with the list.
  EXPECT_NE(texts[1].find(L"full"), std::wstring::npos) << texts[1];
  // 257 is written out here and has to change together with DirectoryLists::kSlots.
  EXPECT_NE(texts[2].find(L"more than 257"), std::wstring::npos) << texts[2];
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << "two failures read the same";
}

// A setting that is there but names no file is told apart from every failure of the file it would name.
TEST(DescribeSettingFailure, NamesTheSettingAndSaysWhyItGivesNoPath) {
  const std::wstring setting = L"HKEY_CURRENT_USER\\Software\\RosterLib\\Database, value File";
  struct Case {
    HRESULT failure;
    const wchar_t* why;
  };
  // ERROR_ACCESS_DENIED also stands in the list of file failures; here the same code must be
  // explained as a setting that cannot be read.
  const Case cases[] = {
      {E_DIRECTORY_SETTING_EMPTY, L"is empty"},
      {E_DIRECTORY_SETTING_NOT_TEXT, L"holds no text"},
      {HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), L"cannot be read"},
  };
  for (const Case& failure : cases) {
    const std::wstring text = DescribeSettingFailure(failure.failure);
    EXPECT_NE(text.find(setting), std::wstring::npos) << text;
    EXPECT_NE(text.find(failure.why), std::wstring::npos) << text;
  }
}

TEST(DescribeWindowFailure, SaysWhetherTheClassOrTheWindowCouldNotBeMade) {
  // Both functions get the same code, so the difference between the sentences comes from the
  // function called and not from the failure.
  const HRESULT failure = HRESULT_FROM_WIN32(ERROR_CLASS_ALREADY_EXISTS);
  const std::wstring window_class = DescribeWindowClassFailure(failure);
  const std::wstring window = DescribeWindowFailure(failure);
  EXPECT_NE(window_class.find(L"window class could not be registered"), std::wstring::npos) << window_class;
  EXPECT_NE(window.find(L"window could not be made"), std::wstring::npos) << window;
  // Here npos is the wanted result: a window that could not be made must not be blamed on the
  // directory file.
  EXPECT_EQ(window.find(L"directory file"), std::wstring::npos) << window;
}

}  // namespace
