// Bounded polling for tests: wait for a state while the calling thread keeps pumping its own messages.
#pragma once

#include <chrono>
#include <functional>

namespace test_support {

constexpr std::chrono::milliseconds kDefaultWait{10000};

// Dispatches every message queued for the calling thread.
void PumpMessages();

// Polls `condition` until it holds or `limit` has passed; returns whether it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kDefaultWait);

}  // namespace test_support
