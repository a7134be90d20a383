// `orbillo-sim bench`: whole games played as fast as possible, every invariant checked after
// every event, with a signature of the results.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace orbillo::sim {

int RunBench(int games, std::uint32_t seed, std::ostream& out, std::ostream& err);

}  // namespace orbillo::sim
