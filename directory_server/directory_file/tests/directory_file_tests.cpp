// The directory file through the real file system and the real per-user setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "directory_append.h"
#include "directory_file.h"
#include "directory_save.h"
#include "directory_setting_owner.h"
#include "directory_test_files.h"
#include "unique_handle.h"

using namespace directory_test;

namespace {

// HRESULT_FROM_WIN32 wraps a Win32 code as a failure of FACILITY_WIN32: ERROR_HANDLE_EOF, 38,
// becomes 0x80070026. The tests compare the whole HRESULT, so an operation that failed for a
// different reason does not pass.
const HRESULT kEndsMidEntry = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
const HRESULT kFileNotFound = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
const HRESULT kPathNotFound = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
const HRESULT kBadName = HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
const HRESULT kAccessDenied = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
const HRESULT kSharingViolation = HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
const HRESULT kDiskFull = HRESULT_FROM_WIN32(ERROR_DISK_FULL);

// The same three entries twice, as lists and as the bytes a save makes of them; change both
// together. Tests put them in place first, so that whatever an operation should have replaced, or
// should have left alone, shows up by name.
const Entries kEarlierEntries = {{L"Earlier", L"1"}, {L"Entries", L"2"}, {L"Held", L"3"}};
const char kEarlierFile[] = "\"Earlier\",\"1\"\r\n\"Entries\",\"2\"\r\n\"Held\",\"3\"\r\n";

// Writes what it is given up to a limit and then reports a full disk.
class WriterThatFailsAfter : public FileWriter {
 public:
  // The limit applies to each Write call on its own and is not counted down across calls. A call
  // of `limit` bytes or fewer goes through whole; a longer one leaves its first `limit` bytes in
  // the file before it fails.
  explicit WriterThatFailsAfter(size_t limit) : limit_(limit) {}
  HRESULT Write(HANDLE file, std::string_view bytes) const override {
    if (bytes.size() <= limit_) return FileWriter::Write(file, bytes);
    const HRESULT written = FileWriter::Write(file, bytes.substr(0, limit_));
    // A real failure of the shortened write is passed on in place of the staged full disk, so a
    // test cannot mistake one for the other.
    return FAILED(written) ? written : kDiskFull;
  }

 private:
  size_t limit_;
};

// Entry i is "Name i" with the number 1000 + i, so a slot that holds the wrong entry is visible
// from either field: slot 256 must hold "Name 256" and "1256".
std::string NumberedFile(int entries) {
  std::string file;
  for (int i = 0; i < entries; ++i) {
    file += EntryLine("Name " + std::to_string(i), std::to_string(1000 + i));
  }
  return file;
}

// The cast matters: where char is signed, the byte 0xEB is -21 and would never compare as 0x80 or
// more.
bool HasNonAscii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// ASCII bytes mean the same in the ANSI code pages Windows uses here, so such cases run anywhere;
// the others stop on a machine with another code page. The ASSERT returns from this helper alone,
// which is why callers wrap it in ASSERT_NO_FATAL_FAILURE to end the test as well.
void ExpectCodePage1252For(std::string_view bytes) {
  if (HasNonAscii(bytes)) {
    ASSERT_EQ(GetACP(), 1252u) << "the cases outside ASCII are written for code page 1252";
  }
}

// Cases of the tables below name themselves by their label, in test names and in failure reports.
using test_support::CaseName;
using test_support::PrintTo;

// Each test has a fresh folder of its own in the temporary folder and the setting names phone.dat in it.
class DirectoryFileTest : public testing::Test {
 protected:
  // The tree is removed first because CreateDirectoryW fails on a folder that exists, as one does
  // after a run that was ended before TearDown. The setting belongs to the user and not to the
  // process, so two runs at the same time would redirect each other's loads and saves.
  void SetUp() override {
    RemoveTree(folder_);
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    SetSetting(path_);
  }
  void TearDown() override {
    ClearSetting();
    RemoveTree(folder_);
  }

  HRESULT Load() { return Load_Directory(lists_); }
  // Fills slots 0 up to the number of entries and passes the last index. The size is cast before
  // the subtraction, so no entries give -1, which a save takes as an empty list and writes as an
  // empty file.
  HRESULT SaveAll(const Entries& entries, const FileWriter& writer = FileWriter()) {
    Fill(lists_, entries);
    return Save_Directory(lists_, static_cast<int>(entries.size()) - 1, writer);
  }

