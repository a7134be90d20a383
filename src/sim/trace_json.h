// One line of the trace: the state after an event and what the event did, as JSON.
#pragma once

#include <string>
#include <string_view>

#include "sim/session.h"

namespace orbillo::sim {

std::string JsonString(std::string_view text);
std::string TraceLine(const std::string& event, const Session& s);

}  // namespace orbillo::sim
