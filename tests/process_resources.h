// What a process holds besides its heap, counted for tests that look for growth over many repetitions:
// its open handles and its free thread-local-storage slots.
#pragma once

#include <cstddef>

namespace test_support {

// The handles open in this process, each handle value asked about in turn: GetProcessHandleCount
// answers 0 under Wine.
size_t OpenHandleCount();

// The thread-local-storage slots still free: all taken, counted and given back.
size_t FreeThreadLocalSlots();

}  // namespace test_support
