// Qt's X11 and Wayland plugins end the process on the spot when the display connection breaks
// (a dropped remote session, a crashed X server or compositor): one warning, then exit. A name
// confirmed in the run would be lost with it, and the made files left behind. The watch hooks
// that warning, the one word Qt gives before it goes, and ends the run there as a close does.
// Qt's windows platform says no such word (a Windows desktop does not go away under a run), and
// there the watch never acts.
#pragma once

#include <QString>
#include <functional>

namespace orbillo {

class DisplayLossWatch {
public:
    // From here on, a broken display connection runs end (on the main thread) and then ends
    // the process with status 1, as Qt would have.
    explicit DisplayLossWatch(std::function<void()> end);
    ~DisplayLossWatch();
    DisplayLossWatch(const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

    // Whether Qt says with this message that the display connection is gone.
    static bool SaysDisplayLost(const QString& message);
};

}  // namespace orbillo
