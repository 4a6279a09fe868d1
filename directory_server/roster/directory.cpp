// The Directory class, for clients of every kind: Choose shows the library's dialog and returns the
// accepted entry as an object; Count, Item, _NewEnum and Find read the directory file afresh at each
// call; Add appends an entry to it. IDirectory is dual; its IDispatch is served from the type library.
#include <windows.h>
#include <oleauto.h>

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "bstr.h"
#include "com_ptr.h"
#include "creatable_object.h"
#include "dialog_choice.h"
#include "directory_addition.h"
#include "directory_entry.h"
#include "directory_file.h"
#include "directory_idl.h"
#include "directory_messages.h"
#include "entry_enumerator.h"
#include "error_object.h"
#include "roster_private.h"
#include "roster_resource.h"
#include "string_table.h"

namespace roster {
namespace {

// The messages name the file in full, as the dialog's do, whatever the setting holds.
std::wstring NoSuchEntry(LONG index, int count, const std::wstring& path) {
  UINT text = IDS_NO_ENTRY_PAST_THE_LAST;
  if (count == 0) text = IDS_NO_ENTRY_IN_EMPTY_FILE;
  if (count == 1) text = IDS_NO_ENTRY_PAST_THE_ONE;
  const std::wstring file = DirectoryFullPath(path);
  return LoadText(text,
                  {std::to_wstring(index), file, std::to_wstring(count), std::to_wstring(count - 1)});
}

std::wstring MoreThanTheDirectoryHolds(const std::wstring& path) {
  const std::wstring file = DirectoryFullPath(path);
  return LoadText(IDS_FILE_HOLDS_MORE, {file, std::to_wstring(DirectoryLists::kSlots)});
}

// The directory file as one call reads it: its path, read from the setting once, and its entries.
struct DirectoryNow {
  std::wstring path;
  std::shared_ptr<DirectoryLists> lists;
};

// Reads the setting and the whole file; a failure is the caller's, with its error object set.
HRESULT ReadDirectory(DirectoryNow& now) {
  const HRESULT found = Directory_Path(now.path);
  if (FAILED(found)) return Fail(kDirectoryLibrary, found, DescribeSettingFailure(found));
  now.lists = std::make_shared<DirectoryLists>();
  const HRESULT loaded = Load_Directory(*now.lists, now.path);
  if (FAILED(loaded)) return Fail(kDirectoryLibrary, loaded, DescribeDirectoryFailure(loaded, now.path));
  // Some entries could not be read: no answer drawn from the rest would be true of the file.
  if (now.lists->file_holds_more) {
    return Fail(kDirectoryLibrary, E_DIRECTORY_OVER_CAPACITY, MoreThanTheDirectoryHolds(now.path));
  }
  return S_OK;
}

class Directory final : public CreatableObject<IDirectory, DualInterface::kDirectory, kDirectoryLibrary> {
 public:
  // IDirectory
  HRESULT STDMETHODCALLTYPE Choose(IDirectoryEntry** entry) override {
    return Guarded(IDS_NO_MEMORY_TO_SHOW, [&] { return ShowAndHandOut(entry); });
  }
  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override {
    return Guarded(IDS_NO_MEMORY_TO_READ, [&] { return CountEntries(count); });
  }
  HRESULT STDMETHODCALLTYPE get_Item(LONG index, IDirectoryEntry** entry) override {
    return Guarded(IDS_NO_MEMORY_TO_READ, [&] { return EntryAt(index, entry); });
  }
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** entries) override {
    return Guarded(IDS_NO_MEMORY_TO_READ, [&] { return Enumerate(entries); });
  }
  HRESULT STDMETHODCALLTYPE Find(BSTR name, IDirectoryEntry** entry) override {
    return Guarded(IDS_NO_MEMORY_TO_READ, [&] { return FirstNamed(name, entry); });
  }
  HRESULT STDMETHODCALLTYPE Add(BSTR name, BSTR number) override {
    return Guarded(IDS_NO_MEMORY_TO_READ, [&] { return Append(name, number); });
  }

 private:
  // `call`, with a failure of memory anywhere in it reported as such.
  template <typename Call>
  static HRESULT Guarded(UINT no_memory, Call call) {
    try {
      return call();
    } catch (const std::bad_alloc&) {
      return Fail(kDirectoryLibrary, E_OUTOFMEMORY, no_memory);
    }
  }

