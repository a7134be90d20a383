// A console's control events and the end of the session. The console's handler runs on a thread
// the system starts for it, and for a closed console, a log-off or a shut-down the process is
// killed soon after it returns, so it holds on until the run has ended. The session's end
// reaches every top-level window: Qt's, which hand it to the window as commitDataRequest, and the
// hidden one of the end watch, a thread that exists from the first line of main and so reaches
// the session even while the main thread is stuck. The watch counts the grace from the first
// request and then runs the forced end; the event loop learns of a request from an event. The
// game is a program of the GUI subsystem and has no console, so no console event comes to it:
// a log-off or a shut-down reaches it as the end of the session.
#include <windows.h>

#include <QWinEventNotifier>
#include <atomic>

#include "app/shell/forced_end.h"
#include "app/shell/termination_signals.h"

namespace orbillo {
namespace {

// What an ordinary end after a request returns.
constexpr int kEndedStatus = 0;
constexpr ULONGLONG kGraceMs = kEndGraceSeconds * 1000ULL;

// Auto-reset: set by each request, taken by the event loop's notifier.
HANDLE gWake = nullptr;
// Manual-reset: a request has come, and the grace runs.
HANDLE gRequestEvent = nullptr;
std::atomic<bool> gRequested{false};
std::atomic<ULONGLONG> gRequestedAt{0};

void Request() {
    if (!gRequested.load()) {
        gRequestedAt.store(GetTickCount64());
        if (!gRequested.exchange(true) && gRequestEvent) SetEvent(gRequestEvent);
    }
    if (gWake) SetEvent(gWake);
}

// What is left of the grace, in milliseconds; INFINITE before any request.
DWORD GraceLeft() {
    if (!gRequested.load()) return INFINITE;
    const ULONGLONG passed = GetTickCount64() - gRequestedAt.load();
    return passed >= kGraceMs ? 0 : static_cast<DWORD>(kGraceMs - passed);
}

// Holds the calling thread until the run has ended, by itself or by the forced end at the end
// of the grace, and somewhat beyond, should neither have ended the process.
void WaitForTheEnd() {
    const DWORD left = GraceLeft();
    Sleep(left == INFINITE ? kGraceMs : left + 1000);
}

BOOL WINAPI OnConsoleEvent(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            Request();
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            Request();
            WaitForTheEnd();
            return TRUE;
        default:
            return FALSE;
    }
}

// A session that is ending is never refused. After WM_ENDSESSION returns the system may end the
// process at any moment, so the watch's window holds on there until the run has ended.
LRESULT CALLBACK SessionWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_QUERYENDSESSION:
            Request();
            return TRUE;
        case WM_ENDSESSION:
            if (wParam) {
                Request();
                WaitForTheEnd();
            }
            return 0;
        case WM_CLOSE:
            // taskkill without /F closes every top-level window of the process; the main window
            // answers for the run, and this one must stay to hear the session's end.
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// A top-level window that is never shown: the session's end reaches it like any other.
void MakeSessionWindow() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = SessionWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"OrbilloEndWatch";
    if (!RegisterClassExW(&windowClass)) return;
    CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                    windowClass.hInstance, nullptr);
}

DWORD WINAPI EndWatch(void*) {
    MakeSessionWindow();
    for (;;) {
        const DWORD left = GraceLeft();
        if (left == 0) ForcedEnd::Run(kEndedStatus);
        // Before the request its event is waited for too; after it, only the window's messages
        // and the clock.
        const DWORD handles = gRequested.load() ? 0 : 1;
        const DWORD woke =
            MsgWaitForMultipleObjects(handles, &gRequestEvent, FALSE, left, QS_ALLINPUT);
        if (woke != WAIT_OBJECT_0 + handles) continue;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
}

// Ends the process at the end of the grace, whatever its other threads hold: a library's lock
// that a hung thread holds would keep an ExitProcess waiting.
DWORD WINAPI EndAfterGrace(void* status) {
    Sleep(static_cast<DWORD>(kGraceMs));
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(reinterpret_cast<UINT_PTR>(status)));
    return 0;
}

}  // namespace

void TakeTerminationSignals() {
    gWake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    gRequestEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    // Without the watch a request still ends the run through the event loop, only not one whose
    // main thread is stuck.
    if (gRequestEvent) {
        HANDLE watch = CreateThread(nullptr, 64 * 1024, EndWatch, nullptr,
                                    STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (watch) CloseHandle(watch);
    }
}

void EndWithinGrace(int status) {
    // Without the thread the run ends as it can, unbounded.
    HANDLE end = CreateThread(nullptr, 64 * 1024, EndAfterGrace,
                              reinterpret_cast<void*>(static_cast<UINT_PTR>(status)),
                              STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (end) CloseHandle(end);
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (!gWake) return;
    // A request that came before this is still set on the event, and wakes the loop at once.
    auto* notifier = new QWinEventNotifier(gWake, this);
    connect(notifier, &QWinEventNotifier::activated, this, &TerminationSignals::drain);
    notifier_ = notifier;
}

// The event stays: a console handler on another thread may set it at any moment.
TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::drain() { emit requested(); }

}  // namespace orbillo
