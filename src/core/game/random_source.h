// The one source of randomness of a game: a uniform single-precision draw with 0 <= u < 1.
#pragma once

namespace orbillo {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float NextUniform() = 0;
};

}  // namespace orbillo