  // Declared before path_, which is built from it: members are initialised in the order of their
  // declaration.
  const std::wstring folder_ = TemporaryFilesFolder() + L"directory file tests\\";
  const std::wstring path_ = folder_ + L"phone.dat";
  DirectoryLists lists_;
};

// --- Reading ---

struct LoadCase {
  const char* label;
  std::string file;
  // What the lists hold after the load, also when it fails: the complete entries read before the
  // failure.
  Entries entries;
  HRESULT result = S_OK;
};

class LoadTest : public DirectoryFileTest, public testing::WithParamInterface<LoadCase> {};

// The lists start with three other entries, so a load that forgot to reset the count, or counted
// too far, would show "Earlier", "Entries" or "Held" in the comparison.
TEST_P(LoadTest, ReadsTheEntriesOfTheFile) {
  ASSERT_NO_FATAL_FAILURE(ExpectCodePage1252For(GetParam().file));
  ASSERT_TRUE(WriteBytes(path_, GetParam().file));
  Fill(lists_, kEarlierEntries);
  EXPECT_EQ(Load(), GetParam().result);
  // Checked for failing cases too. A plain load does not put the old lists back: with "Ann","1"
  // followed by a lone "Bob", it fails and leaves Ann as the one entry.
  EXPECT_EQ(Held(lists_), GetParam().entries);
  EXPECT_FALSE(lists_.file_holds_more);
}

// Fields are taken in pairs, whatever lines they stand on: "Ann" and "1" on two lines make one
// entry, while the third field of a line becomes the name of the next entry, which then has no
// number. An unclosed quote depends on the line end. In "Bob followed by a line end the quote
// counts as stray and gives Bob with an empty number; the same text at the very end of the file
// counts as cut off and gives kEndsMidEntry.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadTest,
    testing::Values(
        LoadCase{"EmptyFile", "", {}},
        LoadCase{"SavedFormat",
                 "\"Ann\",\"555-0100\"\r\n\"Bob\",\"555-0199\"\r\n",
                 {{L"Ann", L"555-0100"}, {L"Bob", L"555-0199"}}},
        LoadCase{"LastLineWithoutLineEnd", "\"Ann\",\"1\"\r\n\"Bob\",\"2\"", {{L"Ann", L"1"}, {L"Bob", L"2"}}},
        LoadCase{"LineFeedsOnly", "\"Ann\",\"1\"\n\"Bob\",\"2\"\n", {{L"Ann", L"1"}, {L"Bob", L"2"}}},
        LoadCase{"CarriageReturnsOnly", "\"Ann\",\"1\"\r\"Bob\",\"2\"\r", {{L"Ann", L"1"}, {L"Bob", L"2"}}},
        LoadCase{"BlankLinesAnywhere",
                 "\r\n  \r\n\"Ann\",\"1\"\r\n\t\r\n\"Bob\",\"2\"\r\n\r\n \r\n",
                 {{L"Ann", L"1"}, {L"Bob", L"2"}}},
        LoadCase{"OnlyBlankLines", " \r\n\r\n\t", {}},
        LoadCase{"CommaInsideQuotes",
                 "\"Smith, Ann\",\"555, ext. 2\"\r\n",
                 {{L"Smith, Ann", L"555, ext. 2"}}},
        LoadCase{"EmptyFields", "\"\",\"\"\r\n\"Ann\",\"\"\r\n", {{L"", L""}, {L"Ann", L""}}},
        LoadCase{"SpacesAroundFields",
                 "  \"Ann\" ,  \"1\"  \r\n Bob  ,\t2 \r\n",
                 {{L"Ann", L"1"}, {L"Bob", L"2"}}},
        LoadCase{"SpacesInsideQuotesKept", "\" Ann \",\" 1 \"\r\n", {{L" Ann ", L" 1 "}}},
        LoadCase{"QuotesInsideAnUnquotedField", "Ann \"Nan\" Lee,555\r\n", {{L"Ann \"Nan\" Lee", L"555"}}},
        LoadCase{"CommaAtLineEndGivesAnEmptyNumber",
                 "\"Ann\",\r\n\"Bob\",\"2\"\r\n",
                 {{L"Ann", L""}, {L"Bob", L"2"}}},
        LoadCase{"NameAndNumberOnTwoLines", "\"Ann\"\r\n\"1\"\r\n", {{L"Ann", L"1"}}},
        LoadCase{"UnclosedQuoteEndsAtTheLineEnd",
                 "\"Ann\",\"555\r\n\"Bob\",\"2\"\r\n",
                 {{L"Ann", L"555"}, {L"Bob", L"2"}}},
        LoadCase{"TextAfterAClosingQuoteIsDropped", "\"Ann\"x,\"55\"5\r\n", {{L"Ann", L"55"}}},
        LoadCase{"StrayQuoteIsTheOneThatSpoilsASavedLine",
                 "\"Ann\",\"\"555\"\r\n\"Bob\",\"2\"\r\n",
                 {{L"Ann", L"555"}, {L"Bob", L"2"}}},
        LoadCase{"NumberLeftOpenKeepsItsCommas",
                 "\"Ann\",\"555, ext. 2\r\n\"Bob\",\"2\"\r\n",
                 {{L"Ann", L"555, ext. 2"}, {L"Bob", L"2"}}},
        LoadCase{"SpoiledLineWithOnlyANameEndsItsEntry",
                 "\"Ann\r\n\"Bob\",\"2\"\r\n",
                 {{L"Ann", L""}, {L"Bob", L"2"}}},
        LoadCase{"SpoiledLineOfANumberAloneTakesTheWholeLine",
                 "\"Ann\"\r\n\"1, 2\r\n\"Bob\",\"2\"\r\n",
                 {{L"Ann", L"1, 2"}, {L"Bob", L"2"}}},
        LoadCase{"LineOfALoneQuoteIsBlank",
                 "\"Ann\",\"1\"\r\n \"\r\n\"Bob\",\"2\"\r\n \"\r\n",
                 {{L"Ann", L"1"}, {L"Bob", L"2"}}},
        LoadCase{"LastLineOpenWithALineEndIsAStrayQuote",
                 "\"Ann\",\"1\"\r\n\"Bob\r\n",
                 {{L"Ann", L"1"}, {L"Bob", L""}}},
        LoadCase{"LastLineWithoutLineEndWhoseStrayQuoteIsNotTheOpenOne",
                 "\"Ann\",\"1\"\r\n\"Smith\", Ann\",\"2\"",
                 {{L"Ann", L"1"}, {L"Smith, Ann", L"2"}}},
        LoadCase{"AnsiCharacters",
                 "\"Zo\xEB M\xFCller\",\"\x80 5\"\r\n",
                 {{L"Zo\u00EB M\u00FCller", L"\u20AC 5"}}},
        LoadCase{"EndsAfterAName", "\"Ann\",\"1\"\r\n\"Bob\"", {{L"Ann", L"1"}}, kEndsMidEntry},
        LoadCase{"EndsAfterANameAndBlankLines", "\"Ann\",\"1\"\r\n\"Bob\"\r\n\r\n", {{L"Ann", L"1"}}, kEndsMidEntry},
        LoadCase{"ThreeFieldsRunOnIntoTheNextEntry", "\"Ann\",\"1\",\"x\"\r\n", {{L"Ann", L"1"}}, kEndsMidEntry},
        LoadCase{"EndsInsideAnOpenName", "\"Ann\",\"1\"\r\n\"Bob", {{L"Ann", L"1"}}, kEndsMidEntry},
        LoadCase{"EndsInsideAnOpenNumber", "\"Ann\",\"1\"\r\n\"Bob\",\"55", {{L"Ann", L"1"}}, kEndsMidEntry},
        LoadCase{"EndsInsideANumberOnALineOfItsOwn", "\"Ann\"\r\n\"55", {}, kEndsMidEntry},
        LoadCase{"EndsRightAfterAnOpeningQuote", "\"Ann\",\"1\"\r\n \"", {{L"Ann", L"1"}}, kEndsMidEntry}),
    CaseName<LoadCase>);

// Pins the rule that slots are overwritten and not cleared: code that walks the lists has to stop
// at Entry_Count, since a slot after it can still hold text from an earlier file.
TEST_F(DirectoryFileTest, ALoadOverwritesOnlyTheSlotsItReads) {
  Fill(lists_, kEarlierEntries);
  ASSERT_TRUE(WriteBytes(path_, "\"New\",\"9\"\r\n"));
  ASSERT_EQ(Load(), S_OK);
  EXPECT_EQ(lists_.Entry_Count, 1);
  EXPECT_EQ(lists_.Entry_Name[0].view(), L"New");
  // The file has one entry, so slot 0 is new while slots 1 and 2 keep what Fill put there.
  EXPECT_EQ(lists_.Entry_Name[1].view(), L"Entries");
  EXPECT_EQ(lists_.Entry_Num[2].view(), L"3");

  // With an empty file no slot is written at all: the count drops to 0 and "New" from the previous
  // load stays in slot 0.
  ASSERT_TRUE(WriteBytes(path_, ""));
  ASSERT_EQ(Load(), S_OK);
  EXPECT_EQ(lists_.Entry_Count, 0);
  EXPECT_EQ(lists_.Entry_Name[0].view(), L"New");
}

