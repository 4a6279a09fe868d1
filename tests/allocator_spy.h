// AllocatorSpy: a spy in the process's COM task allocator, through which automation strings are made and
// freed, watching one thread for the owner's life: it records the blocks that thread allocates and frees,
// and can make it refuse large requests, for tests of what a freed string or a failed allocation does.
#pragma once

#include <cstddef>

namespace test_support {

class RecordingSpy;

class AllocatorSpy {
 public:
  // Watches the calling thread. The string cache is turned off for the rest of the process, so that
  // every string is asked of the allocator and given back to it.
  AllocatorSpy();
  ~AllocatorSpy();
  AllocatorSpy(const AllocatorSpy&) = delete;
  AllocatorSpy& operator=(const AllocatorSpy&) = delete;

  // Whether the allocator took the spy.
  bool registered() const { return registered_; }

  // From now on refuses the requests of at least `smallest` bytes, after letting `spared` of them through.
  void Refuse(size_t smallest, int spared = 0);
  int refused() const;
  // Whether a block allocated since the spy came, holding `address`, has been freed.
  bool FreedBlockHolding(const void* address) const;

 private:
  RecordingSpy* spy_;
  bool registered_ = false;
};

}  // namespace test_support
