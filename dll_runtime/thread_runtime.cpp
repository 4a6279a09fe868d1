// What each DLL of the project links in place of the toolchain's thread library and of libgcc's emulated
// thread-local storage, so that an unload gives back everything its load and use took.
//
// The C++ runtime that a DLL carries statically needs pthread_once and a plain mutex (the x86 build
// registers its exception frames with them at every load; the runtime's emergency pool locks one) and
// reaches thread-local variables (its exception state at every throw, any thread_local) through
// __emutls_get_address. The toolchain's own versions, linked into a DLL, take a thread-local-storage slot,
// an event and a copy of the thread's handle at their first use and never give the slot back: every
// reload kept one more, until a host that frees unused libraries ran out of slots and died. These hold
// no kernel object at all, and the one slot that thread-local variables live in only while the library
// is loaded: a thread's variables go when the thread ends; the slot, every thread's variables and the
// runtime's emergency pool when the library is unloaded.
//
// A use of the thread library beyond these (threads, keys, other kinds of mutex) pulls the toolchain's
// back in, and the link then fails on the names defined twice.
#include <windows.h>
#include <malloc.h>
#include <pthread.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// The static runtime's: gives back the emergency pool for exceptions, which its start-up took from the
// heap. Declared by no header.
namespace __gnu_cxx {
void __freeres();
}

namespace {

// --- Once and the plain mutex ---

enum : pthread_once_t { kNotRun = PTHREAD_ONCE_INIT, kDone, kRunning };

// An SRW lock is one pointer wide, as the mutex is, and needs neither a kernel object nor a destroy.
static_assert(sizeof(SRWLOCK) == sizeof(pthread_mutex_t));
SRWLOCK* Lock(pthread_mutex_t* mutex) { return reinterpret_cast<SRWLOCK*>(mutex); }

}  // namespace

extern "C" int pthread_once(pthread_once_t* once, void (*function)()) {
  if (InterlockedCompareExchange(once, kRunning, kNotRun) == kNotRun) {
    function();
    InterlockedExchange(once, kDone);
    return 0;
  }
  while (InterlockedCompareExchange(once, kDone, kDone) != kDone) SwitchToThread();
  return 0;
}

// Only the default kind, which is all the runtime asks for.
extern "C" int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* attributes) {
  if (attributes) return EINVAL;
  *mutex = 0;  // SRWLOCK_INIT
  return 0;
}

extern "C" int pthread_mutex_destroy(pthread_mutex_t*) { return 0; }

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
  // A mutex set up by its static initializer instead of pthread_mutex_init: the first locker makes it an
  // open lock. No lock's state ever reads as the initializer.
  InterlockedCompareExchangePointer(reinterpret_cast<void**>(mutex), nullptr,
                                    reinterpret_cast<void*>(PTHREAD_MUTEX_INITIALIZER));
  AcquireSRWLockExclusive(Lock(mutex));
  return 0;
}

extern "C" int pthread_mutex_unlock(pthread_mutex_t* mutex) {
  ReleaseSRWLockExclusive(Lock(mutex));
  return 0;
}

