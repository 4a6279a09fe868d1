#include "process_heap.h"

#include <windows.h>

#include <vector>

namespace test_support {
namespace {

size_t BusyBytes(HANDLE heap) {
  size_t busy = 0;
  if (!HeapLock(heap)) return 0;
  PROCESS_HEAP_ENTRY entry{};
  while (HeapWalk(heap, &entry)) {
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
  }
  HeapUnlock(heap);
  return busy;
}

}  // namespace

size_t HeapBytesInUse() {
  // Room for heaps made between the count and the list.
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  size_t busy = 0;
  for (DWORD index = 0; index < count && index < heaps.size(); ++index) busy += BusyBytes(heaps[index]);
  return busy;
}

}  // namespace test_support
