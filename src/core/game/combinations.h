// Turning one random rank into a set of squares, in the lexicographic order of sorted lists.
#pragma once

#include <array>
#include <cstdint>

namespace orbillo {

inline constexpr std::int32_t kOpeningSquareSets = 25621596;  // C(81, 5)

// The rank-th set of five squares of 81, rank 1..C(81, 5); increasing.
std::array<std::int32_t, 5> OpeningSquares(std::int32_t rank);

// The rank-th choice, from 0, of three positions among freeSlots + 1 empty squares numbered
// 0..freeSlots in board order; increasing.
std::array<std::int32_t, 3> ArrivalPositions(std::int32_t freeSlots, std::int64_t rank);

}  // namespace orbillo