namespace {

// --- Emulated thread-local storage ---

// libgcc's description of one thread-local variable, which the compiler emits: its size, alignment, its
// number among the library's variables (0 until its first use) and its initial bytes (null: zeros).
struct EmulatedVariable {
  uintptr_t size;
  uintptr_t align;
  uintptr_t number;
  const void* initial;
};

// One thread's copies of the variables it has used, by number; linked with every other thread's, so
// that an unload finds them all.
struct ThreadVariables {
  ThreadVariables* next;
  ThreadVariables* previous;
  uintptr_t capacity;
  void* copies[1];
};

SRWLOCK g_lock = SRWLOCK_INIT;
// The slot that holds each thread's ThreadVariables, taken at the first variable's first use.
DWORD g_slot = TLS_OUT_OF_INDEXES;
uintptr_t g_numbered = 0;
ThreadVariables* g_threads = nullptr;

void Link(ThreadVariables* variables) {
  variables->previous = nullptr;
  variables->next = g_threads;
  if (g_threads) g_threads->previous = variables;
  g_threads = variables;
}

void Unlink(ThreadVariables* variables) {
  if (variables->previous) {
    variables->previous->next = variables->next;
  } else {
    g_threads = variables->next;
  }
  if (variables->next) variables->next->previous = variables->previous;
}

void Free(ThreadVariables* variables) {
  for (uintptr_t number = 0; number < variables->capacity; ++number) _aligned_free(variables->copies[number]);
  free(variables);
}

// The variable's number, given at its first use by any thread.
uintptr_t NumberOf(EmulatedVariable& variable) {
  uintptr_t number = __atomic_load_n(&variable.number, __ATOMIC_ACQUIRE);
  if (number) return number;
  AcquireSRWLockExclusive(&g_lock);
  number = variable.number;
  if (!number) {
    if (g_slot == TLS_OUT_OF_INDEXES) g_slot = TlsAlloc();
    if (g_slot != TLS_OUT_OF_INDEXES) {
      number = ++g_numbered;
      __atomic_store_n(&variable.number, number, __ATOMIC_RELEASE);
    }
  }
  ReleaseSRWLockExclusive(&g_lock);
  // As libgcc's own: a program that cannot have its thread's variable cannot go on.
  if (!number) abort();
  return number;
}

// This thread's table, made or grown to hold variable `number`.
ThreadVariables* ThreadTable(uintptr_t number) {
  auto* held = static_cast<ThreadVariables*>(TlsGetValue(g_slot));
  if (held && number <= held->capacity) return held;
  const uintptr_t capacity = number + 8;
  auto* grown = static_cast<ThreadVariables*>(calloc(1, sizeof(ThreadVariables) + (capacity - 1) * sizeof(void*)));
  if (!grown) abort();
  grown->capacity = capacity;
  AcquireSRWLockExclusive(&g_lock);
  if (held) {
    memcpy(grown->copies, held->copies, held->capacity * sizeof(void*));
    Unlink(held);
  }
  Link(grown);
  ReleaseSRWLockExclusive(&g_lock);
  free(held);
  TlsSetValue(g_slot, grown);
  return grown;
}

void* NewCopy(const EmulatedVariable& variable) {
  void* copy = _aligned_malloc(variable.size, variable.align < sizeof(void*) ? sizeof(void*) : variable.align);
  if (!copy) abort();
  if (variable.initial) {
    memcpy(copy, variable.initial, variable.size);
  } else {
    memset(copy, 0, variable.size);
  }
  return copy;
}

void ReleaseThisThread() {
  if (g_slot == TLS_OUT_OF_INDEXES) return;
  auto* variables = static_cast<ThreadVariables*>(TlsGetValue(g_slot));
  if (!variables) return;
  AcquireSRWLockExclusive(&g_lock);
  Unlink(variables);
  ReleaseSRWLockExclusive(&g_lock);
  TlsSetValue(g_slot, nullptr);
  Free(variables);
}

// At an unload no other thread runs the library's code any more.
void ReleaseEverything() {
  while (g_threads) {
    ThreadVariables* variables = g_threads;
    g_threads = variables->next;
    Free(variables);
  }
  if (g_slot != TLS_OUT_OF_INDEXES) TlsFree(g_slot);
  g_slot = TLS_OUT_OF_INDEXES;
  __gnu_cxx::__freeres();
}

// The loader's notice for this library, through its TLS directory: a thread that ends, and the unload. At
// process exit (a reserved pointer) the memory goes with the process, and other threads may have been
// stopped holding the lock.
void NTAPI OnLibraryNotice(void* /*library*/, DWORD reason, void* reserved) {
  if (reason == DLL_THREAD_DETACH) {
    ReleaseThisThread();
  } else if (reason == DLL_PROCESS_DETACH && !reserved) {
    ReleaseEverything();
  }
}

// After the runtime's own callbacks, which run the destructors of thread-local variables.
__attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK kLibraryNotice = OnLibraryNotice;

}  // namespace

extern "C" void* __emutls_get_address(EmulatedVariable* variable) {
  const uintptr_t number = NumberOf(*variable);
  void*& copy = ThreadTable(number)->copies[number - 1];
  if (!copy) copy = NewCopy(*variable);
  return copy;
}
