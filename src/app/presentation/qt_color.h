// The game's colour numbers as Qt colours.
#pragma once

#include <QColor>
#include <cstdint>

#include "core/presentation/colors.h"

namespace orbillo {

inline QColor ToQColor(std::int32_t rgb) {
    const RgbParts parts = PartsOf(rgb);
    return QColor(parts.red, parts.green, parts.blue);
}

}  // namespace orbillo
