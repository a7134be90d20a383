// What the window system the game runs on lets it do with its own windows.
#pragma once

#include <QGuiApplication>
#include <QLatin1String>

namespace orbillo {

// Natively on Wayland the compositor alone places windows and gives them their outline: a
// window can neither set its place, nor learn it, nor be cut to a mask, only be told which
// part of it takes clicks.
inline bool CompositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace orbillo
