// Unranking of the opening deal's five squares and of the three arrival positions.
#include "core/game/combinations.h"

namespace orbillo {
namespace {

// With n at most 80 the product peaks at 37,957,920, so it fits 32 bits before the division.
std::int32_t Choose4(std::int32_t n) { return n * (n - 1) * (n - 2) * (n - 3) / 24; }
std::int32_t Choose3(std::int32_t n) { return n * (n - 1) * (n - 2) / 6; }
std::int32_t Choose2(std::int32_t n) { return n * (n - 1) / 2; }
std::int32_t Choose1(std::int32_t n) { return n; }

}  // namespace

std::array<std::int32_t, 5> OpeningSquares(std::int32_t r) {
    // Each square in turn skips the whole blocks of sets that start lower.
    std::array<std::int32_t, 5> squares{};
    std::int32_t p = -1;
    std::int32_t (*const blocks[4])(std::int32_t) = {Choose4, Choose3, Choose2, Choose1};
    for (int k = 0; k < 4; ++k) {
        std::int32_t s = 0;
        std::int32_t before = 0;
        do {
            // p carries over between squares, so each one starts above the last and the result
            // increases.
            ++p;
            before = s;
            s += blocks[k](80 - p);
        } while (s < r);
        squares[k] = p;
        // The remainder still counts from 1, so the last square is p + r: rank 1 gives 0, 1, 2, 3,
        // 4.
        r -= before;
    }
    squares[4] = p + r;
    return squares;
}

std::array<std::int32_t, 3> ArrivalPositions(std::int32_t freeSlots, std::int64_t rank) {
    const std::int64_t f = freeSlots;
    std::int64_t before = 0;
    std::int64_t total = 0;
    std::int64_t p = 0;
    for (;; ++p) {
        before = total;
        // Pairs that can follow p among the positions above it; rank counts from 0, hence the
        // strict test below.
        total += (f - p) * (f - p - 1) / 2;
        if (rank < total) break;
    }
    rank -= before;
    before = 0;
    total = 0;
    std::int64_t q = p + 1;
    for (;; ++q) {
        before = total;
        total += f - q;
        if (rank < total) break;
    }
    rank -= before;
    // With freeSlots 3 and rank 2, p = 0 holds ranks 0 to 2, q = 1 takes two of them, and the
    // result is 0, 2, 3.
    return {static_cast<std::int32_t>(p), static_cast<std::int32_t>(q),
            static_cast<std::int32_t>(q + 1 + rank)};
}

}  // namespace orbillo
