// The recent-file list: most recent first, at most its size, a repeated path moves up; kept in the
// application's profile file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "files.h"
#include "framework.h"

namespace {

using Paths = std::vector<std::wstring>;

// Points the application's profile at a fresh file of the test's own, and back at the end.
class ProfileFile : public testing::Test {
 protected:
  void SetUp() override {
    path_ = test_support::TemporaryFilesFolder() + L"framework_tests_profile.INI";
    DeleteFileW(path_.c_str());
    previous_ = AfxGetApp()->m_pszProfileName;
    AfxGetApp()->m_pszProfileName = path_.c_str();
  }
  void TearDown() override {
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());  // flush the system's cache
    DeleteFileW(path_.c_str());
    AfxGetApp()->m_pszProfileName = previous_;
  }
  std::wstring Read(LPCTSTR section, LPCTSTR entry) const {
    return AfxGetApp()->GetProfileString(section, entry, L"<none>");
  }
  void Write(LPCTSTR section, LPCTSTR entry, LPCTSTR value) const {
    AfxGetApp()->WriteProfileString(section, entry, value);
  }

  std::wstring path_;
  LPCTSTR previous_ = nullptr;
};

// Copies every slot, free ones included: a list of size 4 that holds one path gives that path and
// three empty strings.
Paths Contents(const CRecentFileList& list) {
  Paths paths;
  for (int index = 0; index < list.GetSize(); ++index) paths.push_back(list[index]);
  return paths;
}

using test_support::PrintTo;

// The paths in added are in the order of the Add calls, so the last is the newest; expected names
// all four slots, newest first, padded with empty strings.
struct AddCase {
  const char* label;
  Paths added;
  Paths expected;
};

class RecentFileAdd : public testing::TestWithParam<AddCase> {};

TEST_P(RecentFileAdd, KeepsTheMostRecentFirst) {
  CRecentFileList list(ID_FILE_MRU_FILE1, L"Recent File List", L"File%d", 4);
  for (const std::wstring& path : GetParam().added) list.Add(path.c_str());
  EXPECT_EQ(Contents(list), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RecentFileAdd,
    testing::Values(
        AddCase{"one", {L"C:\\a"}, {L"C:\\a", L"", L"", L""}},
        AddCase{"fifth_drops_the_oldest",
                {L"C:\\a", L"C:\\b", L"C:\\c", L"C:\\d", L"C:\\e"},
                {L"C:\\e", L"C:\\d", L"C:\\c", L"C:\\b"}},
        AddCase{"repeated_moves_to_the_top",
                {L"C:\\a", L"C:\\b", L"C:\\c", L"C:\\d", L"C:\\b"},
                {L"C:\\b", L"C:\\d", L"C:\\c", L"C:\\a"}},
        AddCase{"repeated_in_other_case_is_the_same_file",
                {L"C:\\a", L"C:\\b", L"c:\\A"},
                {L"c:\\A", L"C:\\b", L"", L""}},
        AddCase{"first_again_changes_nothing", {L"C:\\a", L"C:\\b", L"C:\\b"}, {L"C:\\b", L"C:\\a", L"", L""}},
        AddCase{"path_made_full", {L"C:\\x\\..\\y"}, {L"C:\\y", L"", L"", L""}}),
    test_support::CaseName<AddCase>);

// The stale File3 and File4 must vanish, so it is not enough for WriteList to overwrite the two
// entries it has paths for.
TEST_F(ProfileFile, WriteListWritesFromTheFirstEntryUpToTheFirstFreeOne) {
  Write(L"Recent File List", L"File3", L"C:\\stale3");
  Write(L"Recent File List", L"File4", L"C:\\stale4");
  CRecentFileList list(ID_FILE_MRU_FILE1, L"Recent File List", L"File%d", 4);
  list.Add(L"C:\\older");
  list.Add(L"C:\\newer");
  list.WriteList();
  EXPECT_EQ(Read(L"Recent File List", L"File1"), L"C:\\newer");
  EXPECT_EQ(Read(L"Recent File List", L"File2"), L"C:\\older");
  EXPECT_EQ(Read(L"Recent File List", L"File3"), L"<none>");
  EXPECT_EQ(Read(L"Recent File List", L"File4"), L"<none>");
}

// The missing File3 leaves slot 2 empty instead of moving File4 up, and File5 lies beyond the size
// of 4 and is ignored.
TEST_F(ProfileFile, ReadListTakesEveryEntryInItsPlace) {
  Write(L"Recent File List", L"File1", L"C:\\one");
  Write(L"Recent File List", L"File2", L"C:\\two");
  Write(L"Recent File List", L"File4", L"C:\\four");
  Write(L"Recent File List", L"File5", L"C:\\beyond");
  CRecentFileList list(ID_FILE_MRU_FILE1, L"Recent File List", L"File%d", 4);
  list.ReadList();
  EXPECT_EQ(Contents(list), (Paths{L"C:\\one", L"C:\\two", L"", L"C:\\four"}));
}

TEST_F(ProfileFile, StandardSettingsPassThroughAndPreviewPagesIsWrittenOnlyWhenSet) {
  Write(L"Recent File List", L"File1", L"C:\\kept");
  CWinApp& app = *AfxGetApp();
  app.LoadStdProfileSettings(4);
  EXPECT_EQ(app.m_nNumPreviewPages, 0);
  ASSERT_NE(app.GetRecentFileList(), nullptr);
  EXPECT_EQ((*app.GetRecentFileList())[0], L"C:\\kept");
  app.AddToRecentFileList(L"C:\\new");
  app.SaveStdProfileSettings();
  EXPECT_EQ(Read(L"Recent File List", L"File1"), L"C:\\new");
  EXPECT_EQ(Read(L"Recent File List", L"File2"), L"C:\\kept");
  EXPECT_EQ(Read(L"Settings", L"PreviewPages"), L"<none>");

  Write(L"Settings", L"PreviewPages", L"3");
  // Loading again builds a new list from the profile, and the preview setting goes from 0 to 3.
  app.LoadStdProfileSettings(4);
  EXPECT_EQ(app.m_nNumPreviewPages, 3);
  // Removing the section first proves that the 3 read below was written by the save and is not the
  // one set above.
  Write(L"Settings", nullptr, nullptr);
  app.SaveStdProfileSettings();
  EXPECT_EQ(Read(L"Settings", L"PreviewPages"), L"3");
}

}  // namespace
