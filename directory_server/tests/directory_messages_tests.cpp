// The sentences shown for a failed load or save: each names the file and says what went wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "directory_file.h"
#include "directory_messages.h"

namespace {

const std::wstring kPath = L"C:\\Book\\phone.dat";

TEST(DescribeDirectoryFailure, SaysWhatWentWrongWithWhichFile) {
  // E_DIRECTORY_TEXT_NOT_STORABLE is not in this list, so its sentence is not held to naming the
  // file; it joins the texts after the loop, for the comparison with the other eleven.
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
                                   E_UNEXPECTED};
  std::vector<std::wstring> texts;
  for (HRESULT failure : file_failures) {
    texts.push_back(Describe_Directory_Failure(failure, kPath));
    EXPECT_NE(texts.back().find(kPath), std::wstring::npos) << texts.back();
  }
  texts.push_back(Describe_Directory_Failure(E_DIRECTORY_TEXT_NOT_STORABLE, kPath));
  // adjacent_find sees equal neighbours only, so without the sort two identical sentences further
  // apart in the list would pass unnoticed.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << "two failures read the same";
}

TEST(DescribeUnstorableEntry, NamesTheStoredEntryByItsPlaceAndNameAndTheFile) {
  // Slot 2, counted from zero, must read as entry 3; the comma in the search keeps a text such as
  // "entry 30" from matching. The name carries quotes of its own, which must appear as they are,
  // neither doubled nor dropped.
  const std::wstring text = Describe_Unstorable_Entry(2, L"Ann \"Nan\" Lee", kPath);
  EXPECT_NE(text.find(L"entry 3,"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"\"Ann \"Nan\" Lee\""), std::wstring::npos) << text;
  EXPECT_NE(text.find(kPath), std::wstring::npos) << text;
  EXPECT_NE(text, Describe_Directory_Failure(E_DIRECTORY_TEXT_NOT_STORABLE, kPath));
}

}  // namespace
