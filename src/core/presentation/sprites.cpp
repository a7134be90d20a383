// Builds the sprite and colour tables.
#include "core/presentation/sprites.h"

namespace orbillo {

void SpriteTables::Build() {
    for (int c = 0; c < kColorCount; ++c) {
        for (int f = 0; f < kFrameCount; ++f) SpriteIndex[c][f] = BoardSprite(c, f);
    }
    ColorRGB = kBallColors;
}

}  // namespace orbillo
