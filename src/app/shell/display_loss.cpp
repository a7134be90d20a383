// The warning comes from inside the plugin, just before its exit: on the main thread for X11
// (while events are read), possibly on the event thread for Wayland. The end runs on the main
// thread either way; the plugin's thread waits for it a while, since after the handler it ends
// the process whatever happens.
#include "app/shell/display_loss.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <utility>

namespace orbillo {
namespace {

QtMessageHandler gPrevious = nullptr;
std::function<void()> gEnd;
std::atomic<bool> gLost{false};

// Long enough for a save and the removal of a few files on a slow disk; a main thread stuck in
// the dead display's own wait never gets there.
constexpr int kMainThreadWaitMs = 10000;

void RunEndOnMainThread() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        gEnd();
        return;
    }
    QSemaphore done;
    QMetaObject::invokeMethod(
        app,
        [&done] {
            gEnd();
            done.release();
        },
        Qt::QueuedConnection);
    done.tryAcquire(1, kMainThreadWaitMs);
}

void Watch(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (gPrevious) gPrevious(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg || !DisplayLossWatch::SaysDisplayLost(message)) {
        return;
    }
    // The end itself may make the dead connection warn again.
    if (gLost.exchange(true)) return;
    if (gEnd) RunEndOnMainThread();
    std::fflush(nullptr);
    // Nothing is left to do, and the objects of a live run are not to be torn down under it.
    _exit(1);
}

}  // namespace

DisplayLossWatch::DisplayLossWatch(std::function<void()> end) {
    gEnd = std::move(end);
    gPrevious = qInstallMessageHandler(Watch);
}

DisplayLossWatch::~DisplayLossWatch() {
    qInstallMessageHandler(gPrevious);
    gEnd = nullptr;
}

bool DisplayLossWatch::SaysDisplayLost(const QString& message) {
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

}  // namespace orbillo
