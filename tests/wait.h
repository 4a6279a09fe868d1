// Bounded polling for tests: wait for a state while the calling thread keeps pumping its own messages.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace test_support {

constexpr std::chrono::milliseconds kDefaultWait{10000};
// How long real input may take to reach its window before it counts as lost and is sent once more:
// far longer than input takes on a loaded machine, far shorter than the suite can afford to lose.
constexpr std::chrono::milliseconds kInputArrival{3000};

// Dispatches every message queued for the calling thread.
void PumpMessages();

// Polls `condition` until it holds or `limit` has passed; returns whether it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kDefaultWait);

// Writes a line of the harness's own into the test's output: why an input is sent again, why a wait
// gave up.
void Log(const std::string& line);

}  // namespace test_support
