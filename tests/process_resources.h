// What a process holds that a library must give back when it is unloaded: heap in use, thread-local-
// storage slots and kernel handles, for tests that load and unload a library many times and look for
// growth.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

namespace test_support {

struct ProcessResources {
  size_t heap_bytes = 0;
  // The slots TlsAlloc can still give: all taken, counted and given back.
  int free_slots = 0;
  // The process's handles as the system lists them (GetProcessHandleCount answers 0 under Wine); -1
  // when the system gives no list.
  long handles = -1;
};

ProcessResources CountProcessResources();

// Whether `cycles` loads and unloads between `before` and `after` left every slot and handle as it was
// (a few taken once by the platform aside, far fewer than one a cycle) and grew the heap by less than
// `heap_bytes_per_cycle` a cycle; otherwise says what grew, by how much a cycle.
testing::AssertionResult GaveBackWhatItTook(const ProcessResources& before, const ProcessResources& after,
                                            int cycles, double heap_bytes_per_cycle);

}  // namespace test_support
