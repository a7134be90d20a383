// The real clock of the game: elapsed time on the steady clock, and pauses that sleep.
#pragma once

#include <chrono>

#include "core/presentation/clock.h"

namespace orbillo {

// A pause sleeps the whole thread: input and timers that come meanwhile wait in the queue and
// are handled afterwards, in order, and no core burns while the player watches a ball hop.
class SteadyClock final : public Clock {
public:
    double ElapsedMs() override;
    void Pause(int ms) override;
    void WaitUntil(double deadlineMs) override;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace orbillo
