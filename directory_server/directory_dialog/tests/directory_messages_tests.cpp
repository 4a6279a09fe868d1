// The sentences shown for a failed load or save, setting or showing: each names what failed and says how.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "directory_file.h"
#include "directory_messages.h"

namespace {

const std::wstring kPath = L"C:\\Book\\phone.dat";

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
                                   E_UNEXPECTED};
  std::vector<std::wstring> texts;
  for (HRESULT failure : file_failures) {
    texts.push_back(Describe_Directory_Failure(failure, kPath));
    EXPECT_NE(texts.back().find(kPath), std::wstring::npos) << texts.back();
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << "two failures read the same";
}

TEST(DescribeUnstorableEntry, NamesTheStoredEntryByItsPlaceAndNameAndTheFile) {
  const std::wstring text = Describe_Unstorable_Entry(2, L"Ann \"Nan\" Lee", kPath);
  EXPECT_NE(text.find(L"entry 3,"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"\"Ann \"Nan\" Lee\""), std::wstring::npos) << text;
  EXPECT_NE(text.find(kPath), std::wstring::npos) << text;
  EXPECT_NE(text, Describe_Directory_Failure(E_DIRECTORY_TEXT_NOT_STORABLE, kPath));
}

// A setting that is there but names no file is told apart from every failure of the file it would name.
TEST(DescribeSettingFailure, NamesTheSettingAndSaysWhyItGivesNoPath) {
  const std::wstring setting = L"HKEY_CURRENT_USER\\Software\\RosterLib\\Database, value File";
  struct Case {
    HRESULT failure;
    const wchar_t* why;
  };
  const Case cases[] = {
      {E_DIRECTORY_SETTING_EMPTY, L"is empty"},
      {E_DIRECTORY_SETTING_NOT_TEXT, L"holds no text"},
      {HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), L"cannot be read"},
  };
  for (const Case& failure : cases) {
    const std::wstring text = Describe_Setting_Failure(failure.failure);
    EXPECT_NE(text.find(setting), std::wstring::npos) << text;
    EXPECT_NE(text.find(failure.why), std::wstring::npos) << text;
  }
}

TEST(DescribeWindowFailure, SaysWhetherTheClassOrTheWindowCouldNotBeMade) {
  const HRESULT failure = HRESULT_FROM_WIN32(ERROR_CLASS_ALREADY_EXISTS);
  const std::wstring window_class = Describe_Window_Class_Failure(failure);
  const std::wstring window = Describe_Window_Failure(failure);
  EXPECT_NE(window_class.find(L"window class could not be registered"), std::wstring::npos) << window_class;
  EXPECT_NE(window.find(L"window could not be made"), std::wstring::npos) << window;
  EXPECT_EQ(window.find(L"directory file"), std::wstring::npos) << window;
}

}  // namespace
