// `orbillo-sim run`: plays a script of random numbers, replies and events, one trace line
// per event.
#pragma once

#include <iosfwd>

namespace orbillo::sim {

// Returns the exit status: 0 at the end of the script or after a close that went ahead,
// 3 when the script cannot go on (the reason goes to err).
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace orbillo::sim
