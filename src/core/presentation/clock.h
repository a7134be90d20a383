// Elapsed time and the blocking pauses; the game thread does nothing else while one runs.
#pragma once

namespace orbillo {

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since some fixed moment; never jumps back, not even at midnight.
    virtual double ElapsedMs() = 0;
    // A pause of ms milliseconds counted from now (the 0.1 s and 0.15 s pauses).
    virtual void Pause(int ms) = 0;
    // Blocks until ElapsedMs() reaches at least `deadline` (the steps of a traced move).
    virtual void WaitUntil(double deadlineMs) = 0;
};

}  // namespace orbillo
