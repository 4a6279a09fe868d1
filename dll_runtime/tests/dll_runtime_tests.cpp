// dll_runtime in a DLL of its own, loaded as a host loads a library: its thread-local variables, one copy
// a thread from the declared initial bytes; exceptions thrown and caught inside it; and every load and
// unload leaving the process's slots, handles and heap as they were.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "environment.h"
#include "loaded_library.h"
#include "process_resources.h"
#include "utf8.h"

namespace {

using NextOnThisThread = int WINAPI();
using CopiesAsDeclared = BOOL WINAPI();
using ThrownAndCaught = int WINAPI(int);

std::wstring ProbePath() { return test_support::Environment(L"THREAD_LOCAL_PROBE"); }

struct Probe {
  LoadedLibrary library{ProbePath().c_str()};
  NextOnThisThread* next = library.Export<NextOnThisThread>("NextOnThisThread");
  CopiesAsDeclared* copies_as_declared = library.Export<CopiesAsDeclared>("CopiesAsDeclared");
  ThrownAndCaught* thrown_and_caught = library.Export<ThrownAndCaught>("ThrownAndCaught");

  bool loaded() const { return next && copies_as_declared && thrown_and_caught; }
};

// Runs `work` on a thread of its own, which ends before this returns.
template <typename Work>
void OnAnotherThread(Work work) {
  std::thread(work).join();
}

TEST(ThreadLocalVariables, EachThreadHasItsOwnCopyMadeFromTheDeclaration) {
  Probe probe;
  ASSERT_TRUE(probe.loaded()) << test_support::Utf8(ProbePath());
  EXPECT_EQ(probe.next(), 42);
  EXPECT_EQ(probe.next(), 43);
  EXPECT_TRUE(probe.copies_as_declared());
  std::vector<int> others;
  for (int thread = 0; thread < 3; ++thread) {
    OnAnotherThread([&] {
      others.push_back(probe.next());
      others.push_back(probe.next());
      others.push_back(probe.copies_as_declared());
    });
  }
  EXPECT_EQ(others, (std::vector<int>{42, 43, 1, 42, 43, 1, 42, 43, 1})) << "each thread starts afresh";
  EXPECT_EQ(probe.next(), 44) << "this thread's copy is its own";
}

TEST(ThreadLocalVariables, AnExceptionThrownInsideTheLibraryIsCaughtThereOnEveryThread) {
  Probe probe;
  ASSERT_TRUE(probe.loaded());
  EXPECT_EQ(probe.thrown_and_caught(7), 7);
  int other = 0;
  OnAnotherThread([&] { other = probe.thrown_and_caught(8); });
  EXPECT_EQ(other, 8);
}

// A load, use on this thread and on threads that end, and an unload, as a host that frees unused
// libraries repeats it all day.
void LoadUseAndUnload() {
  Probe probe;
  ASSERT_TRUE(probe.loaded());
  probe.next();
  probe.thrown_and_caught(1);
  OnAnotherThread([&] {
    probe.next();
    probe.thrown_and_caught(2);
  });
}

TEST(Unloading, GivesBackEverySlotHandleAndTheHeapThatALoadAndItsUseTook) {
  EXPECT_TRUE(test_support::GiveBackWhatTheyTake(LoadUseAndUnload, {10, 200, 256}));
}

// While the library stays, a thread's variables go when the thread ends.
TEST(Unloading, AThreadThatEndsGivesBackItsVariablesWhileTheLibraryStays) {
  Probe probe;
  ASSERT_TRUE(probe.loaded());
  const auto thread_that_ends = [&] {
    OnAnotherThread([&] {
      probe.next();
      probe.thrown_and_caught(3);
    });
  };
  EXPECT_TRUE(test_support::GiveBackWhatTheyTake(thread_that_ends, {1, 200, 64}));
}

}  // namespace
