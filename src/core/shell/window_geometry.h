// The arithmetic of the main window's Resize command and of the winners window's first
// place, in twips (1/1440 inch) and in single precision: Resize compares the width it reads
// with the width it set, and both must be the same float.
#pragma once

namespace orbillo {

inline constexpr float kTwipsPerPixel = 15.0f;

// The main window's place and size at start-up, its side panel, and the winners window.
inline constexpr float kMainLeft = 45.0f;
inline constexpr float kMainTop = 540.0f;
inline constexpr float kMainWidth = 9510.0f;
inline constexpr float kMainHeight = 6135.0f;
inline constexpr float kSidePanelWidth = 4095.0f;
inline constexpr float kWinnersWidth = 4650.0f;
inline constexpr float kWinnersHeight = 5730.0f;

// The strip of side panel that the narrow window keeps: a seventy-second of the screen.
inline float ResizeMargin(float screenWidthTwips) { return screenWidthTwips * 100.0f / 7200.0f; }

// The width Resize gives the window: the full width unless the window has it exactly, and
// then the narrow one without the side panel.
inline float ResizeWidth(float currentWidth, float initialWidth, float sidePanelWidth,
                         float resizeMargin) {
    if (currentWidth != initialWidth) return initialWidth;
    return initialWidth - sidePanelWidth + resizeMargin;
}

struct TwipsPoint {
    float left = 0;
    float top = 0;
};

// The winners window centred over the main window.
inline TwipsPoint CentredOver(float mainLeft, float mainTop, float mainWidth, float mainHeight,
                              float width, float height) {
    return {(mainWidth - width) / 2 + mainLeft, (mainHeight - height) / 2 + mainTop};
}

}  // namespace orbillo
