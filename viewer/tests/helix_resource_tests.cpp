// Every resource of the built helix.exe, read from the file as data: menu, accelerators, strings,
// dialogs, icons, cursor, bitmap, version block and manifest, all in English (United States).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "application_manifest.h"
#include "com_apartment.h"
#include "environment.h"
#include "framework_res.h"
#include "icon_group.h"
#include "resource.h"
#include "resource_file.h"
#include "utf8.h"
#include "version_block.h"

namespace {

// The helix.exe the build made, or the one HELIX_EXE names (the other architecture's).
std::wstring HelixPath() { return test_support::Environment(L"HELIX_EXE"); }

// helix.exe loaded as a data file: its resources, none of its code.
class HelixResources : public testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use module_ without
  // checking it again.
  void SetUp() override { ASSERT_TRUE(file_) << "helix.exe cannot be loaded as data"; }

  // The bytes of one resource in English (United States); empty when it is not there.
  std::vector<BYTE> Data(LPCWSTR type, LPCWSTR name) const { return file_.Data(type, name); }
  std::wstring String(UINT id) const {
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW copies nothing. It stores a pointer to the string
    // inside the loaded resource and returns its length. That text need not end in a null, so the
    // length bounds the copy. A missing string and an empty one both come back as L"".
    const int length = LoadStringW(module_, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
  }

  // Must stay declared before module_, whose initializer reads it: members are built in
  // declaration order.
  const test_support::ResourceFile file_{HelixPath()};
  const HMODULE module_ = file_.module();
};

// Reads a resource's little-endian layout front to back.
class Reader {
 public:
  explicit Reader(const std::vector<BYTE>& data) : data_(data) {}
  WORD Word() { return static_cast<WORD>(Byte() | (Byte() << 8)); }
  DWORD Dword() { return Word() | (static_cast<DWORD>(Word()) << 16); }
  // Dialog coordinates are signed, so the same 16 bits are read as a signed value: 0xFFF6 becomes
  // -10.
  short Short() { return static_cast<short>(Word()); }
  // Past the end it returns 0 and stays put. Truncated data therefore shows up as wrong values in
  // the expectations, not as a read outside the vector.
  BYTE Byte() { return at_ < data_.size() ? data_[at_++] : 0; }
  std::wstring Text() {
    std::wstring text;
    // Consumes the closing null too, leaving the reader on the next field. The loop also ends on
    // truncated data, because Word() yields 0 there.
    for (WORD c = Word(); c != 0; c = Word()) text.push_back(static_cast<wchar_t>(c));
    return text;
  }
  // A name or a number: 0xFFFF then the number, or a null-ended text; 0 alone for none.
  std::wstring NameOrNumber() {
    const WORD first = Word();
    // The words 0xFFFF 0x0082 give "#130", a form that can be compared as text like any name.
    if (first == 0xFFFF) return L"#" + std::to_wstring(Word());
    if (first == 0) return L"";
    // The first word is already consumed and is itself the first character, so it is put in front
    // of what Text() reads.
    std::wstring text(1, static_cast<wchar_t>(first));
    return text + Text();
  }
  // Rounds the position up, counted from the start of the resource: with a boundary of 4, 226
  // becomes 228 and 228 stays 228.
  void AlignTo(size_t boundary) { at_ = (at_ + boundary - 1) / boundary * boundary; }

 private:
  // Only a reference: the vector must outlive the reader, so pass a named one and not a temporary.
  const std::vector<BYTE>& data_;
  size_t at_ = 0;
};

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
  reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
  return TRUE;
}

