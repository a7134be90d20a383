// SIGTERM, SIGINT and SIGHUP turned into a Qt signal, so that a game asked to end by the
// system saves its list and removes its files like any other close.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace orbillo {

// From the first line of main: SIGTERM, SIGINT and SIGHUP wait, blocked, until
// TerminationSignals takes them, so that a request to end that comes during start-up ends the
// run as one that comes later does, never by the default action half-way through. Threads
// started meanwhile keep them blocked, so they reach the main thread only.
void HoldTerminationSignals();

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Takes the three signals, and lets through those that came while they were held: each
    // becomes a Requested at the next pass of the event loop.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void requested();

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace orbillo
