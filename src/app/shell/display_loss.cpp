// The warning comes from inside the plugin, just before its exit: on the main thread for X11
// (while events are read), on the main thread or the event thread for Wayland, sometimes both.
// The end runs on the main thread either way, at once when the warning comes there; another
// thread waits for it a while, since after the handler it ends the process whatever happens.
#include "app/shell/display_loss.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace orbillo {
namespace {

QtMessageHandler gPrevious = nullptr;
std::function<void()> gEnd;
// The end has run on the main thread, or cannot be waited for any longer.
std::atomic<bool> gDone{false};
// The main thread is in the end (read and written there alone).
bool gEnding = false;

// Long enough for a save and the removal of a few files on a slow disk; a main thread stuck in
// the dead display's own wait never gets there.
constexpr auto kMainThreadWait = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(10);

bool OnMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void EndOnMainThread() {
    if (!gEnding) {
        gEnding = true;
        if (gEnd) gEnd();
    }
    gDone = true;
}

[[noreturn]] void Leave() {
    std::fflush(nullptr);
    // Nothing is left to do, and the objects of a live run are not to be torn down under it.
    std::_Exit(1);
}

void Watch(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (gPrevious) gPrevious(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg || !DisplayLossWatch::SaysDisplayLost(message)) {
        return;
    }
    if (OnMainThread()) {
        // Said again from inside the end itself, which touches no window so as not to: the
        // plugin ends the process after this, and nothing here can hold it.
        if (gEnding && !gDone) return;
        // Also when another thread said it first and waits: the end need not wait for a turn
        // of an event loop that Qt is about to leave.
        EndOnMainThread();
        Leave();
    }
    static std::atomic<bool> posted{false};
    if (!posted.exchange(true)) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), &EndOnMainThread,
                                  Qt::QueuedConnection);
    }
    const auto deadline = std::chrono::steady_clock::now() + kMainThreadWait;
    while (!gDone && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
    }
    Leave();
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