struct CapacityCase {
  const char* label;
  // The flag depends on whether an entry exists beyond the last slot, not on the lists being full,
  // hence a case at exactly 257 and one just above it.
  int entries_in_file;
  bool holds_more;
};

class CapacityTest : public DirectoryFileTest, public testing::WithParamInterface<CapacityCase> {};

// Too many entries is not a failure: the load returns S_OK with 257 entries, and file_holds_more
// is the one sign that the rest was left out. A caller that saves such lists without looking at it
// loses entry 258 and those after it.
TEST_P(CapacityTest, LoadsTheFirst257EntriesAndSaysWhetherThereAreMore) {
  ASSERT_TRUE(WriteBytes(path_, NumberedFile(GetParam().entries_in_file)));
  ASSERT_EQ(Load(), S_OK);
  EXPECT_EQ(lists_.Entry_Count, 257);
  EXPECT_EQ(lists_.Entry_Name[0].view(), L"Name 0");
  // Slot 256 is the last of the 257, so this catches a load that stops one entry early.
  EXPECT_EQ(lists_.Entry_Name[256].view(), L"Name 256");
  EXPECT_EQ(lists_.Entry_Num[256].view(), L"1256");
  EXPECT_EQ(lists_.file_holds_more, GetParam().holds_more);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CapacityTest,
                         testing::Values(CapacityCase{"Exactly257", 257, false}, CapacityCase{"Of258", 258, true},
                                         CapacityCase{"Of1000", 1000, true}),
                         CaseName<CapacityCase>);

// The flag describes the latest load. If it stayed set, lists reused for a file of 3 entries would
// still claim that a save drops some.
TEST_F(DirectoryFileTest, ALaterLoadOfASmallerFileClearsTheFlag) {
  ASSERT_TRUE(WriteBytes(path_, NumberedFile(258)));
  ASSERT_EQ(Load(), S_OK);
  ASSERT_TRUE(lists_.file_holds_more);
  ASSERT_TRUE(WriteBytes(path_, NumberedFile(3)));
  ASSERT_EQ(Load(), S_OK);
  EXPECT_EQ(lists_.Entry_Count, 3);
  EXPECT_FALSE(lists_.file_holds_more);
}

// --- Saving and reading back ---

struct RoundTripCase {
  const char* label;
  Entries entries;
  // The exact bytes expected on disk, line ends included.
  std::string file;
};

class RoundTripTest : public DirectoryFileTest, public testing::WithParamInterface<RoundTripCase> {};

// An older file stands at the path first, so the save has to replace it and not just create one.
// The folder listing then shows that nothing made on the way, such as a new file written beside
// the old one, was left behind.
TEST_P(RoundTripTest, SavesTheExactFormatAndLoadsTheSameEntries) {
  ASSERT_NO_FATAL_FAILURE(ExpectCodePage1252For(GetParam().file));
  ASSERT_TRUE(WriteBytes(path_, kEarlierFile));
  ASSERT_EQ(SaveAll(GetParam().entries), S_OK);
  EXPECT_EQ(ReadBytes(path_), GetParam().file);
  EXPECT_EQ(FolderContents(folder_), std::vector<std::wstring>{L"phone.dat"});

  // Loaded into fresh lists: lists_ already holds the entries from SaveAll, so a load that read
  // nothing could pass unnoticed there.
  DirectoryLists loaded;
  ASSERT_EQ(Load_Directory(loaded), S_OK);
  EXPECT_EQ(Held(loaded), GetParam().entries);
}

// NoEntries saves with a last index of -1 and expects a file of no bytes. In the code page cases
// the literals are split after \xDF and \xB1 because a hex escape takes all the hex digits that
// follow it: \xDF with an "e" right behind it would be read as one number, \xDFe.
INSTANTIATE_TEST_SUITE_P(
    Entries, RoundTripTest,
    testing::Values(RoundTripCase{"NoEntries", {}, ""},
                    RoundTripCase{"PlainEntries",
                                  {{L"Ann", L"555-0100"}, {L"Bob", L"555-0199"}},
                                  "\"Ann\",\"555-0100\"\r\n\"Bob\",\"555-0199\"\r\n"},
                    RoundTripCase{"CommasInQuotes",
                                  {{L"Smith, Ann", L"555, ext. 2"}, {L",", L",,"}},
                                  "\"Smith, Ann\",\"555, ext. 2\"\r\n\",\",\",,\"\r\n"},
                    RoundTripCase{"EmptyFields",
                                  {{L"", L""}, {L"Ann", L""}, {L"", L"555"}},
                                  "\"\",\"\"\r\n\"Ann\",\"\"\r\n\"\",\"555\"\r\n"},
                    RoundTripCase{"SpacesKept", {{L" Ann ", L" 1 "}}, "\" Ann \",\" 1 \"\r\n"},
                    RoundTripCase{"AnsiCharacters",
                                  {{L"Zo\u00EB M\u00FCller", L"\u20AC 5"}, {L"Stra\u00DFe", L"\u00B11"}},
                                  "\"Zo\xEB M\xFCller\",\"\x80 5\"\r\n\"Stra\xDF" "e\",\"\xB1" "1\"\r\n"}),
    CaseName<RoundTripCase>);

// Adding by way of a whole save: the loaded count, 3, is also the first free slot, and passing 3
// as the last index writes slots 0 to 3. The save takes the lists as const, so Entry_Count is
// still 3 afterwards.
TEST_F(DirectoryFileTest, AnAddedEntryGoesLastAfterTheEntriesAsLoaded) {
  ASSERT_TRUE(WriteBytes(path_, kEarlierFile));
  ASSERT_EQ(Load(), S_OK);
  const int last = lists_.Entry_Count;
  lists_.Entry_Name[last] = Bstr(L"Added");
  lists_.Entry_Num[last] = Bstr(L"4");
  ASSERT_EQ(Save_Directory(lists_, last), S_OK);
  EXPECT_EQ(ReadBytes(path_), std::string(kEarlierFile) + "\"Added\",\"4\"\r\n");
}

