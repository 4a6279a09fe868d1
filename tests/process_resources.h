// What a process holds that a library must give back when it is unloaded: heap in use, thread-local-
// storage slots and kernel handles, for tests that load and unload a library many times and look for
// growth.
#pragma once

#include <gtest/gtest.h>

#include <functional>

namespace test_support {

// How often a test repeats what it measures.
struct Repetitions {
  // Before the count: the first loads fill caches of the platform's that stay for the process.
  int warm_ups;
  int counted;
  // The heap that each counted repetition may keep.
  double heap_bytes_each;
};

// Runs `repetition` as often as `repetitions` says, the counted ones between two counts, and stops at the
// test's first failure. Succeeds when the counted ones left every slot and handle as it was (a few taken
// once by the platform aside, far fewer than one a repetition) and the heap within its bound; otherwise
// says what grew, by how much a repetition. The counts go into the test's output either way.
testing::AssertionResult GiveBackWhatTheyTake(const std::function<void()>& repetition,
                                              const Repetitions& repetitions);

}  // namespace test_support
