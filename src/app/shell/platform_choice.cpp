// Looking for the displays and handing the choice to Qt.
#include "app/shell/platform_choice.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>

namespace orbillo {
namespace {

bool IsSet(const char* value) { return value && *value; }

// A display named in DISPLAY may be gone (a closed XWayland, a stale variable); only a
// connection tells.
bool XDisplayReachable() {
    if (!IsSet(std::getenv("DISPLAY"))) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

}  // namespace

std::string PlatformToAskFor(const DisplaysAround& displays) {
    if (displays.platformNamed) return {};
    if (displays.xReachable) return "xcb";
    if (displays.waylandNamed) return "wayland";
    return {};
}

void ChoosePlatform(int argc, char* argv[]) {
    DisplaysAround displays;
    displays.platformNamed = PlatformNamed(std::getenv("QT_QPA_PLATFORM"), argc, argv);
    if (displays.platformNamed) return;
    displays.xReachable = XDisplayReachable();
    displays.waylandNamed = IsSet(std::getenv("WAYLAND_DISPLAY"));
    const std::string platform = PlatformToAskFor(displays);
    if (!platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
}

}  // namespace orbillo
