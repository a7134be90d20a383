// The game's icon as the window carries it: every size a desktop asks for, 16 to 512 pixels.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <array>

namespace orbillo {

// The sizes of a title bar, a panel and a small task list, 16 to 64 pixels, which the window
// is made with. Each is its own picture, read only when the window system asks for it; the
// sizes are the window system's pixels at every scale, since a window manager picks the one it
// draws by its own screen, so a scaled window hands over the same pictures, never their
// enlargements. A size it does not list is still read when asked for. Handed the pictures of
// ReadListedIconPictures, it reads none of those.
QIcon ProgramIcon(const QList<QImage>& listed = {});

// The pictures of the sizes ProgramIcon lists, smallest first; on any thread.
QList<QImage> ReadListedIconPictures();

// A task switcher's sizes, which wait until the window is drawn (HandOverLargeIcon): 1.3 MB of
// pixels, decoded and sent as the window was made, they held up its first paint.
inline constexpr std::array<int, 3> kLargeIconSides{128, 256, 512};

// Reads the picture of one of the icon's sizes into `picture`, in the straight 32-bit ARGB
// that X11's icon property carries: into the picture's own memory when it already has that
// size and format. False when there is no such picture, or it could not be read.
bool ReadIconPicture(int side, QImage& picture);

}  // namespace orbillo
