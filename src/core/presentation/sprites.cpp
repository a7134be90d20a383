// Builds the sprite and colour tables.
#include "core/presentation/sprites.h"

namespace orbillo {

void SpriteTables::Build() {
    for (int c = 0; c < kColorCount; ++c) {
        for (int f = 0; f < kFrameCount; ++f) SpriteIndex[c][f] = BoardSprite(c, f);
    }
    ColorRGB = {RGB(255, 0, 0),   RGB(0, 200, 0),   RGB(0, 0, 255),  RGB(110, 71, 0),
                RGB(200, 0, 200), RGB(255, 255, 0), RGB(0, 160, 221)};
}

}  // namespace orbillo
