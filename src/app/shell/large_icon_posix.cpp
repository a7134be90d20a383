// On X11 the large sizes are added to the window's _NET_WM_ICON one picture at a time, each
// decoded straight into the buffer of the request that carries it and let go once sent. Qt's
// own way would decode them all as the window is made, before its first paint, and copy them
// into one 1.4 MB property of its own, some 3 MB at once at their peak, and would send the
// small ones again. Natively on Wayland there is no icon to hand over: the compositor takes
// the desktop entry's.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/shell/large_icon.h"
#include "app/shell/program_icon.h"

namespace orbillo {
namespace {

// Qt answers for X11 on other platforms too (offscreen), with no connection.
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t IconAtom(xcb_connection_t* connection) {
    constexpr char kName[] = "_NET_WM_ICON";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

LargeIconPictures ReadLargeIcon() {
    LargeIconPictures pictures;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return pictures;
    for (const int side : kLargeIconSides) {
        const auto pixels = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
        // The property's entry: width, height, then the pixels row by row.
        std::vector<std::uint32_t> entry(2 + pixels);
        entry[0] = static_cast<std::uint32_t>(side);
        entry[1] = static_cast<std::uint32_t>(side);
        QImage picture(reinterpret_cast<uchar*>(entry.data() + 2), side, side, side * 4,
                       QImage::Format_ARGB32);
        if (!ReadIconPicture(side, picture)) continue;
        // Read elsewhere after all (the reader may allocate anew): copied in.
        if (picture.constBits() != reinterpret_cast<const uchar*>(entry.data() + 2)) {
            std::memcpy(entry.data() + 2, picture.constBits(), pixels * 4);
        }
        pictures.push_back(std::move(entry));
    }
    return pictures;
}

void HandOverLargeIcon(QWidget& window, LargeIconPictures pictures) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window.windowHandle() || !window.isVisible()) return;
    const xcb_atom_t atom = IconAtom(connection);
    if (atom == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The request's own six words, and the length word of a big request.
    constexpr std::size_t kRequestWords = 7;
    const std::size_t longest = xcb_get_maximum_request_length(connection);
    for (std::vector<std::uint32_t>& entry : pictures) {
        if (entry.size() + kRequestWords > longest) break;
        // The request is written out, or copied into xcb's buffer, before this returns.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, atom, XCB_ATOM_CARDINAL, 32,
                            static_cast<std::uint32_t>(entry.size()), entry.data());
        // Let go at once: the 512 alone is a megabyte.
        std::vector<std::uint32_t>().swap(entry);
    }
    xcb_flush(connection);
}

}  // namespace orbillo
