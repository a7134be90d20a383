// The production random source: a fixed algorithm, so a seed means the same game everywhere.
#pragma once

#include <cstdint>
#include <random>

#include "core/game/random_source.h"

namespace orbillo {

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

    // 24 random bits scaled by 2^-24: every float is exact and 1.0 can never come out,
    // which generate_canonical<float> does not promise.
    float NextUniform() override {
        return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
    }

private:
    std::mt19937 engine_;
};

}  // namespace orbillo
