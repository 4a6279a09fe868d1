#include "directory_dialog.h"

#include <new>
#include <string>

#include "directory_dialog_texts.h"
#include "directory_messages.h"
#include "string_table.h"

namespace {

// Key codes from a space (32) through 127 start entry mode: the space bar, digits, letters, the
// cursor and editing keys, the keypad and the function keys.
constexpr SHORT kFirstEntryKey = 32;
constexpr SHORT kLastEntryKey = 127;

bool IsSlot(int slot) { return slot >= 0 && slot < DirectoryLists::kSlots; }

}  // namespace

namespace telephone_book {

Form1::Form1()
    : Form({LoadText(IDS_TELEPHONE_BOOK), {1140, 1380, 5535, 2400}, forms::BorderStyle::kFixedDialog, false,
            LoadText(IDS_APPLICATION_TITLE)}),
      Label1(LoadText(IDS_NAME_LABEL), {240, 360, 615, 255}),
      Label2(LoadText(IDS_PHONE_LABEL), {240, 960, 615, 255}),
      Aname(LoadText(IDS_BOX_BEFORE_LOAD), {1080, 360, 3255, 285}),
      Phone(LoadText(IDS_BOX_BEFORE_LOAD), {1080, 960, 3255, 285}),
      Accept(LoadText(IDS_ACCEPT), {840, 1680, 975, 495}),
      Add(LoadText(IDS_ADD), {2280, 1680, 975, 495}),
      Cancel(LoadText(IDS_CANCEL), {3720, 1680, 975, 495}),
      VScroll1({5040, 120, 255, 1935}, 10, LoadText(IDS_ENTRY_BAR)) {
  // Each label is made just before its box, since screen readers name a box after the label made
  // before it. Labels take no focus, so the tab order stays Aname, Phone, the buttons, the bar.
  AddControls({&Label1, &Aname, &Label2, &Phone, &Accept, &Add, &Cancel, &VScroll1});
  SetEntryMode(false);
  Aname.OnKeyDown([this](SHORT key_code, SHORT shift) { Aname_KeyDown(key_code, shift); });
  VScroll1.OnChange([this] { VScroll1_Change(); });
  Add.OnClick([this] { AddClicked(); });
  Accept.OnClick([this] { AcceptClicked(); });
  Cancel.OnClick([this] { CancelClicked(); });
}

HRESULT Form1::ReadDirectoryPath() {
  const HRESULT found = Directory_Path(directory_path_);
  setting_failed_ = FAILED(found);
  return found;
}

std::wstring Form1::DescribeFailedShowing(HRESULT failure) const {
  switch (LastLoadFailure()) {
    case forms::LoadFailure::kWindowClass: return DescribeWindowClassFailure(failure);
    case forms::LoadFailure::kWindow: return DescribeWindowFailure(failure);
    case forms::LoadFailure::kNone:
    case forms::LoadFailure::kLoadEvent: break;
  }
  return setting_failed_ ? DescribeSettingFailure(failure) : DescribeDirectoryFailure(failure, directory_path_);
}

HRESULT Form1::OnLoad() {
  HRESULT loaded = ReadDirectoryPath();
  if (SUCCEEDED(loaded)) loaded = Load_Directory(lists_, directory_path_, stamp_);
  if (FAILED(loaded)) {
    // Nothing half-read may stay behind to be saved over the real file later.
    lists_.Entry_Count = 0;
    lists_.file_holds_more = false;
    return loaded;
  }
  VScroll1.SetMax(lists_.Entry_Count - 1);
  VScroll1.SetMin(0);
  VScroll1.SetValue(0);
  ShowEntry(0);
  return S_OK;
}

// Another program may have added to the file, or a person edited it, since the last showing; unchanged,
// it is not read.
HRESULT Form1::OnShowAgain() {
  if (const HRESULT found = ReadDirectoryPath(); FAILED(found)) return found;
  DirectoryFileStamp now;
  if (SUCCEEDED(StampDirectoryFile(directory_path_, now)) && now == stamp_) return S_OK;
  if (const HRESULT read = ReloadDirectory(lists_, directory_path_, stamp_); FAILED(read)) return read;
  ShowEntriesReadAgain();
  return S_OK;
}

void Form1::ShowEntriesReadAgain() {
  const int last = lists_.Entry_Count - 1;
  const int on_view = VScroll1.Value();
  const bool entry_mode = Add.Enabled();
  placing_bar_ = true;
  VScroll1.SetMax(last);
  VScroll1.SetMin(0);
  if (entry_mode) {
    VScroll1.SetValue(last);
  } else {
    VScroll1.SetValue(on_view >= 0 && on_view <= last ? on_view : 0);
  }
  placing_bar_ = false;
  if (!entry_mode) ShowEntry(VScroll1.Value());
}

void Form1::OnShowing() {
  Aname.SelectAll();
  SetFocusTo(Aname);
}

void Form1::Aname_KeyDown(SHORT key_code, SHORT /*shift*/) {
  if (Add.Enabled() || key_code < kFirstEntryKey || key_code > kLastEntryKey) return;
  Skip_Change = VARIANT_TRUE;
  VScroll1.SetValue(lists_.Entry_Count - 1);
  SetEntryMode(true);
}

void Form1::VScroll1_Change() {
  if (placing_bar_) return;
  if (Skip_Change) {
    Skip_Change = VARIANT_FALSE;
    return;
  }
  if (Add.Enabled() && ShowMessage(LoadText(IDS_DISCARD_QUESTION), MB_OKCANCEL) == IDCANCEL) {
    Skip_Change = VARIANT_TRUE;
    VScroll1.SetValue(lists_.Entry_Count - 1);
    return;
  }
  ShowEntry(VScroll1.Value());
  SetEntryMode(false);
}

void Form1::AddClicked() {
  Bstr name;
  Bstr number;
  try {
    name = Bstr(Aname.Text());
    number = Bstr(Phone.Text());
  } catch (const std::bad_alloc&) {
    Warn(LoadText(IDS_NO_MEMORY_TO_ADD));
    return;
  }
  if (const HRESULT found = ReadDirectoryPath(); FAILED(found)) {
    Warn(DescribeSettingFailure(found));
    return;
  }
  // The lists take the file's entries, the new one last, with whatever others added since the last read.
  if (const HRESULT added = AppendDirectoryEntry(directory_path_, name.get(), number.get(), lists_, &stamp_);
      FAILED(added)) {
    // The typed entry stays in the boxes, still in entry mode, so nothing typed is lost.
    Warn(DescribeFailedAdd(added, name.view(), directory_path_));
    return;
  }
  // Browsing again before the value moves, so the change event shows the new entry.
  SetEntryMode(false);
  const int slot = lists_.Entry_Count - 1;
  VScroll1.SetMax(slot);
  VScroll1.SetValue(slot);
}

void Form1::Warn(const std::wstring& text) { ShowMessage(text, MB_OK | MB_ICONEXCLAMATION); }

void Form1::AcceptClicked() {
  // Copied first, so that a copy that cannot be made changes nothing and the showing goes on: an entry
  // is handed back whole or not at all.
  Bstr name;
  Bstr number;
  try {
    name = Bstr(NameAt(VScroll1.Value()));
    number = Bstr(NumberAt(VScroll1.Value()));
  } catch (const std::bad_alloc&) {
    Warn(LoadText(IDS_NO_MEMORY_TO_ACCEPT));
    return;
  }
  accepted_ = VARIANT_TRUE;
  chosen_name_ = std::move(name);
  chosen_number_ = std::move(number);
  Hide();
}

void Form1::CancelClicked() {
  accepted_ = VARIANT_FALSE;
  Hide();
}

std::wstring_view Form1::NameAt(int slot) const { return IsSlot(slot) ? lists_.Entry_Name[slot].view() : L""; }

std::wstring_view Form1::NumberAt(int slot) const { return IsSlot(slot) ? lists_.Entry_Num[slot].view() : L""; }

void Form1::ShowEntry(int slot) {
  Aname.SetText(NameAt(slot));
  Phone.SetText(NumberAt(slot));
}

void Form1::SetEntryMode(bool entry_mode) {
  Add.SetEnabled(entry_mode);
  Phone.SetLocked(!entry_mode);
}

}  // namespace telephone_book
