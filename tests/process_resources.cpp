#include "process_resources.h"

#include <windows.h>

#include <vector>

namespace test_support {
namespace {

// Handle values are multiples of four, the lowest free one given out first; far more than any test
// process holds.
constexpr ULONG_PTR kHandleValuesAskedAbout = 0x10000;

}  // namespace

size_t OpenHandleCount() {
  size_t open = 0;
  for (ULONG_PTR value = 4; value < kHandleValuesAskedAbout; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++open;
  }
  return open;
}

size_t FreeThreadLocalSlots() {
  std::vector<DWORD> taken;
  for (DWORD slot = TlsAlloc(); slot != TLS_OUT_OF_INDEXES; slot = TlsAlloc()) taken.push_back(slot);
  for (const DWORD slot : taken) TlsFree(slot);
  return taken.size();
}

}  // namespace test_support
