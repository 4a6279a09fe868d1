#include "process_resources.h"

#include <windows.h>
#include <winternl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "process_heap.h"
#include "wait.h"

namespace test_support {
namespace {

int FreeSlots() {
  std::vector<DWORD> taken;
  for (DWORD slot = TlsAlloc(); slot != TLS_OUT_OF_INDEXES; slot = TlsAlloc()) taken.push_back(slot);
  for (const DWORD slot : taken) TlsFree(slot);
  return static_cast<int>(taken.size());
}

long Handles() {
  constexpr NTSTATUS kTooSmall = static_cast<NTSTATUS>(0xC0000004);
  std::vector<BYTE> list(1 << 16);
  NTSTATUS status = kTooSmall;
  while (status == kTooSmall && list.size() < (1u << 28)) {
    list.resize(list.size() * 2);
    status = NtQuerySystemInformation(SystemHandleInformation, list.data(), static_cast<ULONG>(list.size()), nullptr);
  }
  if (status != 0) return -1;
  const auto* handles = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(list.data());
  long own = 0;
  for (ULONG index = 0; index < handles->Count; ++index) {
    if (handles->Handle[index].OwnerPid == GetCurrentProcessId()) ++own;
  }
  return own;
}

// A few slots or handles may be taken once, by a cache of the platform's; one a cycle is a leak.
bool Flat(long grown, int cycles) { return grown * 10 < cycles; }

std::string PerCycle(double grown, int cycles) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f a cycle", grown / cycles);
  return text;
}

}  // namespace

ProcessResources CountProcessResources() { return {HeapBytesInUse(), FreeSlots(), Handles()}; }

testing::AssertionResult GaveBackWhatItTook(const ProcessResources& before, const ProcessResources& after,
                                            int cycles, double heap_bytes_per_cycle) {
  if (before.handles < 0 || after.handles < 0) {
    return testing::AssertionFailure() << "the system listed no handles of this process";
  }
  const long slots_taken = before.free_slots - after.free_slots;
  const long handles_grown = after.handles - before.handles;
  const double heap_grown = static_cast<double>(after.heap_bytes) - static_cast<double>(before.heap_bytes);
  const std::string measured = "over " + std::to_string(cycles) + " cycles: " + std::to_string(slots_taken) +
                               " thread-local-storage slots taken (" + PerCycle(slots_taken, cycles) + "), " +
                               std::to_string(handles_grown) + " handles more (" + PerCycle(handles_grown, cycles) +
                               "), heap in use grown by " + std::to_string(std::lround(heap_grown)) + " bytes (" +
                               PerCycle(heap_grown, cycles) + ")";
  Log(measured);
  if (Flat(slots_taken, cycles) && Flat(handles_grown, cycles) && heap_grown / cycles < heap_bytes_per_cycle) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << measured;
}

}  // namespace test_support
