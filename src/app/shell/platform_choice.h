// Which window system the game runs on when the player named none. On X11 the game places its
// windows and cuts them to their shape; a Wayland compositor lets a program do neither. So
// where an X display can be reached (on a Wayland desktop, through XWayland) the game takes
// it, and only without one does it run natively on Wayland.
#pragma once

#include <string>

#include "app/shell/named_platform.h"

namespace orbillo {

// What is known of the desktop before the application object exists.
struct DisplaysAround {
    // QT_QPA_PLATFORM or a -platform argument: the player's own choice, which always wins.
    bool platformNamed = false;
    bool xReachable = false;
    bool waylandNamed = false;
};

// The platform to ask Qt for; empty leaves the choice to Qt, as when the player named one.
std::string PlatformToAskFor(const DisplaysAround& displays);

// Looks at the environment, the arguments and the X server, and asks for the platform through
// QT_QPA_PLATFORM. To be called before the application object is made.
void ChoosePlatform(int argc, char* argv[]);

}  // namespace orbillo