// The path is read again by each operation and is not remembered from the load. Entries loaded
// from old.dat therefore go to new.dat, which the save creates, and old.dat keeps its bytes.
TEST_F(DirectoryFileTest, ASaveAfterTheSettingChangedWritesTheNewFileAndLeavesTheOld) {
  const std::wstring old_path = folder_ + L"old.dat";
  const std::wstring new_path = folder_ + L"new.dat";
  ASSERT_TRUE(WriteBytes(old_path, kEarlierFile));
  SetSetting(old_path);
  ASSERT_EQ(Load(), S_OK);

  SetSetting(new_path);
  lists_.Entry_Name[3] = Bstr(L"Added");
  lists_.Entry_Num[3] = Bstr(L"4");
  ASSERT_EQ(Save_Directory(lists_, 3), S_OK);
  EXPECT_EQ(ReadBytes(new_path), std::string(kEarlierFile) + "\"Added\",\"4\"\r\n");
  EXPECT_EQ(ReadBytes(old_path), kEarlierFile);
}

// --- Adding one entry to the file as it is ---

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

struct AppendCase {
  const char* label;
  std::string file;
  std::wstring name;
  std::wstring number;
  // The whole file expected afterwards: the bytes of `file` unchanged, then a line end if the last
  // line had none, then the new line.
  std::string written;
  Entries entries;
};

class DirectoryAppendTest : public DirectoryFileTest {
 protected:
  // Calls the overload with a writer, so that a test can stage a write that fails.
  HRESULT Append(const std::wstring& name, const std::wstring& number, DirectoryFileStamp* stamp = nullptr,
                 const FileWriter& writer = FileWriter()) {
    // These locals own the two strings; the call gets raw BSTRs from them, so they have to live
    // until it returns.
    const Bstr name_text(name);
    const Bstr number_text(number);
    return AppendDirectoryEntry(path_, name_text.get(), number_text.get(), lists_, stamp, writer);
  }
};

class AppendTest : public DirectoryAppendTest, public testing::WithParamInterface<AppendCase> {};

// Whatever the lists held before (another file's entries, here), they take the file's entries after.
TEST_P(AppendTest, WritesTheFileAsItWasAndOneLineInItsEncoding) {
  const AppendCase& c = GetParam();
  // rfind from position 0 can match only at the start, so this asks whether the file lacks the
  // UTF-8 mark. Files with the mark do not depend on the machine's code page. The check looks at
  // `written` and not at `file`, because the added line may be the one that holds characters
  // outside ASCII.
  if (c.file.rfind(kUtf8Mark, 0) != 0) {
    ASSERT_NO_FATAL_FAILURE(ExpectCodePage1252For(c.written));
  }
  ASSERT_TRUE(WriteBytes(path_, c.file));
  // Five entries, while the longest case ends with four, so slot 4 lies beyond the result in each
  // case and has to keep "S4".
  const Entries stale = {{L"S0", L"0"}, {L"S1", L"1"}, {L"S2", L"2"}, {L"S3", L"3"}, {L"S4", L"4"}};
  Fill(lists_, stale);
  ASSERT_EQ(Append(c.name, c.number), S_OK);
  EXPECT_EQ(ReadBytes(path_), c.written);
  EXPECT_EQ(Held(lists_), c.entries);
  EXPECT_EQ(lists_.Entry_Name[4].view(), L"S4") << "a slot beyond the entries is never cleared";
  EXPECT_EQ(FolderContents(folder_), std::vector<std::wstring>{L"phone.dat"});
  // A fresh load of the file on disk must agree with the lists the addition handed back, so a
  // caller does not have to load again after adding.
  DirectoryLists loaded;
  ASSERT_EQ(Load_Directory(loaded), S_OK);
  EXPECT_EQ(Held(loaded), c.entries);
}

// Earlier bytes stay as they are, even where a save would write them differently or refuse them: a
// file with bare line feeds keeps them and only the new line ends in \r\n, and Ann "Nan" Lee stays
// unquoted. After the UTF-8 mark alone no line end is put in. U+1F4DE is two wchar_t on Windows, a
// surrogate pair, and must come out as the one four-byte sequence F0 9F 93 9E, not as two separate
// characters.
INSTANTIATE_TEST_SUITE_P(
    Files, AppendTest,
    testing::Values(
        AppendCase{"SavedFormatAsTheWholeSaveWritesIt", kEarlierFile, L"Added", L"4",
                   std::string(kEarlierFile) + "\"Added\",\"4\"\r\n",
                   {{L"Earlier", L"1"}, {L"Entries", L"2"}, {L"Held", L"3"}, {L"Added", L"4"}}},
        AppendCase{"EmptyFile", "", L"Ann", L"1", "\"Ann\",\"1\"\r\n", {{L"Ann", L"1"}}},
        AppendCase{"LastLineWithoutLineEnd", "\"Ann\",\"1\"", L"Bob", L"2", "\"Ann\",\"1\"\r\n\"Bob\",\"2\"\r\n",
                   {{L"Ann", L"1"}, {L"Bob", L"2"}}},
        AppendCase{"LineFeedsOnly", "\"Ann\",\"1\"\n", L"Bob", L"2", "\"Ann\",\"1\"\n\"Bob\",\"2\"\r\n",
                   {{L"Ann", L"1"}, {L"Bob", L"2"}}},
        AppendCase{"AnEarlierLineThatCannotBeWrittenInQuotes", "Ann \"Nan\" Lee,555\r\n", L"Bob", L"2",
                   "Ann \"Nan\" Lee,555\r\n\"Bob\",\"2\"\r\n", {{L"Ann \"Nan\" Lee", L"555"}, {L"Bob", L"2"}}},
        AppendCase{"BlankLinesAndSpacesAroundFields", "\r\n  \"Ann\" ,  \"1\"  \r\n\t\r\n Cy , 3 ", L"Bob", L"2",
                   "\r\n  \"Ann\" ,  \"1\"  \r\n\t\r\n Cy , 3 \r\n\"Bob\",\"2\"\r\n",
                   {{L"Ann", L"1"}, {L"Cy", L"3"}, {L"Bob", L"2"}}},
        AppendCase{"AnsiCharacters", "\"Zo\xEB\",\"1\"\r\n", L"M\u00FCller", L"\u20AC 2",
                   "\"Zo\xEB\",\"1\"\r\n\"M\xFCller\",\"\x80 2\"\r\n", {{L"Zo\u00EB", L"1"}, {L"M\u00FCller", L"\u20AC 2"}}},
        AppendCase{"Utf8BeyondTheCodePage", std::string(kUtf8Mark) + "\"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\",\"1\"\r\n",
                   L"\u03A9mega \u6771\u4EAC", L"\U0001F4DE 2",
                   std::string(kUtf8Mark) + "\"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\",\"1\"\r\n"
                       "\"\xCE\xA9mega \xE6\x9D\xB1\xE4\xBA\xAC\",\"\xF0\x9F\x93\x9E 2\"\r\n",
                   {{L"\u0418\u0432\u0430\u043D", L"1"}, {L"\u03A9mega \u6771\u4EAC", L"\U0001F4DE 2"}}},
        AppendCase{"Utf8WithinTheCodePage", std::string(kUtf8Mark) + "\"Zo\xC3\xAB\",\"1\"", L"Zo\u00EB 2", L"2",
                   std::string(kUtf8Mark) + "\"Zo\xC3\xAB\",\"1\"\r\n\"Zo\xC3\xAB 2\",\"2\"\r\n",
                   {{L"Zo\u00EB", L"1"}, {L"Zo\u00EB 2", L"2"}}},
        AppendCase{"Utf8MarkAlone", kUtf8Mark, L"\u03A9", L"1", std::string(kUtf8Mark) + "\"\xCE\xA9\",\"1\"\r\n",
                   {{L"\u03A9", L"1"}}}),
    CaseName<AppendCase>);

