// accessible_names.exe OUTPUT WINDOW...: what a screen reader hears for each window, given by its handle
// in hexadecimal, through the platform's accessibility interface: the name of the window's client object
// (AccessibleObjectFromWindow). Writes one line a window to OUTPUT in UTF-8: the name, or "failed 0x..."
// with the failing call's HRESULT. Ends with 0 once the file is written.
//
// Under Wine 8 only a 32-bit process gets an answer, for a 64-bit process's windows as well; a 64-bit
// one gets E_NOINTERFACE for every window. So the tests run the x86 build of this program.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "bstr.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "utf8.h"

namespace {

std::string NameOf(HWND window) {
  ComPtr<IAccessible> object;
  HRESULT result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                              object.ReceiveVoid());
  Bstr name;
  if (SUCCEEDED(result)) {
    VARIANT self{};
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;
    result = object->get_accName(self, name.Receive());
  }
  if (FAILED(result)) {
    char failure[32];
    std::snprintf(failure, sizeof failure, "failed 0x%08lX", static_cast<unsigned long>(result));
    return failure;
  }
  return test_support::Utf8(name.view());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const ComApartment apartment(COINIT_APARTMENTTHREADED);
  std::string lines;
  for (int index = 2; index < argc; ++index) {
    const auto window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(argv[index], nullptr, 16)));
    lines += NameOf(window) + "\n";
  }
  FILE* output = _wfopen(argv[1], L"wb");
  if (!output) return 1;
  const bool written = std::fwrite(lines.data(), 1, lines.size(), output) == lines.size();
  return std::fclose(output) == 0 && written ? 0 : 1;
}
