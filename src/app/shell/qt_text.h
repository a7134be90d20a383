// The game's own words, kept as UTF-8 in the core's tables, as Qt's strings.
#pragma once

#include <QString>
#include <string_view>

namespace orbillo {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace orbillo