struct RefusedAppendCase {
  const char* label;
  std::string file;
  std::wstring name;
  HRESULT result;
  // Makes the write itself fail; the other cases are refused for what the file or the new text
  // holds.
  bool disk_fills = false;
};

class RefusedAppendTest : public DirectoryAppendTest, public testing::WithParamInterface<RefusedAppendCase> {};

// Unlike a plain load, which resets the lists before it reads, a failed addition must leave them
// alone, so that entries on view stay valid.
TEST_P(RefusedAppendTest, LeavesTheFileAndTheListsAsTheyWere) {
  const RefusedAppendCase& c = GetParam();
  ASSERT_TRUE(WriteBytes(path_, c.file));
  Fill(lists_, kEarlierEntries);
  const DirectoryFileStamp before{1, 2, 3, 4};
  DirectoryFileStamp stamp = before;
  // Three bytes is less than the added line by itself ("Ann","9" and its line end are 11), so the
  // write is cut off in the middle.
  const WriterThatFailsAfter filling(3);
  const FileWriter plain;
  // Both operands are lvalues of the base type after the cast, so the result refers to the chosen
  // writer and is not a sliced copy; its own Write is still the one called.
  EXPECT_EQ(Append(c.name, L"9", &stamp, c.disk_fills ? static_cast<const FileWriter&>(filling) : plain), c.result);
  EXPECT_EQ(ReadBytes(path_), c.file);
  EXPECT_EQ(FolderContents(folder_), std::vector<std::wstring>{L"phone.dat"});
  EXPECT_EQ(Held(lists_), kEarlierEntries);
  EXPECT_EQ(stamp, before);
}

// 257 entries fill slots 0 to 256, giving E_DIRECTORY_FULL; one more gives
// E_DIRECTORY_OVER_CAPACITY. U+0101 is refused because a best-fit conversion would quietly store a
// plain "a". A file that ends after "Bob" is refused because a line added there would be read as a
// continuation: Ann would become Bob's number.
INSTANTIATE_TEST_SUITE_P(
    Reasons, RefusedAppendTest,
    testing::Values(
        RefusedAppendCase{"QuoteInTheName", kEarlierFile, L"Ann \"Nan\"", E_DIRECTORY_TEXT_NOT_STORABLE},
        RefusedAppendCase{"LineBreakInAUtf8File", std::string(kUtf8Mark) + kEarlierFile, L"Ann\r\nLee",
                          E_DIRECTORY_TEXT_NOT_STORABLE},
        RefusedAppendCase{"OutsideTheAnsiCodePage", kEarlierFile, L"\u03A9mega", E_DIRECTORY_TEXT_NOT_STORABLE},
        RefusedAppendCase{"OnlyABestFitInTheAnsiCodePage", kEarlierFile, L"\u0101", E_DIRECTORY_TEXT_NOT_STORABLE},
        RefusedAppendCase{"HalfASurrogatePairInAUtf8File", std::string(kUtf8Mark) + kEarlierFile, L"Ann \xD83D",
                          E_DIRECTORY_TEXT_NOT_STORABLE},
        RefusedAppendCase{"FileOf257Entries", NumberedFile(257), L"Ann", E_DIRECTORY_FULL},
        RefusedAppendCase{"FileOfMoreThan257Entries", NumberedFile(258), L"Ann", E_DIRECTORY_OVER_CAPACITY},
        RefusedAppendCase{"FileEndingAfterAName", std::string(kEarlierFile) + "\"Bob\"", L"Ann", kEndsMidEntry},
        RefusedAppendCase{"FileEndingInsideAnOpenQuote", std::string(kEarlierFile) + "\"Bo", L"Ann", kEndsMidEntry},
        RefusedAppendCase{"DiskFullHalfWay", kEarlierFile, L"Ann", kDiskFull, true}),
    CaseName<RefusedAppendCase>);

// A missing file is reported and not treated as an empty directory, so a mistyped path does not
// start a second directory.
TEST_F(DirectoryAppendTest, NeverCreatesAMissingFile) {
  Fill(lists_, kEarlierEntries);
  EXPECT_EQ(Append(L"Ann", L"1"), kFileNotFound);
  EXPECT_TRUE(FolderContents(folder_).empty());
  EXPECT_EQ(Held(lists_), kEarlierEntries);
}

// The stamp tells a later look whether the file changed: the same after nothing, another after any write.
TEST_F(DirectoryAppendTest, GivesTheStampOfTheFileItWrote) {
  ASSERT_TRUE(WriteBytes(path_, kEarlierFile));
  DirectoryFileStamp loaded;
  // The stamp that comes with the bytes read must equal the one a separate look takes, or a caller
  // comparing them would reload a file that nobody changed.
  ASSERT_EQ(Load_Directory(lists_, path_, loaded), S_OK);
  DirectoryFileStamp now;
  ASSERT_EQ(StampDirectoryFile(path_, now), S_OK);
  EXPECT_EQ(now, loaded);
  DirectoryFileStamp added;
  ASSERT_EQ(Append(L"Ann", L"1", &added), S_OK);
  ASSERT_EQ(StampDirectoryFile(path_, now), S_OK);
  EXPECT_EQ(now, added);
  EXPECT_NE(added, loaded);
  // The same bytes again, in a file that takes the old one's place at once, within one tick of the clock.
  const std::optional<std::string> bytes = ReadBytes(path_);
  ASSERT_TRUE(bytes);
  // Written under another name and then moved over the old file, because writing path_ directly
  // could keep the same file and change just its times.
  const std::wstring beside = folder_ + L"beside.dat";
  ASSERT_TRUE(WriteBytes(beside, *bytes));
  ASSERT_TRUE(MoveFileExW(beside.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING));
  ASSERT_EQ(StampDirectoryFile(path_, now), S_OK);
  // The size is equal and the last write may be too, so the file index has to tell the two apart.
  EXPECT_NE(now, added);
}

struct UnstorableCase {
  const char* label;
  std::wstring name;
  std::wstring number;
};