// Called once per resource name of a type. It records the name, then runs a nested enumeration of
// that resource's languages and marks the record for each one that is not English (United States).
BOOL CALLBACK CollectName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR found) {
  auto& names = *reinterpret_cast<std::vector<std::pair<LPCWSTR, std::wstring>>*>(found);
  // A resource name is either a number carried in the pointer's low 16 bits or a real string.
  // Reading a number as a string would crash, so it is turned into "#128" form first. Real strings
  // are copied, so the list does not depend on the enumeration's pointers.
  names.emplace_back(type, IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<UINT_PTR>(name)) : name);
  std::vector<WORD> languages;
  EnumResourceLanguagesW(module, type, name, &CollectLanguage, reinterpret_cast<LONG_PTR>(&languages));
  for (WORD language : languages) {
    // back() is still the entry added above. Marking the text itself lets the failure message show
    // which resource is concerned.
    if (language != test_support::kEnglishUnitedStates) names.back().second += L" in another language";
  }
  return TRUE;
}

TEST_F(HelixResources, AreAllInEnglishUnitedStates) {
  std::vector<std::pair<LPCWSTR, std::wstring>> names;
  for (LPCWSTR type : {RT_MENU, RT_ACCELERATOR, RT_STRING, RT_DIALOG, RT_GROUP_ICON, RT_ICON, RT_GROUP_CURSOR,
                       RT_CURSOR, RT_BITMAP, RT_VERSION, RT_MANIFEST}) {
    // The result is ignored, so a type with no resources adds nothing and does not fail here. The
    // other tests look for particular resources.
    EnumResourceNamesW(module_, type, &CollectName, reinterpret_cast<LONG_PTR>(&names));
  }
  // Without this, a file in which nothing was enumerated would pass, since the loop below would
  // have nothing to check.
  ASSERT_FALSE(names.empty());
  for (const auto& [type, name] : names)
    EXPECT_EQ(name.find(L"another language"), std::wstring::npos) << test_support::Utf8(name);
}

TEST_F(HelixResources, TheManifestDeclaresTheViewerDpiAware) {
  // A named object, so that it lasts until the end of the test and spans the manifest check.
  const ComApartment apartment(COINIT_APARTMENTTHREADED);
  EXPECT_TRUE(test_support::ExpectDpiAwareManifest(HelixPath(), L"helix"));
}

struct MenuItem {
  std::wstring text;
  UINT id;  // 0 for a popup
};

TEST_F(HelixResources, MenuHoldsTheFourPopupsAndTheirItemsInOrder) {
  // Builds a real menu from the template, so the menu functions can inspect it and no bytes need
  // parsing. No window owns this menu, hence the DestroyMenu at the end.
  HMENU menu = LoadMenuW(module_, MAKEINTRESOURCEW(IDR_MAINFRAME));
  ASSERT_NE(menu, nullptr);
  // The texts keep their & marks, as GetMenuStringW returns them. The rotation commands are not
  // consecutive: they jump from 32777 to 32781.
  const std::vector<std::pair<std::wstring, std::vector<MenuItem>>> expected = {
      {L"&File", {{L"E&xit", 57665}}},
      {L"Model", {{L"TRIANGLE_STRIP", 32771}, {L"LINE_STRIP", 32772}, {L"POINTS", 32773}}},
      {L"Rotation",
       {{L"90", 32774}, {L"45", 32775}, {L"15", 32776}, {L"0", 32777}, {L"-5", 32781}, {L"-15", 32782},
        {L"-30", 32783}}},
      {L"&Help", {{L"&About helix...", 57664}}}};
  auto text = [](HMENU owner, int index) {
    // Starts empty, so a failed GetMenuStringW gives L"" and a mismatch, not stray characters.
    wchar_t buffer[128] = L"";
    GetMenuStringW(owner, static_cast<UINT>(index), buffer, 128, MF_BYPOSITION);
    return std::wstring(buffer);
  };
  // The count is fatal and comes first: it catches extra popups, which the loop would never visit,
  // and keeps the positions below within the menu.
  ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(expected.size()));
  for (size_t popup = 0; popup < expected.size(); ++popup) {
    const int index = static_cast<int>(popup);
    EXPECT_EQ(text(menu, index), expected[popup].first);
    // Null when the entry is a plain command and not a popup.
    HMENU items = GetSubMenu(menu, index);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(GetMenuItemCount(items), static_cast<int>(expected[popup].second.size()));
    for (size_t item = 0; item < expected[popup].second.size(); ++item) {
      const int position = static_cast<int>(item);
      EXPECT_EQ(text(items, position), expected[popup].second[item].text);
      EXPECT_EQ(GetMenuItemID(items, position), expected[popup].second[item].id);
      MENUITEMINFOW info{};
      // GetMenuItemInfoW requires the structure's size to be filled in before the call.
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_STATE;
      ASSERT_TRUE(GetMenuItemInfoW(items, static_cast<UINT>(position), TRUE, &info));
      // MFT_STRING is 0, so this compares the whole type field: a separator, an owner-drawn item
      // or any other type flag fails.
      EXPECT_EQ(info.fType, static_cast<UINT>(MFT_STRING)) << "no separators";
      // Only these bits are masked out of the state, so others, such as a default item's, do not
      // matter.
      EXPECT_EQ(info.fState & (MFS_CHECKED | MFS_GRAYED), 0u) << "neither checked nor greyed";
    }
  }
  DestroyMenu(menu);
}

