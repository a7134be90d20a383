// Pauses of the game measured on the steady clock, which never jumps at midnight.
#include "app/presentation/steady_clock.h"

#include <thread>

namespace orbillo {

double SteadyClock::ElapsedMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
}

void SteadyClock::Pause(int ms) { WaitUntil(ElapsedMs() + ms); }

void SteadyClock::WaitUntil(double deadlineMs) {
    const auto deadline = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double, std::milli>(deadlineMs));
    // sleep_until wakes early only on a signal; the loop makes that harmless.
    while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_until(deadline);
}

}  // namespace orbillo
