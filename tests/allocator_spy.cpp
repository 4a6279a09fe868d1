/*
 * Sits in the COM task allocator as an IMallocSpy, notes the blocks one thread allocates and
 * whether they are freed, and can make requests fail. The allocator's callbacks and the test's
 * questions share one set of records under a mutex. AllocatorSpy holds the spy's first reference:
 * its constructor registers the spy, and its destructor disarms it, revokes it and gives that
 * reference up, after which the allocator's own references decide how long the spy lives.
 */
#include "allocator_spy.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace test_support {

// The allocator asks the spy before and after each request. It may keep the spy after it is revoked,
// until the blocks allocated under it are freed, so the spy counts its own references.
class RecordingSpy final : public IMallocSpy {
 public:
  void Refuse(size_t smallest, int spared) {
    const std::lock_guard lock(lock_);
    refusing_ = true;
    smallest_ = smallest;
    spared_ = spared;
  }
  // Ends recording and refusing but keeps both lists: blocks recorded earlier still move to freed_
  // when they are freed later.
  void Disarm() {
    const std::lock_guard lock(lock_);
    refusing_ = false;
    watching_ = false;
  }
  int refused() const {
    const std::lock_guard lock(lock_);
    return refused_;
  }
  bool FreedBlockHolding(const void* address) const {
    const std::lock_guard lock(lock_);
    const auto* place = static_cast<const BYTE*>(address);
    for (const Block& block : freed_) {
      // The end is exclusive: a block of 16 bytes at 0x1000 holds 0x100F but not 0x1010.
      if (place >= block.start && place < block.start + block.size) return true;
    }
    return false;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (id != IID_IUnknown && id != IID_IMallocSpy) return E_NOINTERFACE;
    *object = static_cast<IMallocSpy*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count left is copied first, because no member may be read after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T requested) override {
    const std::lock_guard lock(lock_);
    if (!Watched()) return requested;
    // PostAlloc is told the address but not the size, so the size waits here. One slot is enough,
    // since requests from other threads have already returned above.
    requested_ = requested;
    if (!refusing_ || requested < smallest_) return requested;
    // With smallest_ 1000 and spared_ 1, a request for 999 bytes passes untouched, the first for
    // 1000 passes and brings spared_ to 0, and the next for 1000 is refused.
    if (spared_ > 0) {
      --spared_;
      return requested;
    }
    ++refused_;
    // A size of zero makes the allocator fail a nonzero request without calling PostAlloc, so a
    // refused request leaves no block in the records.
    return 0;
  }
  void* STDMETHODCALLTYPE PostAlloc(void* actual) override {
    const std::lock_guard lock(lock_);
    if (Watched() && actual) allocated_.push_back({static_cast<BYTE*>(actual), requested_});
    return actual;
  }
  // Does not ask which thread is freeing, so a block of the watched thread counts as freed
  // wherever that happens. A block that was never recorded matches nothing and is passed on
  // unchanged.
  void* STDMETHODCALLTYPE PreFree(void* requested, BOOL) override {
    const std::lock_guard lock(lock_);
    for (auto block = allocated_.begin(); block != allocated_.end(); ++block) {
      if (block->start != requested) continue;
      freed_.push_back(*block);
      allocated_.erase(block);
      break;
    }
    return requested;
  }
  void STDMETHODCALLTYPE PostFree(BOOL) override {}
  SIZE_T STDMETHODCALLTYPE PreRealloc(void* requested, SIZE_T size, void** new_request, BOOL) override {
    *new_request = requested;
    return size;
  }
  void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL) override { return actual; }
  void* STDMETHODCALLTYPE PreGetSize(void* requested, BOOL) override { return requested; }
  SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T actual, BOOL) override { return actual; }
  void* STDMETHODCALLTYPE PreDidAlloc(void* requested, BOOL) override { return requested; }
  int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
  void STDMETHODCALLTYPE PreHeapMinimize() override {}
  void STDMETHODCALLTYPE PostHeapMinimize() override {}

 private:
  struct Block {
    BYTE* start;
    SIZE_T size;
  };
  // Reads watching_, so the caller must hold lock_.
  bool Watched() const { return watching_ && GetCurrentThreadId() == thread_; }

  const DWORD thread_ = GetCurrentThreadId();
  mutable std::mutex lock_;
  bool watching_ = true;
  bool refusing_ = false;
  size_t smallest_ = 0;
  int spared_ = 0;
  int refused_ = 0;
  SIZE_T requested_ = 0;
  std::vector<Block> allocated_;
  std::vector<Block> freed_;
  // Starts at 1 for the creator, whose Release in the AllocatorSpy destructor matches it.
  std::atomic<ULONG> references_ = 1;
};

namespace {

// Freed strings are kept for reuse unless the cache is off, and a reused one never reaches the allocator.
void TurnOffStringCache() {
  using SetOaNoCacheRoutine = void WINAPI();
  HMODULE automation = GetModuleHandleW(L"oleaut32.dll");
  auto* turn_off = automation ? reinterpret_cast<SetOaNoCacheRoutine*>(
                                    reinterpret_cast<void*>(GetProcAddress(automation, "SetOaNoCache")))
                              : nullptr;
  if (turn_off) turn_off();
}

}  // namespace

AllocatorSpy::AllocatorSpy() : spy_(new RecordingSpy) {
  TurnOffStringCache();
  registered_ = SUCCEEDED(CoRegisterMallocSpy(spy_));
}

AllocatorSpy::~AllocatorSpy() {
  // Comes before the revocation because the allocator may go on calling the spy while blocks made
  // under it are alive; from here on those calls neither record nor refuse new requests.
  spy_->Disarm();
  if (registered_) CoRevokeMallocSpy();
  spy_->Release();
}

void AllocatorSpy::Refuse(size_t smallest, int spared) { spy_->Refuse(smallest, spared); }

int AllocatorSpy::refused() const { return spy_->refused(); }

bool AllocatorSpy::FreedBlockHolding(const void* address) const { return spy_->FreedBlockHolding(address); }

}  // namespace test_support
