/*
 * Makes COM objects that carry one name and one number, copied when the object is made and
 * constant from then on. Each read allocates a fresh BSTR, which the caller frees and which stays
 * valid after the object is gone.
 */
#include "directory_entry.h"

#include <new>

#include "bstr.h"
#include "library_object.h"
#include "type_info_dispatch.h"

namespace roster {
namespace {

class DirectoryEntry final : public LibraryObject<TypeInfoDispatch<IDirectoryEntry, DualInterface::kDirectoryEntry>> {
 public:
  DirectoryEntry(Bstr name, Bstr number) : name_(std::move(name)), number_(std::move(number)) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (id != IID_IUnknown && id != IID_IDispatch && id != IID_IDirectoryEntry) return E_NOINTERFACE;
    *object = static_cast<IDirectoryEntry*>(this);
    AddRef();
    return S_OK;
  }

  // IDirectoryEntry
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override { return HandOut(name_, name); }
  HRESULT STDMETHODCALLTYPE get_Number(BSTR* number) override { return HandOut(number_, number); }

 private:
  // A copy for the caller, or E_OUTOFMEMORY: never an empty string in its place.
  static HRESULT HandOut(const Bstr& text, BSTR* value) {
    if (!value) return E_POINTER;
    *value = SysAllocStringLen(text.view().data(), text.length());
    // SysAllocStringLen returns a real BSTR even for length zero, so null here means only that
    // memory ran out.
    return *value ? S_OK : E_OUTOFMEMORY;
  }

  const Bstr name_;
  const Bstr number_;
};

}  // namespace

HRESULT CreateDirectoryEntry(std::wstring_view name, std::wstring_view number, IDirectoryEntry** entry) {
  if (!entry) return E_POINTER;
  *entry = nullptr;
  try {
    *entry = new DirectoryEntry(Bstr(name), Bstr(number));
  } catch (const std::bad_alloc&) {
    // Copying the strings or allocating the object may throw, and no exception may cross to a COM
    // caller; entry is still null.
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace roster
