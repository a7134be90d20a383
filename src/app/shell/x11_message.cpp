// The message window on Qt's own X connection. Qt's event thread reads its events with every
// other; a native event filter takes those of this window before Qt, which knows nothing of it,
// would drop them, so the wait is an ordinary event loop of Qt's and a request to end reaches it.
#include "app/shell/x11_message.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/shell/termination_signals.h"

namespace orbillo {
namespace {

// The xcb library hands replies and errors over as malloc memory that the caller must free. The
// deleter here is a function pointer, so an empty Owned has to be given std::free too, as
// keyboard_ is.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// A null reply gives an empty Owned that tests false. For xcb_request_check the sense turns round:
// a value that tests true is an error.
template <typename Reply>
Owned<Reply> Take(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

// These are keysyms, not keycodes: IsClickKey looks a pressed keycode up in the server's keyboard
// mapping before it compares.
constexpr uint32_t kKeyReturn = 0xff0d;
constexpr uint32_t kKeyPadEnter = 0xff8d;
constexpr uint32_t kKeyEscape = 0xff1b;
constexpr uint32_t kKeySpace = 0x0020;
// Shift, Control and Alt: a click key with one of them is another key, as in the game's windows.
constexpr uint16_t kKeyModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr uint8_t kLeftButton = 1;

// Waits for the server's answer. The 0 lets the server create a name it does not know yet, so
// XCB_ATOM_NONE comes back only when the request itself fails.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto reply = Take(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Null when the root window belongs to no screen of this connection; Open then fails before it has
// made anything.
xcb_screen_t* ScreenOf(xcb_connection_t* connection, xcb_window_t root) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it)) {
        if (it.data->root == root) return it.data;
    }
    return nullptr;
}

struct FontSize {
    int ascent = 0;
    int descent = 0;
};

// Open must succeed before the filter is installed and the loop runs: Draw uses the window, the
// graphics context and the measures made there. A failed Open leaves what it had made to the
// destructor.
class MessageWindow : public QAbstractNativeEventFilter {
public:
    MessageWindow(xcb_connection_t* connection, const X11Message& message)
        : connection_(connection), message_(message) {}

    // Frees only what exists: an id is reset to its empty value when its creation fails or the
    // window is destroyed from outside. The flush is needed because xcb only buffers requests, and
    // the window could otherwise stay on the screen after the wait.
    ~MessageWindow() override {
        if (window_ != XCB_WINDOW_NONE) xcb_destroy_window(connection_, window_);
        if (gc_ != 0) xcb_free_gc(connection_, gc_);
        if (font_ != 0) xcb_close_font(connection_, font_);
        xcb_flush(connection_);
    }