struct Accelerator {
  WORD flags;
  WORD key;
  WORD command;
};

TEST_F(HelixResources, AcceleratorsAreThirteenVirtualKeysInOrderWithoutNoInvert) {
  const std::vector<BYTE> data = Data(RT_ACCELERATOR, MAKEINTRESOURCEW(IDR_MAINFRAME));
  // Order counts, and a command may have two keys: Ctrl+Z and Alt+Backspace both send 57643. The
  // flags are given without the end mark, which the loop checks separately.
  const std::vector<Accelerator> expected = {
      {FVIRTKEY | FCONTROL, 'N', 57600},      {FVIRTKEY | FCONTROL, 'O', 57601},
      {FVIRTKEY | FCONTROL, 'S', 57603},      {FVIRTKEY | FCONTROL, 'Z', 57643},
      {FVIRTKEY | FCONTROL, 'X', 57635},      {FVIRTKEY | FCONTROL, 'C', 57634},
      {FVIRTKEY | FCONTROL, 'V', 57637},      {FVIRTKEY | FALT, VK_BACK, 57643},
      {FVIRTKEY | FSHIFT, VK_DELETE, 57635},  {FVIRTKEY | FCONTROL, VK_INSERT, 57634},
      {FVIRTKEY | FSHIFT, VK_INSERT, 57637},  {FVIRTKEY, VK_F6, 57680},
      {FVIRTKEY | FSHIFT, VK_F6, 57681}};
  // 13 * 8 = 104 bytes. The check is fatal because the loop reads that many entries.
  ASSERT_EQ(data.size(), expected.size() * 8) << "13 entries of 8 bytes";
  Reader reader(data);
  for (size_t entry = 0; entry < expected.size(); ++entry) {
    const WORD flags = reader.Word();
    const bool last = entry + 1 == expected.size();
    EXPECT_EQ(flags & 0x80, last ? 0x80 : 0) << "end mark on the last entry only";
    // The end mark is removed before comparing. The last entry, Shift+F6, has the flags 1 | 4 = 5
    // and is stored as 0x85: the line above sees 0x80 and this one 5.
    EXPECT_EQ(flags & 0x7F, expected[entry].flags) << "entry " << entry;
    EXPECT_EQ(flags & FNOINVERT, 0) << "entry " << entry;
    EXPECT_EQ(reader.Word(), expected[entry].key) << "entry " << entry;
    EXPECT_EQ(reader.Word(), expected[entry].command) << "entry " << entry;
    // Skips the padding word that fills the entry up to 8 bytes; without this the next entry would
    // be read two bytes early.
    reader.Word();
  }
}

