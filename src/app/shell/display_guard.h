// The display is opened while the application object is made. Where it cannot be (a DISPLAY
// that nobody answers, a platform that does not exist), Qt ends the process with an abort and a
// page of advice; the guard makes that one line naming the problem and a plain exit status 1.
#pragma once

namespace orbillo {

class DisplayGuard {
public:
    // From here on Qt's messages are held back; a fatal one ends the run with the line.
    DisplayGuard(int argc, char* argv[]);
    // The display is open: Qt's own handler takes over, with what was held back.
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace orbillo
