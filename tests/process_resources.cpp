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

struct ProcessResources {
  size_t heap_bytes = 0;
  // The slots TlsAlloc can still give: all taken, counted and given back.
  int free_slots = 0;
  // The process's handles as the system lists them (GetProcessHandleCount answers 0 under Wine); -1
  // when the system gives no list.
  long handles = -1;
};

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

ProcessResources CountProcessResources() { return {HeapBytesInUse(), FreeSlots(), Handles()}; }

// A few slots or handles may be taken once, by a cache of the platform's; one a repetition is a leak.
bool Flat(long grown, int repetitions) { return grown * 10 < repetitions; }

std::string Each(double grown, int repetitions) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f each", grown / repetitions);
  return text;
}

}  // namespace

testing::AssertionResult GiveBackWhatTheyTake(const std::function<void()>& repetition,
                                              const Repetitions& repetitions) {
  for (int warm_up = 0; warm_up < repetitions.warm_ups; ++warm_up) repetition();
  const ProcessResources before = CountProcessResources();
  const int counted = repetitions.counted;
  for (int done = 0; done < counted && !testing::Test::HasFailure(); ++done) repetition();
  const ProcessResources after = CountProcessResources();
  if (before.handles < 0 || after.handles < 0) {
    return testing::AssertionFailure() << "the system listed no handles of this process";
  }
  const long slots_taken = before.free_slots - after.free_slots;
  const long handles_grown = after.handles - before.handles;
  const double heap_grown = static_cast<double>(after.heap_bytes) - static_cast<double>(before.heap_bytes);
  const std::string measured = "over " + std::to_string(counted) + " repetitions: " + std::to_string(slots_taken) +
                               " thread-local-storage slots taken (" + Each(slots_taken, counted) + "), " +
                               std::to_string(handles_grown) + " handles more (" + Each(handles_grown, counted) +
                               "), heap in use grown by " + std::to_string(std::lround(heap_grown)) + " bytes (" +
                               Each(heap_grown, counted) + ")";
  Log(measured);
  if (Flat(slots_taken, counted) && Flat(handles_grown, counted) &&
      heap_grown / counted < repetitions.heap_bytes_each) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << measured;
}

}  // namespace test_support