    // The order matters: the font comes before Measure, which asks the server for text widths in
    // it, and the size comes before the place and the creation.
    bool Open(xcb_window_t root) {
        xcb_screen_t* screen = ScreenOf(connection_, root);
        if (!screen || !OpenFont()) return false;
        black_ = screen->black_pixel;
        white_ = screen->white_pixel;
        // Also fetches the atoms of the close protocol, which Describe writes to the window.
        ReadKeyboard();
        Measure();

        // Each axis is decided by itself: without a positive extent the screen's own extent is
        // used, starting at 0.
        const int areaX = message_.areaWidth > 0 ? message_.areaX : 0;
        const int areaY = message_.areaHeight > 0 ? message_.areaY : 0;
        const int areaWidth = message_.areaWidth > 0 ? message_.areaWidth : screen->width_in_pixels;
        const int areaHeight =
            message_.areaHeight > 0 ? message_.areaHeight : screen->height_in_pixels;
        // With an area 800 wide at 100, a window 300 wide opens at 100 + 250 = 350. One 900 wide
        // would give a negative offset, so it starts at the area's edge, 100.
        const int x = areaX + std::max(0, (areaWidth - width_) / 2);
        const int y = areaY + std::max(0, (areaHeight - height_) / 2);

        window_ = xcb_generate_id(connection_);
        // The values must stand in the order of their mask bits: back pixel, border pixel, event
        // mask. The structure events are what bring the destroy notice.
        const uint32_t values[] = {white_, black_,
                                   XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                                       XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                       XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        const xcb_void_cookie_t made = xcb_create_window_checked(
            connection_, XCB_COPY_FROM_PARENT, window_, root, int16_t(x), int16_t(y),
            uint16_t(width_), uint16_t(height_), 1, XCB_WINDOW_CLASS_INPUT_OUTPUT,
            screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK,
            values);
        // Waits for the server's verdict. The id is dropped on an error, so that the destructor
        // does not destroy a window that was never made.
        if (auto error = Take(xcb_request_check(connection_, made))) {
            window_ = XCB_WINDOW_NONE;
            return false;
        }
        gc_ = xcb_generate_id(connection_);
        const uint32_t gcValues[] = {black_, white_, font_};
        xcb_create_gc(connection_, gc_, window_,
                      XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, gcValues);
        // The properties are set before the window is mapped, since a window manager reads them
        // when it first takes charge of the window.
        Describe(x, y);
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
        return true;
    }

    // Returning true keeps an event from Qt, returning false passes it on. So each case first
    // compares the window, and Qt's own windows go on getting their events.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, as a window manager's close request
        // is; it is masked off so that such events match their case too.
        switch (event->response_type & ~0x80) {
            case XCB_EXPOSE: {
                const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
                if (expose->window != window_) return false;
                // The count tells how many expose events still follow. Draw paints the whole
                // window, so once, at the last of them, is enough.
                if (expose->count == 0) Draw();
                return true;
            }
            case XCB_BUTTON_RELEASE: {
                const auto* button = reinterpret_cast<const xcb_button_release_event_t*>(event);
                if (button->event != window_) return false;
                // The position is not looked at: releasing the left button anywhere in the window
                // closes it, not only on the drawn button.
                if (button->detail == kLeftButton) Close();
                return true;
            }
            case XCB_BUTTON_PRESS:
                return reinterpret_cast<const xcb_button_press_event_t*>(event)->event == window_;
            case XCB_KEY_PRESS: {
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                if (key->event != window_) return false;
                // Caps Lock has a bit of its own outside kKeyModifiers, so a click key still works
                // while it is on.
                if (!(key->state & kKeyModifiers) && IsClickKey(key->detail)) Close();
                return true;
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
                if (client->window != window_) return false;
                // The first data word names the protocol. Other client messages to this window are
                // swallowed without effect.
                if (client->type == protocols_ && client->data.data32[0] == deleteWindow_) {
                    Close();
                }
                return true;
            }
            case XCB_DESTROY_NOTIFY: {
                const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
                if (destroyed->window != window_) return false;
                // Destroyed by someone else (xkill): nothing is left to close.
                window_ = XCB_WINDOW_NONE;
                Close();
                return true;
            }
            default:
                return false;
        }
    }

    QEventLoop& Loop() { return loop_; }

private:
    bool OpenFont() {
        // Every X server has "fixed" built in, whatever fonts are installed.
        static const char kFont[] = "fixed";
        font_ = xcb_generate_id(connection_);
        // The length leaves out the terminating zero: 5 for "fixed".
        const xcb_void_cookie_t opened =
            xcb_open_font_checked(connection_, font_, sizeof kFont - 1, kFont);
        if (auto error = Take(xcb_request_check(connection_, opened))) {
            font_ = 0;
            return false;
        }
        const auto info =
            Take(xcb_query_font_reply(connection_, xcb_query_font(connection_, font_), nullptr));
        // Here the font is open already; font_ keeps its id so that the destructor closes it.
        if (!info) return false;
        fontSize_ = {info->font_ascent, info->font_descent};
        return true;
    }

    // Each byte counts as one character, as it does in the drawing request Text uses, so measured
    // and drawn widths agree. Every call waits for the server; a failed query counts as width 0.
    int TextWidth(const std::string& text) const {
        if (text.empty()) return 0;
        std::vector<xcb_char2b_t> chars;
        for (const char c : text) chars.push_back({0, uint8_t(c)});
        const auto extents = Take(xcb_query_text_extents_reply(
            connection_,
            xcb_query_text_extents(connection_, font_, uint32_t(chars.size()), chars.data()),
            nullptr));
        return extents ? int(extents->overall_width) : 0;
    }

