// Watches the screen and prints when small rectangles change and when a window of a given title
// is mapped, to time what the player sees (a window appearing, bounce frames, a move's hops) to
// about a millisecond, far finer than screenshots or a loop of xdotool calls allow.
//
// usage: orbillo_screen_watch [--until-each-changed] [--window TITLE] DURATION_MS X,Y,W,H...
// Prints "ready T" once it has its first look, then "T INDEX SIGNATURE" for every change of
// rectangle INDEX, "T window" when the titled window is first seen mapped, and at the end
// "done SAMPLES MEAN_GAP_US MAX_GAP_US". T is microseconds of the system clock since the epoch,
// the clock `date +%s%N` reads, so the script can line up its own events with what it saw.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

long long NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::uint64_t Signature(const QImage& image) {
    std::uint64_t hash = 14695981039346656037ull;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            hash = (hash ^ (line[x] & 0xFFFFFF)) * 1099511628211ull;
        }
    }
    return hash;
}

// Finds a mapped top-level window by its title on a connection of our own. With no window
// manager the program's windows are the root's children, so one level is enough.
class WindowFinder {
public:
    explicit WindowFinder(const QByteArray& title) : title_(title) {
        connection_ = xcb_connect(nullptr, nullptr);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const char name[] = "_NET_WM_NAME";
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        netWmName_ = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME);
        std::free(reply);
    }
    ~WindowFinder() { xcb_disconnect(connection_); }

    bool Mapped() {
        auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree) return false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        // All requests first, then the replies: one round trip instead of one per window.
        std::vector<xcb_get_window_attributes_cookie_t> attributes;
        std::vector<xcb_get_property_cookie_t> names;
        for (int i = 0; i < count; ++i) {
            attributes.push_back(xcb_get_window_attributes(connection_, children[i]));
            names.push_back(xcb_get_property(connection_, 0, children[i], netWmName_,
                                             XCB_GET_PROPERTY_TYPE_ANY, 0, 256));
        }
        bool found = false;
        for (int i = 0; i < count; ++i) {
            auto* a = xcb_get_window_attributes_reply(connection_, attributes[i], nullptr);
            auto* n = xcb_get_property_reply(connection_, names[i], nullptr);
            if (a && n && a->map_state == XCB_MAP_STATE_VIEWABLE) {
                const QByteArray name(static_cast<const char*>(xcb_get_property_value(n)),
                                      xcb_get_property_value_length(n));
                found = found || name == title_;
            }
            std::free(a);
            std::free(n);
        }
        std::free(tree);
        return found;
    }

private:
    QByteArray title_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t netWmName_ = XCB_ATOM_WM_NAME;
};

int Usage() {
    std::fputs(
        "usage: orbillo_screen_watch [--until-each-changed] [--window TITLE] DURATION_MS "
        "X,Y,W,H...\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool untilEachChanged = args.removeAll(QStringLiteral("--until-each-changed")) > 0;
    QByteArray title;
    const int windowOption = args.indexOf(QStringLiteral("--window"));
    if (windowOption >= 0) {
        if (windowOption + 1 >= args.size()) return Usage();
        title = args.at(windowOption + 1).toUtf8();
        args.remove(windowOption, 2);
    }
    bool ok = !args.isEmpty();
    const long long durationMs = ok ? args.takeFirst().toLongLong(&ok) : 0;
    std::vector<QRect> rects;
    for (const QString& arg : args) {
        const QStringList parts = arg.split(QLatin1Char(','));
        if (parts.size() != 4) ok = false;
        if (!ok) break;
        rects.emplace_back(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    }
    if (!ok || (rects.empty() && title.isEmpty())) return Usage();

    QScreen* screen = QGuiApplication::primaryScreen();
    auto grab = [&](const QRect& r) {
        return Signature(screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage());
    };
    std::vector<std::uint64_t> last;
    std::vector<bool> changed(rects.size(), false);
    for (const QRect& r : rects) last.push_back(grab(r));
    std::unique_ptr<WindowFinder> finder;
    if (!title.isEmpty()) finder = std::make_unique<WindowFinder>(title);
    bool windowSeen = finder && finder->Mapped();
    const long long start = NowMicros();
    std::printf("ready %lld\n", start);
    std::fflush(stdout);

    // A short sleep between rounds leaves the cores to the program being watched; the gaps
    // actually achieved are reported, since they bound how late a change can be seen.
    long long samples = 0, maxGap = 0, previous = start;
    const long long end = start + durationMs * 1000;
    auto allChanged = [&] {
        return std::all_of(changed.begin(), changed.end(), [](bool c) { return c; }) &&
               (!finder || windowSeen);
    };
    while (previous < end && !(untilEachChanged && allChanged())) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (finder && !windowSeen && finder->Mapped()) {
            windowSeen = true;
            std::printf("%lld window\n", NowMicros());
        }
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const std::uint64_t now = grab(rects[i]);
            if (now == last[i]) continue;
            last[i] = now;
            changed[i] = true;
            std::printf("%lld %zu %llx\n", NowMicros(), i, static_cast<unsigned long long>(now));
        }
        const long long t = NowMicros();
        maxGap = std::max(maxGap, t - previous);
        previous = t;
        ++samples;
    }
    std::printf("done %lld %lld %lld\n", samples, samples ? (previous - start) / samples : 0,
                maxGap);
    return 0;
}
