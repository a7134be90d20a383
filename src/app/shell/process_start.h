// What the process makes ready before Qt starts, as far as it depends on the system: one file
// per platform.
#pragma once

namespace orbillo {

// From the first line of main: requests to end are taken from here on (TakeTerminationSignals),
// and the platform Qt is to use is chosen. False when the run cannot start at all; the reason
// has been told on standard error.
bool PrepareProcess(int argc, char* argv[]);

}  // namespace orbillo
