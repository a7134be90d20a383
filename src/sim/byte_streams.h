// The standard streams of orbillo-sim as bytes, so that it reads and prints exactly the same
// bytes on every system: traces are compared byte for byte, with "\n" line ends.
#pragma once

namespace orbillo::sim {

// Called before anything is read or printed.
void UseStandardStreamsAsBytes();

}  // namespace orbillo::sim