TEST_F(HelixResources, TheStringTableHoldsEveryStringOfTheViewer) {
  // In the command strings, MFC shows the part before \n in the status bar and the part after it
  // as the tooltip. String 128 is a document template string of seven fields split by \n. Its
  // document name, filter name and filter extension are empty, so every \n has to stay for the
  // later fields to keep their places.
  const std::vector<std::pair<UINT, std::wstring>> expected = {
      {128, L"helix\n\nHelix\n\n\nHelix.Document\nHelix Document"},
      {32771, L"Make the model out of triangluar polygons"},
      {32772, L"Make a wireframe model (just showing vertexes specified)"},
      {32773, L"Just show the vertexes by themselves"},
      {32774, L"Rotate the model 90 degrees"},
      {32775, L"Rotate the model 45 degrees"},
      {32776, L"Rotate the model minus 15 degrees"},
      {32777, L"No rotation"},
      {32778, L"Rotate the model minus 5 degrees"},
      {32780, L"Rotate the model minus 30 degrees"},
      {57344, L"helix"},
      {57345, L"Ready"},
      {57600, L"Create a new document\nNew"},
      {57601, L"Open an existing document\nOpen"},
      {57602, L"Close the active document\nClose"},
      {57603, L"Save the active document\nSave"},
      {57604, L"Save the active document with a new name\nSave As"},
      {57616, L"Open this document"},
      {57617, L"Open this document"},
      {57618, L"Open this document"},
      {57619, L"Open this document"},
      {57632, L"Erase the selection\nErase"},
      {57633, L"Erase everything\nErase All"},
      {57634, L"Copy the selection and put it on the Clipboard\nCopy"},
      {57635, L"Cut the selection and put it on the Clipboard\nCut"},
      {57636, L"Find the specified text\nFind"},
      {57637, L"Insert Clipboard contents\nPaste"},
      {57640, L"Repeat the last action\nRepeat"},
      {57641, L"Replace specific text with different text\nReplace"},
      {57642, L"Select the entire document\nSelect All"},
      {57643, L"Undo the last action\nUndo"},
      {57644, L"Redo the previously undone action\nRedo"},
      {57653, L"Split the active window into panes\nSplit"},
      {57664, L"Display program information, version number and copyright\nAbout"},
      {57665, L"Quit the application; prompts to save documents\nExit"},
      {57680, L"Switch to the next window pane\nNext Pane"},
      {57681, L"Switch back to the previous window pane\nPrevious Pane"},
      {59136, L"EXT"},
      {59137, L"CAP"},
      {59138, L"NUM"},
      {59139, L"SCRL"},
      {59140, L"OVR"},
      {59141, L"REC"},
      // the framework's, as the viewer shows them
      {61440, L"Open"},
      {61441, L"Save As"},
      {61442, L"All Files (*.*)"},
      {61443, L"Untitled"},
      {61697, L"Failed to open document."},
      {61698, L"Failed to save document."},
      {61699, L"Save changes to %1?"},
      {61700, L"Failed to create empty document."},
      {61728, L"Unexpected file format."},
      {61729, L"%1\nCannot find this file.\nPlease verify that the correct path and file name are given."}};
  for (const auto& [id, text] : expected) EXPECT_EQ(String(id), text) << id;
  // Strings are stored in blocks of sixteen, and 32768 to 32783 form one block. These numbers are
  // thus zero-length slots beside existing strings, and String() returns L"" for them.
  for (UINT id : {32779u, 32781u, 32782u, 32783u}) EXPECT_EQ(String(id), L"") << id << " has no string";
}

TEST_F(HelixResources, TheFrameworksStringRangesAreComplete) {
  // With the inclusive ranges below, this makes 45 strings. Only their presence is checked here;
  // the test above compares the wording of a few of them.
  std::vector<UINT> ids = {61202, 61203, 61836, 61837};
  for (UINT id = 61184; id <= 61190; ++id) ids.push_back(id);
  for (UINT id = 61696; id <= 61706; ++id) ids.push_back(id);
  for (UINT id = 61712; id <= 61719; ++id) ids.push_back(id);
  for (UINT id = 61728; id <= 61734; ++id) ids.push_back(id);
  for (UINT id = 61840; id <= 61842; ++id) ids.push_back(id);
  for (UINT id = 61984; id <= 61988; ++id) ids.push_back(id);
  for (UINT id : ids) EXPECT_NE(String(id), L"") << id;
}

