// UniqueFind: the one owner of a directory search (FindFirstFileW), closed exactly once with FindClose;
// INVALID_HANDLE_VALUE means none.
#pragma once

#include <windows.h>

#include <utility>

// Holds a search handle and passes it on by move only, so one object at a time is responsible for
// closing it.
class UniqueFind {
 public:
  UniqueFind() = default;
  explicit UniqueFind(HANDLE search) : search_(search) {}
  ~UniqueFind() { Close(); }
  UniqueFind(const UniqueFind&) = delete;
  UniqueFind& operator=(const UniqueFind&) = delete;
  UniqueFind(UniqueFind&& other) noexcept : search_(std::exchange(other.search_, INVALID_HANDLE_VALUE)) {}
  UniqueFind& operator=(UniqueFind&& other) noexcept {
    if (this != &other) {
      Close();
      search_ = std::exchange(other.search_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }

  explicit operator bool() const { return search_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return search_; }

  // The field is set to none before FindClose runs, so a repeated Close, or the destructor after
  // it, does nothing.
  void Close() {
    if (search_ != INVALID_HANDLE_VALUE) FindClose(std::exchange(search_, INVALID_HANDLE_VALUE));
  }

 private:
  HANDLE search_ = INVALID_HANDLE_VALUE;
};
