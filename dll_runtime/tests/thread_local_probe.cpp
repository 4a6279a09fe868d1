// A DLL built as the project's DLLs are, on dll_runtime, with thread-local variables and exceptions of
// its own: what the runtime has to serve, and give back at each unload.
#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

thread_local int t_counter = 41;
alignas(64) thread_local char t_aligned_block[64];
thread_local int t_zeroed = 0;

}  // namespace

// The next value of this thread's counter, which starts at 41 on every thread.
extern "C" int WINAPI NextOnThisThread() { return ++t_counter; }

// Whether this thread's copies are where the variables' declarations say: the 64-byte block aligned
// on 64 bytes, and the variable without an initial value zero at first.
extern "C" BOOL WINAPI CopiesAsDeclared() {
  return reinterpret_cast<uintptr_t>(t_aligned_block) % 64 == 0 && t_zeroed++ == 0;
}

// Throws `value` inside the library and catches it there.
extern "C" int WINAPI ThrownAndCaught(int value) {
  try {
    throw std::runtime_error(std::to_string(value));
  } catch (const std::runtime_error& caught) {
    return std::stoi(caught.what());
  }
}