// The fields stand in the order the template stores them. The extended style and the creation data
// are left out, because the test expects 0 for both in every control.
struct DialogItem {
  DWORD style;
  short x, y, cx, cy;
  WORD id;
  std::wstring window_class;  // "#130" static, "#128" button
  std::wstring text;          // "#128": icon 128
};

TEST_F(HelixResources, TheAboutBoxTemplateIsExactlyAsDrawn) {
  const std::vector<BYTE> data = Data(RT_DIALOG, MAKEINTRESOURCEW(IDD_ABOUTBOX));
  ASSERT_FALSE(data.empty());
  Reader reader(data);
  // A plain template starts with its style, whereas an extended one starts with a version and a
  // signature word. This comparison therefore also settles which layout the following reads may
  // assume.
  EXPECT_EQ(reader.Dword(), static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
  EXPECT_EQ(reader.Dword(), 0u) << "no extended style";
  // Fatal, because the loop below reads exactly four controls and would otherwise run on into
  // wrong data.
  ASSERT_EQ(reader.Word(), 4) << "four controls";
  EXPECT_EQ(reader.Short(), 34);
  EXPECT_EQ(reader.Short(), 22);
  EXPECT_EQ(reader.Short(), 217);
  EXPECT_EQ(reader.Short(), 55);
  EXPECT_EQ(reader.NameOrNumber(), L"") << "no menu";
  EXPECT_EQ(reader.NameOrNumber(), L"") << "the system's dialog class";
  EXPECT_EQ(reader.Text(), L"About helix");
  // The point size and font name are in the template only because its style has DS_SETFONT.
  // Without that flag the controls would follow the title directly.
  EXPECT_EQ(reader.Word(), 8) << "point size";
  EXPECT_EQ(reader.Text(), L"MS Sans Serif");
  const std::vector<DialogItem> expected = {
      {WS_CHILD | WS_VISIBLE | SS_ICON, 11, 17, 20, 20, 0xFFFF, L"#130", L"#128"},
      {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 40, 10, 119, 8, 0xFFFF, L"#130", L"helix Version 1.0"},
      {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 40, 25, 119, 8, 0xFFFF, L"#130", L"Copyright (C) 2026"},
      {WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 176, 6, 32, 14, IDOK, L"#128", L"OK"}};
  for (const DialogItem& item : expected) {
    reader.AlignTo(4);
    EXPECT_EQ(reader.Dword(), item.style) << test_support::Utf8(item.text);
    EXPECT_EQ(reader.Dword(), 0u);
    EXPECT_EQ(reader.Short(), item.x);
    EXPECT_EQ(reader.Short(), item.y);
    EXPECT_EQ(reader.Short(), item.cx);
    EXPECT_EQ(reader.Short(), item.cy);
    EXPECT_EQ(reader.Word(), item.id);
    EXPECT_EQ(reader.NameOrNumber(), item.window_class);
    EXPECT_EQ(reader.NameOrNumber(), item.text);
    // This count also tells how many bytes follow. Being 0, it leaves the reader at the end of the
    // control, ready for the next alignment.
    EXPECT_EQ(reader.Word(), 0) << "no creation data";
  }
}

TEST_F(HelixResources, TheFrameworksOwnDialogCursorAndBitmapComeWithIt) {
  const std::vector<BYTE> dialog = Data(RT_DIALOG, MAKEINTRESOURCEW(AFX_IDD_NEWTYPEDLG));
  ASSERT_FALSE(dialog.empty());
  Reader reader(dialog);
  // The style and extended style are skipped; they only have to be read to reach the control
  // count.
  reader.Dword();
  reader.Dword();
  EXPECT_EQ(reader.Word(), 5) << "label, list box, OK, Cancel, Help";
  // Steps over x, y, width and height. The two reads after it pass the menu and the class, which
  // leaves the title next.
  for (int skip = 0; skip < 4; ++skip) reader.Short();
  reader.NameOrNumber();
  reader.NameOrNumber();
  EXPECT_EQ(reader.Text(), L"New");

  const std::vector<BYTE> cursor = Data(RT_GROUP_CURSOR, MAKEINTRESOURCEW(AFX_IDC_CONTEXTHELP));
  // A 6-byte header and two entries of 14 bytes, 34 in all. More is allowed, in case the resource
  // is padded.
  ASSERT_GE(cursor.size(), 6u + 2 * 14u);
  Reader group(cursor);
  // The reserved word; the next one is the type, 2 for cursors where icon groups have 1.
  group.Word();
  EXPECT_EQ(group.Word(), 2) << "cursor group";
  ASSERT_EQ(group.Word(), 2) << "two images";
  for (WORD size : {32, 16}) {
    EXPECT_EQ(group.Word(), size);
    // 64 for the 32-pixel image and 32 for the 16-pixel one.
    EXPECT_EQ(group.Word(), 2 * size) << "height counts colour and mask rows";
    EXPECT_EQ(group.Word(), 1) << "planes";
    EXPECT_EQ(group.Word(), 1) << "two colours";
    // The image's byte count, then its resource number. Neither is checked, but both must be read
    // to complete the 14 bytes of the entry.
    group.Dword();
    group.Word();
  }

  const std::vector<BYTE> bitmap = Data(RT_BITMAP, MAKEINTRESOURCEW(AFX_IDB_MINIFRAME_MENU));
  ASSERT_GE(bitmap.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER header;
  // A bitmap resource has no file header and starts directly with this structure. Copying it out
  // avoids reading a structure through a byte pointer.
  std::memcpy(&header, bitmap.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 12);
  EXPECT_EQ(header.biHeight, 10);
  EXPECT_EQ(header.biBitCount, 4);
}

// Joins the loaded helix.exe with a parameter, the number of the icon group to check.
class IconGroup : public HelixResources, public testing::WithParamInterface<UINT> {};

TEST_P(IconGroup, HoldsOneIconOf32And16PixelsIn16Colours) {
  const std::vector<BYTE> data = Data(RT_GROUP_ICON, MAKEINTRESOURCEW(GetParam()));
  ASSERT_FALSE(data.empty());
  const test_support::IconDirectory group = test_support::ReadIconGroup(data);
  EXPECT_EQ(group.type, 1) << "icon group";
  // Fatal, because the loop indexes sizes, which has two elements.
  ASSERT_EQ(group.entries.size(), 2u) << "two images";
  const BYTE sizes[] = {32, 16};
  for (size_t index = 0; index < group.entries.size(); ++index) {
    const test_support::IconEntry& entry = group.entries[index];
    const BYTE size = sizes[index];
    EXPECT_EQ(entry.width, size);
    EXPECT_EQ(entry.height, size);
    EXPECT_EQ(entry.colours, 16) << "colours";
    EXPECT_EQ(entry.planes, 1) << "planes";
    EXPECT_EQ(entry.bits, 4) << "bits per pixel";
    // The group only lists its images. Each one is a separate RT_ICON resource, found by the
    // number in its entry.
    const std::vector<BYTE> image = Data(RT_ICON, MAKEINTRESOURCEW(entry.place));
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    std::memcpy(&header, image.data(), sizeof header);
    EXPECT_EQ(header.biWidth, size);
    // As in the cursor, the height covers the colour rows and the mask rows: 64 for 32 pixels, 32
    // for 16.
    EXPECT_EQ(header.biHeight, 2 * size);
    EXPECT_EQ(header.biBitCount, 4);
  }
}

INSTANTIATE_TEST_SUITE_P(ProgramAndDocument, IconGroup, testing::Values(IDR_MAINFRAME, IDI_DOCUMENT));

BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<UINT_PTR*>(found) = reinterpret_cast<UINT_PTR>(name);
  // Stops the enumeration after the first name.
  return FALSE;
}

// Windows Explorer shows a program's first icon group as its icon, so adding a group that sorts
// ahead of IDR_MAINFRAME would change it. With no group at all, first stays 0 and the comparison
// fails.
TEST_F(HelixResources, TheProgramIconIsTheFirstIconGroup) {
  UINT_PTR first = 0;
  EnumResourceNamesW(module_, RT_GROUP_ICON, &FirstName, reinterpret_cast<LONG_PTR>(&first));
  EXPECT_EQ(first, static_cast<UINT_PTR>(IDR_MAINFRAME));
}

TEST_F(HelixResources, TheVersionBlockIsExactlyAsGiven) {
  const std::vector<BYTE> data = Data(RT_VERSION, MAKEINTRESOURCEW(1));
  ASSERT_FALSE(data.empty());
  const test_support::VersionBlock version(data);
  EXPECT_EQ(version.faults(), std::vector<std::string>{}) << "every length adds up";
  const test_support::VersionNode& root = version.root();
  EXPECT_EQ(root.key, L"VS_VERSION_INFO");
  const std::optional<VS_FIXEDFILEINFO> fixed = version.Fixed();
  ASSERT_TRUE(fixed);
  // Taken from the build, so the expected numbers and texts below follow a change of version
  // without an edit here.
  const test_support::ProductVersion product = test_support::BuildsProductVersion();
  test_support::ExpectFixedVersion(*fixed, {product.Fields(), 0x00000001, VS_FF_DEBUG, VFT_APP});
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  // Compares the whole field, so a flag outside the mask fails as well.
  EXPECT_EQ(fixed->dwFileFlags, static_cast<DWORD>(VS_FF_DEBUG)) << "no flags beyond the valid ones";
  EXPECT_EQ(fixed->dwFileDateMS, 0u);
  EXPECT_EQ(fixed->dwFileDateLS, 0u);

  // StringFileInfo, then its one table, then the values in their order.
  ASSERT_EQ(root.children.size(), 2u);
  const test_support::VersionNode& strings = root.children[0];
  ASSERT_EQ(strings.key, L"StringFileInfo");
  ASSERT_FALSE(strings.children.empty());
  const test_support::VersionNode& table = strings.children[0];
  // Language 0x0409 and code page 0x04B0 (1200, Unicode) in hexadecimal. It has to agree with the
  // Translation value checked at the end.
  EXPECT_EQ(table.key, L"040904B0");
  // A list of pairs and not a map, so that order, duplicates and values present but empty, such as
  // CompanyName, all count.
  std::vector<std::pair<std::wstring, std::wstring>> values;
  for (const test_support::VersionNode& value : table.children) values.emplace_back(value.key, value.text_value);
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {L"CompanyName", L""},
      {L"FileDescription", L"HELIX MFC Application"},
      {L"FileVersion", product.ListText() + L", 0, 1"},
      {L"InternalName", L"HELIX"},
      {L"LegalCopyright", L"Copyright (C) 2026"},
      {L"LegalTrademarks", L""},
      {L"OriginalFilename", L"HELIX.EXE"},
      {L"ProductName", L"HELIX Application"},
      {L"ProductVersion", product.ListText() + L", 0, 1"}};
  EXPECT_EQ(values, expected);

  const test_support::VersionNode& variables = root.children[1];
  ASSERT_EQ(variables.key, L"VarFileInfo");
  ASSERT_FALSE(variables.children.empty());
  const test_support::VersionNode& translation = variables.children[0];
  ASSERT_EQ(translation.key, L"Translation");
  // Two little-endian words, hence 09 04 for 0x0409. The extra parentheses keep the macro from
  // splitting its arguments at the commas inside the braces.
  EXPECT_EQ(translation.bytes, (std::vector<BYTE>{0x09, 0x04, 0xB0, 0x04})) << "0x0409, code page 0x04B0";
}

}  // namespace
