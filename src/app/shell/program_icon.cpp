// The window's icon: the pictures of every size, read when they are asked for.
#include "app/shell/program_icon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <cstddef>

namespace orbillo {

namespace {

struct IconPicture {
    int side;
    const char* file;
};

// From a title bar's 16 pixels to a task switcher's 512. The 512 is the 256's twin; its
// name's "@2x" makes the reader call it 256 pixels at double density, which is undone here.
constexpr std::array<IconPicture, 9> kPictures{{
    {16, ":/pictures/icon_16.png"},
    {22, ":/pictures/icon_22.png"},
    {24, ":/pictures/icon_24.png"},
    {32, ":/pictures/icon_32.png"},
    {48, ":/pictures/icon_48.png"},
    {64, ":/pictures/icon_64.png"},
    {128, ":/pictures/icon_128.png"},
    {256, ":/pictures/icon_256.png"},
    {512, ":/pictures/icon_256@2x.png"},
}};

// The sizes the window is made with: some 35 kB of pixels together.
constexpr std::size_t kListedPictures = kPictures.size() - kLargeIconSides.size();

const IconPicture& Fitting(int wanted) {
    for (const IconPicture& picture : kPictures) {
        if (picture.side >= wanted) return picture;
    }
    return kPictures.back();
}

// The pictures are straight-alpha PNGs, which the PNG reader decodes into the 32-bit ARGB
// that X11's icon property carries, and they stay in it: a pixmap made the usual way is
// converted to premultiplied pixels, and back for the window system, and Qt converts a
// picture as large as the 512 in its global thread pool, whose threads each start an event
// loop with descriptors of its own; with few descriptors left, GLib ended the run.
bool Read(const IconPicture& wanted, QImage& picture) {
    QImageReader reader(QString::fromLatin1(wanted.file), "png");
    if (!reader.read(&picture) || picture.format() != QImage::Format_ARGB32 ||
        picture.size() != QSize(wanted.side, wanted.side)) {
        return false;
    }
    picture.setDevicePixelRatio(1.0);
    return true;
}

// QIcon's own engine reads a picture as it is added and, on a scaled screen, adds the @2x twin
// of each and hands out each size enlarged by the scale: a window at 2x told the window manager
// of 32 to 1024 pixels, each twice. This one lists the sizes and reads a picture when asked,
// keeping none but those it was handed: a picture is read again when asked for again.
class ProgramIconEngine final : public QIconEngine {
public:
    explicit ProgramIconEngine(const QList<QImage>& listed) : listed_(listed) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = Fitting(qMax(size.width(), size.height())).side;
        return QSize(side, side).boundedTo(size);
    }

    // The smallest picture at least as large as asked, made smaller when none is the size.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (size.isEmpty()) return QPixmap();
        const IconPicture& fitting = Fitting(qMax(size.width(), size.height()));
        QImage picture = Given(fitting.side);
        if (picture.isNull() && !Read(fitting, picture)) return QPixmap();
        if (picture.size() != size) {
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return QPixmap::fromImage(std::move(picture), Qt::NoFormatConversion);
    }

    // Asked in the window's own pixels times its scale, it answers with the picture of the
    // window's own size: the window system's pixels are the pictures' pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (scale <= 1.0) return pixmap(size, mode, state);
        return pixmap((size.toSizeF() / scale).toSize(), mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (std::size_t i = 0; i < kListedPictures; ++i)
            sizes.append(QSize(kPictures[i].side, kPictures[i].side));
        return sizes;
    }

    QIconEngine* clone() const override { return new ProgramIconEngine(listed_); }
    QString key() const override { return QStringLiteral("orbillo-program-icon"); }

private:
    QImage Given(int side) const {
        for (const QImage& picture : listed_) {
            if (picture.width() == side) return picture;
        }
        return QImage();
    }

    QList<QImage> listed_;
};

}  // namespace

QIcon ProgramIcon(const QList<QImage>& listed) { return QIcon(new ProgramIconEngine(listed)); }

QList<QImage> ReadListedIconPictures() {
    QList<QImage> pictures;
    for (std::size_t i = 0; i < kListedPictures; ++i) {
        QImage picture;
        if (Read(kPictures[i], picture)) pictures.append(picture);
    }
    return pictures;
}

bool ReadIconPicture(int side, QImage& picture) {
    for (const IconPicture& candidate : kPictures) {
        if (candidate.side == side) return Read(candidate, picture);
    }
    return false;
}

}  // namespace orbillo
