#include "entry_enumerator.h"

#include <oaidl.h>

#include <algorithm>
#include <new>
#include <utility>

#include "directory_entry.h"
#include "library_object.h"

namespace roster {
namespace {

class EntryEnumerator final : public LibraryObject<IEnumVARIANT> {
 public:
  EntryEnumerator(std::shared_ptr<const DirectoryLists> entries, ULONG position)
      : entries_(std::move(entries)), position_(position) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (id != IID_IUnknown && id != IID_IEnumVARIANT) return E_NOINTERFACE;
    *object = static_cast<IEnumVARIANT*>(this);
    AddRef();
    return S_OK;
  }

  // IEnumVARIANT
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* entries, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    const ULONG skipped = std::min(count, Left());
    position_ += skipped;
    return skipped == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override {
    if (!copy) return E_POINTER;
    *copy = new (std::nothrow) EntryEnumerator(entries_, position_);
    return *copy ? S_OK : E_OUTOFMEMORY;
  }

 private:
  ULONG Left() const { return static_cast<ULONG>(entries_->Entry_Count) - position_; }

  const std::shared_ptr<const DirectoryLists> entries_;
  ULONG position_;
};

// Up to `count` entries from the current one on, each a VT_DISPATCH of its own; S_FALSE when fewer were
// left. A failure hands out none and leaves the position where it was.
HRESULT EntryEnumerator::Next(ULONG count, VARIANT* entries, ULONG* fetched) {
  if (fetched) *fetched = 0;
  if (!entries) return E_POINTER;
  // Only a caller that asks for one entry may leave out the count of those it got.
  if (!fetched && count != 1) return E_INVALIDARG;
  const ULONG taking = std::min(count, Left());
  for (ULONG index = 0; index < taking; ++index) {
    const int slot = static_cast<int>(position_ + index);
    IDirectoryEntry* entry = nullptr;
    const HRESULT made =
        CreateDirectoryEntry(entries_->Entry_Name[slot].view(), entries_->Entry_Num[slot].view(), &entry);
    if (FAILED(made)) {
      for (ULONG made_before = 0; made_before < index; ++made_before) VariantClear(&entries[made_before]);
      return made;
    }
    VariantInit(&entries[index]);
    V_VT(&entries[index]) = VT_DISPATCH;
    V_DISPATCH(&entries[index]) = entry;
  }
  position_ += taking;
  if (fetched) *fetched = taking;
  return taking == count ? S_OK : S_FALSE;
}

}  // namespace

HRESULT CreateEntryEnumerator(std::shared_ptr<const DirectoryLists> entries, IUnknown** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = new (std::nothrow) EntryEnumerator(std::move(entries), 0);
  return *enumerator ? S_OK : E_OUTOFMEMORY;
}

}  // namespace roster
