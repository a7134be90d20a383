// On POSIX the standard streams are bytes already.
#include "sim/byte_streams.h"

namespace orbillo::sim {

void UseStandardStreamsAsBytes() {}

}  // namespace orbillo::sim
