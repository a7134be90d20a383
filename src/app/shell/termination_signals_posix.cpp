// SIGTERM, SIGINT and SIGHUP, and every other signal whose default would end the run without its
// end, saved list and removed files: the user's own, the timers' and limits' that the game never
// sets, and the real-time ones. The faults' signals (SIGSEGV, SIGABRT, ...) and SIGQUIT, which
// asks for a core, keep their default; SIGALRM is the forced end's, SIGXFSZ and SIGPIPE are
// ignored (process_start_posix.cpp). A signal handler may only note the request, write to a
// pipe and set the alarm; the event loop reads the other end of the pipe. The alarm is the forced
// end's: it needs no thread, no memory and no descriptor, which a run that hangs for want of them
// could not give, and it comes whatever the main thread is blocked in.
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "app/shell/forced_end.h"
#include "app/shell/termination_signals.h"

namespace orbillo {
namespace {

std::atomic<int> gWriteEnd{-1};
int gReadEnd = -1;
std::atomic<bool> gRequested{false};
// The run is over, and the alarm ends what is left of it.
std::atomic<bool> gEnding{false};
std::atomic<int> gEndStatus{0};

constexpr int kTerminationSignals[] = {
    SIGTERM,   SIGINT, SIGHUP, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Every request signal, the real-time ones included, whose numbers the C library decides when
// the program runs.
sigset_t RequestSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : kTerminationSignals) sigaddset(&set, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
    return set;
}
// What an ordinary end after a request returns.
constexpr int kEndedStatus = 0;

void Wake() {
    const int fd = gWriteEnd.load();
    if (fd < 0) return;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
}

void OnRequest(int) {
    const int saved = errno;
    if (!gRequested.exchange(true)) alarm(kEndGraceSeconds);
    Wake();
    errno = saved;
}

void OnDeadline(int) {
    // An alarm nobody asked for ends nothing.
    if (gRequested.load()) ForcedEnd::Run(kEndedStatus);
    // Nothing is left to save or remove, and nothing to say: the end was the player's.
    if (gEnding.load()) _exit(gEndStatus.load());
}

void Take(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    // No other of these handlers runs inside one.
    action.sa_mask = RequestSignals();
    sigaddset(&action.sa_mask, SIGALRM);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

}  // namespace

void TakeTerminationSignals() {
    sigset_t set = RequestSignals();
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sigismember(&set, sig) == 1) Take(sig, OnRequest);
    }
    Take(SIGALRM, OnDeadline);
    sigaddset(&set, SIGALRM);
    // A request that came before main, held by whoever started the program, is taken now.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void EndWithinGrace(int status) {
    gEndStatus.store(status);
    gEnding.store(true);
    if (!gRequested.load()) alarm(kEndGraceSeconds);
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    int ends[2];
    // Without the pipe a request cannot reach the event loop; the forced end still ends the run.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) return;
    gReadEnd = ends[0];
    auto* notifier = new QSocketNotifier(gReadEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    notifier_ = notifier;
    gWriteEnd.store(ends[1]);
    // A request that came before the pipe was there.
    if (gRequested.load()) Wake();
}

// The pipe stays open until the process ends: a handler on another thread may have read the
// write end a moment ago, and closing it could send its byte into a file opened since.
TerminationSignals::~TerminationSignals() { gWriteEnd.store(-1); }

void TerminationSignals::drain() {
    char buffer[16];
    while (::read(gReadEnd, buffer, sizeof buffer) > 0) {
    }
    emit requested();
}

}  // namespace orbillo