class UnstorableTest : public DirectoryFileTest, public testing::WithParamInterface<UnstorableCase> {};

// The entry that cannot be stored comes last, after three good ones, so a save that wrote line by
// line straight into the file would already have changed it when it met the bad one.
TEST_P(UnstorableTest, IsRefusedBeforeAnythingIsWritten) {
  ASSERT_TRUE(WriteBytes(path_, kEarlierFile));
  Entries entries = kEarlierEntries;
  entries.emplace_back(GetParam().name, GetParam().number);
  EXPECT_EQ(SaveAll(entries), E_DIRECTORY_TEXT_NOT_STORABLE);
  EXPECT_EQ(ReadBytes(path_), kEarlierFile);
  EXPECT_EQ(FolderContents(folder_), std::vector<std::wstring>{L"phone.dat"});
}

// A quote or a line break would end the field or the line early when the file is read back. The
// remaining cases have no exact form in the code page, and a nearest match such as "a" for U+0101
// counts as none.
INSTANTIATE_TEST_SUITE_P(Texts, UnstorableTest,
                         testing::Values(UnstorableCase{"QuoteInTheName", L"Ann \"Nan\"", L"1"},
                                         UnstorableCase{"QuoteInTheNumber", L"Ann", L"\"1\""},
                                         UnstorableCase{"CarriageReturn", L"Ann", L"555\r0100"},
                                         UnstorableCase{"LineFeed", L"Ann\nLee", L"1"},
                                         UnstorableCase{"NotInTheCodePage", L"\u03A9mega", L"1"},
                                         UnstorableCase{"OnlyABestFit", L"\u0101", L"1"},
                                         UnstorableCase{"Ideographs", L"\u6771\u4EAC", L"1"}),
                         CaseName<UnstorableCase>);

// --- Failures of the file system ---

enum class Arrangement { kNothing, kOldFile, kFolderAtPath, kReadOnlyFile, kHeldForWriting };

struct FailureCase {
  const char* label;
  // Relative to the test's folder; it may name a folder that does not exist or hold characters
  // that a file name cannot have.
  const wchar_t* file_name;
  Arrangement arrangement;
  HRESULT result;
};

// Arranges the file system as a case says and holds what must stay open during the operation.
class FileSystemFailureTest : public DirectoryFileTest, public testing::WithParamInterface<FailureCase> {
 protected:
  // The order matters: the base class makes the folder, the setting is then pointed from phone.dat
  // to this case's target, and the listing is taken last, so that the arranged file or folder
  // counts as there before the operation.
  void SetUp() override {
    DirectoryFileTest::SetUp();
    target_ = folder_ + GetParam().file_name;
    SetSetting(target_);
    Arrange(GetParam().arrangement);
    before_ = OwnFiles();
  }

