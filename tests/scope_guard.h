// Runs a piece of work when the scope ends, however it ends: a test that swaps a global puts it back
// even when a failed assertion returns early.
//
//   const auto previous = SetSomething(replacement);
//   const test_support::ScopeExit put_back([&] { SetSomething(previous); });
#pragma once

#include <utility>

namespace test_support {

template <typename Work>
class ScopeExit {
 public:
  explicit ScopeExit(Work work) : work_(std::move(work)) {}
  ~ScopeExit() { work_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Work work_;
};

}  // namespace test_support
