// The system's requests to end the run turned into a Qt signal, so that a game asked to end
// saves its list and removes its files like any other close; and, should the main thread not
// get to it, the forced end a few seconds after the request. On POSIX the requests are SIGTERM,
// SIGINT and SIGHUP; on Windows a console's control events (Ctrl+C, Ctrl+Break, the console
// closed, log-off, shut-down) and the end of the session. The game on Windows is a program of
// the GUI subsystem, attached to no console, so only the session's end reaches it. One file per
// platform.
#pragma once

#include <QObject>

namespace orbillo {

// How long a request to end leaves the run to end by itself: the ordinary end of a busy
// machine takes well under it; then the forced end (ForcedEnd) ends the run.
inline constexpr unsigned kEndGraceSeconds = 5;

// From the first line of main: a request to end is noted, and the grace begins, whatever the
// main thread is doing then (waiting for a display that never answers, for a thread that cannot
// start). Until TerminationSignals takes it, the request waits, so that one that comes during
// start-up ends the run as one that comes later does, never half-way through its start.
void TakeTerminationSignals();

// The window's run is over, its list saved and its files removed: what is left to end (the sound
// module's thread and device, Qt) has kEndGraceSeconds, after which the process ends with status
// without waiting for it. A request's grace that already runs keeps its own time.
void EndWithinGrace(int status);

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Hands each request to the event loop, those that came before it included: each becomes
    // a Requested at the next pass of the event loop.
    explicit TerminationSignals(QObject* parent = nullptr);
    // A request that comes later still ends the run, by the forced end after the grace.
    ~TerminationSignals() override;

signals:
    void requested();

private:
    void drain();

    // What wakes the event loop: a socket notifier on POSIX, an event notifier on Windows.
    QObject* notifier_ = nullptr;
};

}  // namespace orbillo