  // A failed ASSERT returns from this function alone, but googletest records it as a fatal failure
  // during SetUp and does not run the test body.
  void Arrange(Arrangement arrangement) {
    switch (arrangement) {
      case Arrangement::kNothing:
        break;
      case Arrangement::kOldFile:
        ASSERT_TRUE(WriteBytes(target_, kEarlierFile));
        break;
      case Arrangement::kFolderAtPath:
        ASSERT_TRUE(CreateDirectoryW(target_.c_str(), nullptr));
        break;
      case Arrangement::kReadOnlyFile:
        ASSERT_TRUE(WriteBytes(target_, kEarlierFile));
        ASSERT_TRUE(SetFileAttributesW(target_.c_str(), FILE_ATTRIBUTE_READONLY));
        break;
      case Arrangement::kHeldForWriting:
        ASSERT_TRUE(WriteBytes(target_, kEarlierFile));
        // This handle has write access and shares reading only. Another open is refused with a
        // sharing violation when it asks to write, and also when it merely reads without sharing
        // writing.
        holder_ = UniqueHandle(CreateFileW(target_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder_);
        break;
    }
  }

  // Everything in the test's own folder: what the save makes beside the file, and what the platform's
  // replacement of a file makes there.
  std::vector<std::wstring> OwnFiles() const { return FolderContents(folder_); }

  // Nothing new beside the file, and the old file, if any, byte for byte as it was.
  void ExpectFileSystemUnchanged() {
    // Closed before the file is read back, since the handle would otherwise get in the way of this
    // check as it did of the operation.
    holder_.Close();
    EXPECT_EQ(OwnFiles(), before_);
    const Arrangement arrangement = GetParam().arrangement;
    // The arrangements that put kEarlierFile at the target; for the other two there is no old
    // content to compare.
    if (arrangement == Arrangement::kOldFile || arrangement == Arrangement::kReadOnlyFile ||
        arrangement == Arrangement::kHeldForWriting) {
      EXPECT_EQ(ReadBytes(target_), kEarlierFile);
    }
    const DWORD attributes = GetFileAttributesW(target_.c_str());
    if (arrangement == Arrangement::kReadOnlyFile) {
      EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
    }
    if (arrangement == Arrangement::kFolderAtPath) {
      EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
  }

  std::wstring target_;
  // Open from SetUp until ExpectFileSystemUnchanged, so the operation under test meets it.
  UniqueHandle holder_;
  std::vector<std::wstring> before_;
};

using LoadFailureTest = FileSystemFailureTest;

// The count is 0 although the file was never read: a load resets it first, so after a failure the
// lists read as empty and not as the previous file's entries.
TEST_P(LoadFailureTest, FailsWithTheReasonAndCreatesNothing) {
  Fill(lists_, kEarlierEntries);
  EXPECT_EQ(Load(), GetParam().result);
  EXPECT_EQ(lists_.Entry_Count, 0);
  ExpectFileSystemUnchanged();
}

// The failures that a load and a save meet alike.
const FailureCase kMissingFolder{"MissingFolder", L"no such folder\\phone.dat", Arrangement::kNothing, kPathNotFound};
// The characters < and > are not allowed in Windows file names, so the open fails on the name
// itself, before it matters whether the file exists.
const FailureCase kBadFileName{"BadFileName", L"phone<1>.dat", Arrangement::kNothing, kBadName};
// CreateFileW without FILE_FLAG_BACKUP_SEMANTICS refuses to open a folder with
// ERROR_ACCESS_DENIED, which is the reason expected here.
const FailureCase kFolderAtThePath{"FolderAtThePath", L"phone.dat", Arrangement::kFolderAtPath, kAccessDenied};
const FailureCase kHeldForWriting{"HeldForWritingByAnother", L"phone.dat", Arrangement::kHeldForWriting,
                                  kSharingViolation};

// MissingFile is a failure for a load only; a save creates the file. It differs from MissingFolder
// in its code: file not found against path not found.
INSTANTIATE_TEST_SUITE_P(Reasons, LoadFailureTest,
                         testing::Values(FailureCase{"MissingFile", L"phone.dat", Arrangement::kNothing, kFileNotFound},
                                         kMissingFolder, kBadFileName, kFolderAtThePath, kHeldForWriting),
                         CaseName<FailureCase>);

using SaveFailureTest = FileSystemFailureTest;

TEST_P(SaveFailureTest, FailsWithTheReasonAndLeavesTheOldFileWhole) {
  EXPECT_EQ(SaveAll({{L"New", L"9"}}), GetParam().result);
  ExpectFileSystemUnchanged();
}

// ReadOnlyFile stands here and not among the load's cases: the save must neither replace such a
// file nor take the attribute off it.
INSTANTIATE_TEST_SUITE_P(Reasons, SaveFailureTest,
                         testing::Values(kMissingFolder, kBadFileName, kFolderAtThePath,
                                         FailureCase{"ReadOnlyFile", L"phone.dat", Arrangement::kReadOnlyFile,
                                                     kAccessDenied},
                                         kHeldForWriting),
                         CaseName<FailureCase>);

class HalfWaySaveTest : public FileSystemFailureTest {};

// The two lines are 11 and 16 bytes. With a limit of 12 the write breaks off inside the second
// line, whether the save writes the text whole or line by line.
TEST_P(HalfWaySaveTest, ReportsTheFailureAndLeavesTheOldFileWhole) {
  EXPECT_EQ(SaveAll({{L"New", L"9"}, {L"Entries", L"10"}}, WriterThatFailsAfter(12)), GetParam().result);
  ExpectFileSystemUnchanged();
}

// With no old file the path must stay empty: a half-written phone.dat would later load as a
// directory with entries missing.
INSTANTIATE_TEST_SUITE_P(
    OldFile, HalfWaySaveTest,
    testing::Values(FailureCase{"Present", L"phone.dat", Arrangement::kOldFile, kDiskFull},
                    FailureCase{"Absent", L"phone.dat", Arrangement::kNothing, kDiskFull}),
    CaseName<FailureCase>);

// The last step fails as ReplaceFileW does when it cannot move the replacement into place: the old
// file is gone (ERROR_UNABLE_TO_MOVE_REPLACEMENT) or renamed (_2), and the new file is the only copy left.
class WriterWhoseReplacementCannotBeMoved : public FileWriter {
 public:
  // Overrides Replace alone; the new file is written normally, so the failure comes when its
  // content is complete on disk.
  explicit WriterWhoseReplacementCannotBeMoved(DWORD error) : error_(error) {}
  // The second parameter is left unnamed because the new file is not touched: it stays where the
  // save wrote it.
  HRESULT Replace(const std::wstring& replaced, const std::wstring&) const override {
    if (error_ == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
      DeleteFileW(replaced.c_str());
    } else {
      MoveFileW(replaced.c_str(), (replaced + L".old").c_str());
    }
    return HRESULT_FROM_WIN32(error_);
  }

 private:
  DWORD error_;
};

struct UnmovableCase {
  const char* label;
  DWORD error;
  // The old file's names expected in the folder afterwards: none when it was deleted,
  // phone.dat.old when it was renamed.
  std::vector<std::wstring> old_file_left;
};

class UnmovableReplacementTest : public DirectoryFileTest, public testing::WithParamInterface<UnmovableCase> {};

// Other failed saves remove the new file. After these two errors nothing stands at the path any
// more, so removing it could destroy the last copy of the entries; the save still reports the
// error and leaves the file under a name of the form phone.dat.*.new.
TEST_P(UnmovableReplacementTest, KeepsTheNewFileBesideWhereTheOldOneWas) {
  ASSERT_TRUE(WriteBytes(path_, kEarlierFile));
  EXPECT_EQ(SaveAll({{L"New", L"9"}}, WriterWhoseReplacementCannotBeMoved(GetParam().error)),
            HRESULT_FROM_WIN32(GetParam().error));
  const std::vector<std::wstring> kept = FolderContents(folder_, L"phone.dat.*.new");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadBytes(folder_ + kept[0]), "\"New\",\"9\"\r\n");
  // No dot before the star, so the pattern matches phone.dat.old itself.
  EXPECT_EQ(FolderContents(folder_, L"phone.dat*.old"), GetParam().old_file_left);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, UnmovableReplacementTest,
    testing::Values(UnmovableCase{"OldFileGone", ERROR_UNABLE_TO_MOVE_REPLACEMENT, {}},
                    UnmovableCase{"OldFileRenamed", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, {L"phone.dat.old"}}),
    CaseName<UnmovableCase>);

// --- A folder that takes no new files ---

// The folder comes sealed from the test's fixture (sealed_folder.sh) with an empty phone.dat in it.
class SealedFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = SealedFolder();
    if (folder_.empty()) GTEST_SKIP() << "no sealed folder: run through ctest where chattr works";
    path_ = folder_ + L"phone.dat";
    // Puts the known content back before each test. The same file serves all the tests of this
    // fixture, since the folder cannot be emptied and made again as the other fixtures do.
    ASSERT_TRUE(RewriteBytes(path_, kEarlierFile));
    SetSetting(path_);
    // Files of this pattern may already lie in the temporary folder, so the tests compare with
    // this list and do not expect none.
    copies_before_ = FolderContents(TemporaryFilesFolder(), L"dir*.tmp");
  }
  void TearDown() override { ClearSetting(); }

  HRESULT SaveAll(const Entries& entries, const FileWriter& writer = FileWriter()) {
    Fill(lists_, entries);
    return Save_Directory(lists_, static_cast<int>(entries.size()) - 1, writer);
  }

  // No copy of the old file is left in the temporary folder.
  void ExpectNoCopyLeft() { EXPECT_EQ(FolderContents(TemporaryFilesFolder(), L"dir*.tmp"), copies_before_); }

  std::wstring folder_;
  std::wstring path_;
  std::vector<std::wstring> copies_before_;
  DirectoryLists lists_;
};

// The folder refuses a new file beside the old one, so the usual way of a save, writing a new file
// and swapping it in, is closed. The save then writes into phone.dat itself.
TEST_F(SealedFolderTest, ASaveRewritesTheFileInPlace) {
  ASSERT_EQ(SaveAll({{L"New", L"9"}}), S_OK);
  EXPECT_EQ(ReadBytes(path_), "\"New\",\"9\"\r\n");
  EXPECT_EQ(FolderContents(folder_), std::vector<std::wstring>{L"phone.dat"});
  ExpectNoCopyLeft();
}

