// SIGTERM, SIGINT and SIGHUP turned into a Qt signal, so that a game asked to end by the
// system saves its list and removes its files like any other close.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace orbillo {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void requested();

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace orbillo
