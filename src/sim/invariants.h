// The invariants of the game state between two events.
#pragma once

#include <string>

#include "sim/session.h"

namespace orbillo::sim {

// The first broken invariant, or an empty text.
std::string CheckInvariants(const Session& s);

}  // namespace orbillo::sim
