// On X11, Qt paints a window into an image of the screen's own pixel format and has none for a
// screen of fewer than 15 bits a pixel, grey ones aside: the window stays black, and hundreds of
// painter warnings on standard error are all that is said. Wayland's buffers and the offscreen
// platform's images are always of 32 bits, so only X11 is asked.
#include <xcb/xcb.h>

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWindow>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/shell/screen_check.h"
#include "app/shell/x11_message.h"

namespace orbillo {
namespace {

QtMessageHandler gPrevious = nullptr;

void DropPainterComplaints(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (message.startsWith(QLatin1String("QPainter::"))) return;
    if (gPrevious) gPrevious(type, context, message);
}

// A painter that finds no engine says so, as the probe's first paint does on such a screen: what
// it finds is told once, in the player's words, and anything else Qt says meanwhile passes on.
class PainterSilence {
public:
    PainterSilence() { gPrevious = qInstallMessageHandler(DropPainterComplaints); }
    ~PainterSilence() { qInstallMessageHandler(gPrevious); }
    PainterSilence(const PainterSilence&) = delete;
    PainterSilence& operator=(const PainterSilence&) = delete;
};

// Qt is asked rather than second-guessed: a paint begun in the backing store of a window of the
// kind every widget's is, never shown, as a widget's paint begins (the device of a scaled screen
// is made only then). Where Qt has no image format for the window's visual, the store's image is
// null and gives no paint engine, and every widget would paint into nothing.
bool QtPaintsWindows(QWindow& window) {
    const PainterSilence silence;
    QBackingStore store(&window);
    const QRect pixel(0, 0, 1, 1);
    store.resize(pixel.size());
    store.beginPaint(pixel);
    QPaintDevice* device = store.paintDevice();
    const bool paints = device && device->paintEngine();
    store.endPaint();
    return paints;
}

// The root window of the screen the window was made on, where the message goes too.
xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

// What the player chose in the display's settings, in their words.
std::string Shows(int depth) {
    if (depth <= 0 || depth > 24) return "too few colours";
    return std::to_string(1UL << depth) + " colours (" + std::to_string(depth) +
           (depth == 1 ? " bit" : " bits") + " a pixel)";
}

void Tell(QWindow& window) {
    const int depth = window.screen() ? window.screen()->depth() : 0;
    const std::string shows = Shows(depth);
    std::fprintf(stderr,
                 "orbillo: cannot draw on this screen: it shows %s; the game needs 15 bits a "
                 "pixel or more\n",
                 shows.c_str());
    std::fflush(stderr);

    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    X11Message message;
    message.title = "Orbillo";
    message.windowClass = QGuiApplication::applicationName().toStdString();
    message.lines = {
        "Orbillo cannot draw its windows on this screen.",
        "",
        "The screen shows " + shows + ". The game needs",
        "thousands of colours (15 or 16 bits a pixel) or more.",
        "",
        "Choose more colours for the display, then start Orbillo again.",
    };
    if (window.screen()) {
        const QRect area = window.screen()->geometry();
        const qreal ratio = window.screen()->devicePixelRatio();
        message.areaX = int(area.x() * ratio);
        message.areaY = int(area.y() * ratio);
        message.areaWidth = int(area.width() * ratio);
        message.areaHeight = int(area.height() * ratio);
    }
    ShowX11Message(connection, RootOf(connection, xcb_window_t(window.winId())), message);
}

}  // namespace

bool CheckScreen() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    // Qt has an image format for every screen of 15 bits a pixel or more, and asking it costs a
    // window, a shared-memory image and a round trip on the way to the first paint: only the
    // screens it may fail on are asked.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() >= 15) return true;
    QWindow window;
    if (QtPaintsWindows(window)) return true;
    Tell(window);
    return false;
}

}  // namespace orbillo
