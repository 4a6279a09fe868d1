// How much of the process's heaps is in use: the sum of the busy blocks of every heap, read by walking
// them, for tests that look for growth over many repetitions.
#pragma once

#include <cstddef>

namespace test_support {

// Bytes in busy blocks over all heaps of the process (the C runtime's own heap among them).
size_t HeapBytesInUse();

}  // namespace test_support