  HRESULT InvokeThrough(ITypeInfo& info, DISPID member, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                        EXCEPINFO* exception, UINT* argument_error) override;
  HRESULT ShowAndHandOut(IDirectoryEntry** entry);
  HRESULT CountEntries(LONG* count);
  HRESULT EntryAt(LONG index, IDirectoryEntry** entry);
  HRESULT Enumerate(IUnknown** entries);
  HRESULT FirstNamed(BSTR name, IDirectoryEntry** entry);
  HRESULT Append(BSTR name, BSTR number);
};

// JScript calls a member that it passes arguments to, Item(0) say, as a method alone, and its Enumerator
// asks for _NewEnum so too; VBScript passes both flags. A property answers such a call as it answers a
// read, so that the caller gets the property's own answer and failure.
HRESULT Directory::InvokeThrough(ITypeInfo& info, DISPID member, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                 EXCEPINFO* exception, UINT* argument_error) {
  if (flags & DISPATCH_METHOD) flags |= DISPATCH_PROPERTYGET;
  return TypeInfoDispatch::InvokeThrough(info, member, flags, arguments, result, exception, argument_error);
}

// An entry object for the caller, or the failure with the error object set.
HRESULT HandOut(std::wstring_view name, std::wstring_view number, IDirectoryEntry** entry) {
  const HRESULT made = CreateDirectoryEntry(name, number, entry);
  return FAILED(made) ? Fail(kDirectoryLibrary, made, IDS_NO_MEMORY_TO_HAND_OUT) : made;
}

// An entry object for slot `slot` of what `now` read.
HRESULT HandOutSlot(const DirectoryNow& now, int slot, IDirectoryEntry** entry) {
  return HandOut(now.lists->Entry_Name[slot].view(), now.lists->Entry_Num[slot].view(), entry);
}

HRESULT Directory::ShowAndHandOut(IDirectoryEntry** entry) {
  if (!entry) return Fail(kDirectoryLibrary, E_POINTER, IDS_DIRECTORY_NULL_POINTER);
  *entry = nullptr;
  // A caller may let go of this object from a handler that runs while the dialog is up; until the call
  // ends the object stays, and with it the library and its dialog.
  AddRef();
  const ComPtr<IDirectory> self = ComPtr<IDirectory>::Adopt(this);

  Choice choice;
  const HRESULT shown = ShowForChoice(kDirectoryLibrary, L"Choose", choice);
  if (FAILED(shown)) return shown;
  if (!choice.accepted) return S_OK;
  return HandOut(choice.name.view(), choice.number.view(), entry);
}

HRESULT Directory::CountEntries(LONG* count) {
  if (!count) return Fail(kDirectoryLibrary, E_POINTER, IDS_DIRECTORY_NULL_POINTER);
  *count = 0;
  DirectoryNow now;
  const HRESULT read = ReadDirectory(now);
  if (SUCCEEDED(read)) *count = now.lists->Entry_Count;
  return read;
}

HRESULT Directory::EntryAt(LONG index, IDirectoryEntry** entry) {
  if (!entry) return Fail(kDirectoryLibrary, E_POINTER, IDS_DIRECTORY_NULL_POINTER);
  *entry = nullptr;
  DirectoryNow now;
  const HRESULT read = ReadDirectory(now);
  if (FAILED(read)) return read;
  if (index < 0 || index >= now.lists->Entry_Count) {
    return Fail(kDirectoryLibrary, DISP_E_BADINDEX, NoSuchEntry(index, now.lists->Entry_Count, now.path));
  }
  return HandOutSlot(now, static_cast<int>(index), entry);
}

HRESULT Directory::Enumerate(IUnknown** entries) {
  if (!entries) return Fail(kDirectoryLibrary, E_POINTER, IDS_DIRECTORY_NULL_POINTER);
  *entries = nullptr;
  DirectoryNow now;
  const HRESULT read = ReadDirectory(now);
  if (FAILED(read)) return read;
  const HRESULT made = CreateEntryEnumerator(std::move(now.lists), entries);
  return FAILED(made) ? Fail(kDirectoryLibrary, made, IDS_NO_MEMORY_TO_READ) : made;
}

HRESULT Directory::FirstNamed(BSTR name, IDirectoryEntry** entry) {
  if (!entry) return Fail(kDirectoryLibrary, E_POINTER, IDS_DIRECTORY_NULL_POINTER);
  *entry = nullptr;
  DirectoryNow now;
  const HRESULT read = ReadDirectory(now);
  if (FAILED(read)) return read;
  const std::wstring_view wanted = ViewOf(name);
  for (int slot = 0; slot < now.lists->Entry_Count; ++slot) {
    if (now.lists->Entry_Name[slot].view() == wanted) return HandOutSlot(now, slot, entry);
  }
  return S_OK;
}

HRESULT Directory::Append(BSTR name, BSTR number) {
  std::wstring why;
  const HRESULT added = AddToDirectory(name, number, why);
  return FAILED(added) ? Fail(kDirectoryLibrary, added, why) : added;
}

}  // namespace

HRESULT CreateDirectoryObject(REFIID id, void** object) { return CreateObject<Directory>(id, object); }

}  // namespace roster