    // Everything in lines of the font, so a larger font gives a larger window of the same look.
    void Measure() {
        // With ascent 11 and descent 2 a line is 15, the margin 22 and the button 15 + 7 + 4 = 26
        // high. Three lines of text then give a height of 22 + 45 + 15 + 26 + 22 = 130, where the
        // single 15 is the gap above the button.
        line_ = fontSize_.ascent + fontSize_.descent + 2;
        margin_ = line_ * 3 / 2;
        int widest = 0;
        for (const std::string& line : message_.lines) widest = std::max(widest, TextWidth(line));
        okWidth_ = TextWidth(kOk) + 4 * line_;
        okHeight_ = line_ + line_ / 2 + 4;
        width_ = std::max(widest, okWidth_) + 2 * margin_;
        height_ = margin_ + int(message_.lines.size()) * line_ + line_ + okHeight_ + margin_;
    }

    // If the mapping cannot be read, keyboard_ stays empty and no key closes the window; the mouse
    // and the window manager's close still do.
    void ReadKeyboard() {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        firstKeycode_ = setup->min_keycode;
        const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
        keyboard_ = Take(xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, firstKeycode_, count), nullptr));
        protocols_ = Atom(connection_, "WM_PROTOCOLS");
        deleteWindow_ = Atom(connection_, "WM_DELETE_WINDOW");
    }

    // The mapping is one flat table with a fixed number of keysyms per key. With first keycode 8
    // and 7 keysyms per key, keycode 36 starts at (36 - 8) * 7 = 196, and entries 196 and 197 are
    // compared. The check against the length keeps the search inside the table.
    bool IsClickKey(xcb_keycode_t keycode) const {
        if (!keyboard_ || keycode < firstKeycode_) return false;
        const int perKey = keyboard_->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(keyboard_.get());
        const int length = xcb_get_keyboard_mapping_keysyms_length(keyboard_.get());
        const int first = (keycode - firstKeycode_) * perKey;
        // The key's own symbol, and its shifted one, which is where a keypad's Enter may stand.
        for (int i = first; i < first + std::min(perKey, 2) && i < length; ++i) {
            switch (keysyms[i]) {
                case kKeyReturn:
                case kKeyPadEnter:
                case kKeyEscape:
                case kKeySpace:
                    return true;
                default:
                    break;
            }
        }
        return false;
    }

    // The count is in units of the format, not in bytes: characters for 8, 32-bit words for 32.
    void Property(const char* name, xcb_atom_t type, uint8_t format, uint32_t count,
                  const void* data) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, Atom(connection_, name),
                            type, format, count, data);
    }

    // What a window manager needs: the title, the class the desktop knows the game by, a dialog
    // of one size where it was placed, that it takes the keys, and the close it is to ask for.
    void Describe(int x, int y) {
        const std::string& title = message_.title;
        Property("WM_NAME", XCB_ATOM_STRING, 8, uint32_t(title.size()), title.data());
        Property("_NET_WM_NAME", Atom(connection_, "UTF8_STRING"), 8, uint32_t(title.size()),
                 title.data());
        // The property holds two strings, instance and class, each closed by a zero byte. They are
        // built as std::string so that size() counts both zeros.
        const std::string windowClass = std::string("orbillo") + '\0' + message_.windowClass + '\0';
        Property("WM_CLASS", XCB_ATOM_STRING, 8, uint32_t(windowClass.size()), windowClass.data());
        Property("WM_PROTOCOLS", XCB_ATOM_ATOM, 32, 1, &deleteWindow_);
        const xcb_atom_t dialog = Atom(connection_, "_NET_WM_WINDOW_TYPE_DIALOG");
        Property("_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, 32, 1, &dialog);
        // WM_NORMAL_HINTS: a position and size the program chose, a minimum and maximum of that
        // size.
        enum : uint32_t { kProgramPosition = 4, kProgramSize = 8, kMinimum = 16, kMaximum = 32 };
        // The order is fixed: flags, place, size, minimum, maximum. The other nine words stay zero
        // and no flag announces them. Equal minimum and maximum ask the window manager not to
        // offer resizing.
        const uint32_t hints[18] = {kProgramPosition | kProgramSize | kMinimum | kMaximum,
                                    uint32_t(x),
                                    uint32_t(y),
                                    uint32_t(width_),
                                    uint32_t(height_),
                                    uint32_t(width_),
                                    uint32_t(height_),
                                    uint32_t(width_),
                                    uint32_t(height_)};
        Property("WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        // WM_HINTS: it takes input, and starts in the normal state.
        enum : uint32_t { kInputHint = 1, kStateHint = 2, kNormalState = 1 };
        const uint32_t wmHints[9] = {kInputHint | kStateHint, 1, kNormalState};
        Property("WM_HINTS", XCB_ATOM_WM_HINTS, 32, 9, wmHints);
    }

    // Draws from the baseline, not the top, and fills the background behind the characters. The
    // request holds its length in one byte, so a longer text is cut at 255 characters.
    void Text(int x, int baseline, const std::string& text) {
        xcb_image_text_8(connection_, uint8_t(std::min<size_t>(text.size(), 255)), window_, gc_,
                         int16_t(x), int16_t(baseline), text.data());
    }

    void Draw() {
        int baseline = margin_ + fontSize_.ascent;
        for (const std::string& line : message_.lines) {
            Text(margin_, baseline, line);
            baseline += line_;
        }
        // The button it closes by, drawn as a default button: a frame of two lines.
        const int left = (width_ - okWidth_) / 2;
        const int top = height_ - margin_ - okHeight_;
        // An X rectangle outline covers one pixel more than its width. A button 72 wide at 136 has
        // its outer frame on 136 to 207 and its inner one on 137 to 206, hence the 1 and the 3
        // taken off.
        const xcb_rectangle_t frames[] = {
            {int16_t(left), int16_t(top), uint16_t(okWidth_ - 1), uint16_t(okHeight_ - 1)},
            {int16_t(left + 1), int16_t(top + 1), uint16_t(okWidth_ - 3), uint16_t(okHeight_ - 3)}};
        xcb_poly_rectangle(connection_, window_, gc_, 2, frames);
        const int textTop = top + (okHeight_ - fontSize_.ascent - fontSize_.descent) / 2;
        Text(left + (okWidth_ - TextWidth(kOk)) / 2, textTop + fontSize_.ascent, kOk);
        // Without the flush the drawing could wait in xcb's buffer while the loop sleeps.
        xcb_flush(connection_);
    }

    // Only ends the wait; the window itself goes when ShowX11Message returns and the MessageWindow
    // is destroyed.
    void Close() { loop_.quit(); }

    static constexpr const char* kOk = "OK";

    xcb_connection_t* connection_;
    // Refers to the caller's message, which Draw reads at every repaint, so it must outlive this
    // object.
    const X11Message& message_;
    QEventLoop loop_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_gcontext_t gc_ = 0;
    xcb_font_t font_ = 0;
    FontSize fontSize_;
    uint32_t black_ = 0;
    uint32_t white_ = 0;
    xcb_keycode_t firstKeycode_ = 0;
    Owned<xcb_get_keyboard_mapping_reply_t> keyboard_{nullptr, &std::free};
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
    int line_ = 0;
    int margin_ = 0;
    int okWidth_ = 0;
    int okHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace

// Blocks until the message is closed. False means that it could not be shown or waited for; true
// says only that the wait is over, whether by the player, the window's destruction or a request to
// end.
bool ShowX11Message(xcb_connection_t* connection, xcb_window_t root, const X11Message& message) {
    MessageWindow window(connection, message);
    if (!window.Open(root)) return false;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) return false;
    dispatcher->installNativeEventFilter(&window);
    // Lives only for this wait. A request that came before it is handed to the loop as well, so
    // the message then closes at once instead of holding up the end.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::requested, &window.Loop(),
                     &QEventLoop::quit);
    window.Loop().exec();
    dispatcher->removeNativeEventFilter(&window);
    return true;
}

}  // namespace orbillo