// Writing in place destroys the old bytes as it goes, so the save must have copied them elsewhere
// first and put them back. The old file is 42 bytes, more than the limit of 12, so a restore sent
// through this failing writer in one piece would break off as well.
TEST_F(SealedFolderTest, AWriteThatFailsHalfWayRestoresTheOldFile) {
  EXPECT_EQ(SaveAll({{L"New", L"9"}, {L"Entries", L"10"}}, WriterThatFailsAfter(12)), kDiskFull);
  EXPECT_EQ(ReadBytes(path_), kEarlierFile);
  ExpectNoCopyLeft();
}

// Falling back to writing in place must not become a way round the read-only attribute.
TEST_F(SealedFolderTest, AReadOnlyFileIsNotRewritten) {
  ASSERT_TRUE(SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(SaveAll({{L"New", L"9"}}), kAccessDenied);
  EXPECT_TRUE(GetFileAttributesW(path_.c_str()) & FILE_ATTRIBUTE_READONLY);
  // Taken off again because the next test's SetUp has to write this same file.
  SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadBytes(path_), kEarlierFile);
}

// --- The setting ---

struct SettingCase {
  const char* label;
  // Empty means that the value is not there at all, which gives the default path. A stored empty
  // string is something else: it is a failure and has its own test.
  std::optional<std::wstring> stored;
  std::wstring path;
  // The registry type the text is stored under.
  DWORD kind = REG_SZ;
};

class SettingTest : public testing::TestWithParam<SettingCase> {
 protected:
  void TearDown() override { ClearSetting(); }
};

TEST_P(SettingTest, GivesTheStoredPathUnchangedOrTheDefault) {
  ClearSetting();
  if (GetParam().stored) SetSetting(*GetParam().stored, GetParam().kind);
  std::wstring path;
  EXPECT_EQ(Directory_Path(path), S_OK);
  EXPECT_EQ(path, GetParam().path);
}

// 3 + 400 + 10 = 413 characters, well past MAX_PATH (260), so reading the setting into a buffer of
// that fixed size would fail or cut the path. The path is only read back here and no file is
// opened.
const std::wstring kLongPath = L"C:\\" + std::wstring(400, L'x') + L"\\phone.dat";

// %TEMP% comes back as typed even from a REG_EXPAND_SZ value, whose variables a reader has to
// expand for itself: the directory takes the text literally.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingTest,
    testing::Values(SettingCase{"NotStored", std::nullopt, L"\\phone.dat"},
                    SettingCase{"Stored", L"D:\\Shared\\phone book.dat", L"D:\\Shared\\phone book.dat"},
                    SettingCase{"NotExpanded", L"%TEMP%\\phone.dat", L"%TEMP%\\phone.dat"},
                    SettingCase{"OfTheExpandableKindNotExpanded", L"%TEMP%\\phone.dat", L"%TEMP%\\phone.dat",
                                REG_EXPAND_SZ},
                    SettingCase{"LongerThanMaxPath", kLongPath, kLongPath}),
    CaseName<SettingCase>);

// Only a setting that is not there means the default: one that is there but names no file fails the
// load and the save with its reason, and neither touches a file.
TEST_F(DirectoryFileTest, ASettingThatIsThereButGivesNoPathFailsTheLoadAndTheSave) {
  struct Case {
    const char* label;
    std::function<void()> store;
    HRESULT expected;
  };
  // The explicit length of 13 keeps the leading NUL and the path behind it. Without it the string
  // would end at the NUL and repeat the first case.
  const Case cases[] = {
      {"empty", [] { SetSetting(L""); }, E_DIRECTORY_SETTING_EMPTY},
      {"empty up to its first NUL", [] { SetSetting(std::wstring(L"\0C:\\phone.dat", 13)); },
       E_DIRECTORY_SETTING_EMPTY},
      {"a number", [] { SetSettingToNumber(7); }, E_DIRECTORY_SETTING_NOT_TEXT},
  };
  for (const Case& setting : cases) {
    SCOPED_TRACE(setting.label);
    setting.store();
    // A failure must not touch the caller's string, so a path from an earlier success cannot be
    // swapped for a half-read one.
    std::wstring path = L"untouched";
    EXPECT_EQ(Directory_Path(path), setting.expected);
    EXPECT_EQ(path, L"untouched");
    Fill(lists_, kEarlierEntries);
    EXPECT_EQ(Load(), setting.expected);
    // The count is reset even though the load fails before it has a path to open.
    EXPECT_EQ(lists_.Entry_Count, 0);
    // SaveAll fills the lists again itself, so the empty lists left by the failed load do not
    // matter here.
    EXPECT_EQ(SaveAll({{L"New", L"9"}}), setting.expected);
    EXPECT_TRUE(FolderContents(folder_).empty());
  }
}

// With no setting the file is phone.dat in the root of the current drive: R:, mapped to a folder of the
// build tree by tools/wine_session.sh, stands in for a user's drive.
class DefaultPathTest : public testing::Test {
 protected:
  // The drive is checked first, then the current folder is remembered, since the whole process
  // shares it and TearDown has to give it back. A phone.dat left by an earlier run is deleted
  // because the test starts by expecting none.
  void SetUp() override {
    ASSERT_NE(GetDriveTypeW(L"R:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR))
        << "drive R: is not mapped; tools/wine_session.sh maps it";
    ClearSetting();
    GetCurrentDirectoryW(MAX_PATH, previous_folder_);
    ASSERT_TRUE(SetCurrentDirectoryW(L"R:\\"));
    DeleteFileW(kFile);
  }
  void TearDown() override {
    // Named with its drive, so the deletion does not depend on which folder is current at this
    // point.
    DeleteFileW(kFile);
    SetCurrentDirectoryW(previous_folder_);
  }

  static constexpr wchar_t kFile[] = L"R:\\phone.dat";
  wchar_t previous_folder_[MAX_PATH] = {};
};

// The default path has no drive letter, so Windows looks for it in the root of the current drive;
// with R: current it has to be the same file as R:\phone.dat. The failed load must not create it,
// and the save with last index 0 then writes one entry.
TEST_F(DefaultPathTest, IsPhoneDatInTheRootOfTheCurrentDrive) {
  DirectoryLists lists;
  EXPECT_EQ(Load_Directory(lists), kFileNotFound);
  EXPECT_FALSE(Exists(kFile));

  Fill(lists, {{L"Ann", L"1"}});
  ASSERT_EQ(Save_Directory(lists, 0), S_OK);
  EXPECT_EQ(ReadBytes(kFile), "\"Ann\",\"1\"\r\n");

  DirectoryLists loaded;
  ASSERT_EQ(Load_Directory(loaded), S_OK);
  // The extra parentheses keep the commas inside the braces from being taken as separators between
  // the macro's arguments.
  EXPECT_EQ(Held(loaded), (Entries{{L"Ann", L"1"}}));
}

}  // namespace
