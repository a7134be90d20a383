// Draws every bitmap Orbillo ships (ball sprites, poster, help backdrop, icons, cursors) so the
// art lives as code and can be redrawn at any scale.
//
// Usage: orbillo-picture-gen <output-folder>
//
// Each picture is written twice: "name.png" at its nominal size and "name@2x.png" drawn natively
// at double size, which Qt picks up automatically on high-DPI screens. Output is byte-for-byte
// stable between runs (the only noise comes from a fixed-seed generator and no timestamps are
// written), so regenerating the pictures never shows up as a spurious change.

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTextStream>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "app/presentation/qt_color.h"
#include "core/presentation/colors.h"

namespace {

// Small deterministic generator; std distributions are not guaranteed identical across standard
// libraries, and the pictures must not change when the toolchain does.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint32_t next() {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }

    // Uniform in [0, 1).
    double unit() { return next() / 4294967296.0; }

    // Uniform integer in [lo, hi].
    int between(int lo, int hi) { return lo + static_cast<int>(next() % (hi - lo + 1)); }

private:
    std::uint64_t state_;
};

// The game's seven ball colours; the index is the colour number used in sprite names.
const std::array<QColor, orbillo::kColorCount> kBallColours = [] {
    std::array<QColor, orbillo::kColorCount> colours;
    for (int c = 0; c < orbillo::kColorCount; ++c)
        colours[c] = orbillo::ToQColor(orbillo::kBallColors[c]);
    return colours;
}();

// The face grey of the board, whose three parts are alike.
constexpr int kBoardBackground = orbillo::PartsOf(orbillo::kFaceColor).red;

QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor scaled(const QColor& c, qreal f) {
    return QColor::fromRgbF(c.redF() * f, c.greenF() * f, c.blueF() * f, c.alphaF());
}

QColor withAlpha(QColor c, qreal a) {
    c.setAlphaF(a);
    return c;
}

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// ---------------------------------------------------------------------------------------------
// Balls

// A soft elliptical contact shadow; strength is the opacity at its centre.
void drawShadow(QPainter& p, QPointF centre, qreal rx, qreal ry, qreal strength) {
    p.save();
    p.translate(centre);
    p.scale(rx, ry);
    QRadialGradient g(QPointF(0, 0), 1.0);
    g.setColorAt(0.0, withAlpha(kBlack, strength));
    g.setColorAt(0.45, withAlpha(kBlack, strength * 0.7));
    g.setColorAt(1.0, withAlpha(kBlack, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
}

// Outline of a ball in unit coordinates. A squashed ball presses flat against the floor, so its
// lower half is drawn as a superellipse rather than a plain half ellipse.
QPainterPath ballOutline(bool flatBottom) {
    QPainterPath path;
    if (!flatBottom) {
        path.addEllipse(QPointF(0, 0), 1.0, 1.0);
        return path;
    }
    constexpr int kSteps = 128;
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kExponent = 2.0 / 2.8;  // 2/n for a superellipse of degree n
    QPolygonF poly;
    for (int i = 0; i < kSteps; ++i) {
        const double a = 2.0 * kPi * i / kSteps;
        const double c = std::cos(a), s = std::sin(a);
        if (s <= 0) {
            poly << QPointF(c, s);
        } else {
            poly << QPointF(std::copysign(std::pow(std::abs(c), kExponent), c),
                            std::pow(s, kExponent));
        }
    }
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

// A glossy ball filling the ellipse with the given centre and radii, lit from the upper left.
// Everything is drawn in the unit circle and stretched, so a squashed ball keeps the same
// lighting and a highlight that squashes with it.
void drawBall(QPainter& p, QPointF centre, qreal rx, qreal ry, const QColor& base,
              bool flatBottom = false) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centre);
    p.scale(rx, ry);
    p.setPen(Qt::NoPen);

    const QPainterPath outline = ballOutline(flatBottom);

    // Body: light falls off from a point up and to the left of the centre. The plain colour
    // covers the middle of the face, so the ball's typical pixel is the colour itself rather
    // than a darker or paler tint of it.
    const QPointF light(-0.36, -0.40);
    QRadialGradient body(light, 1.50, light);
    body.setColorAt(0.00, mix(base, kWhite, 0.55));
    body.setColorAt(0.12, mix(base, kWhite, 0.22));
    body.setColorAt(0.28, base);
    body.setColorAt(0.52, base);
    body.setColorAt(0.72, scaled(base, 0.80));
    body.setColorAt(0.88, scaled(base, 0.56));
    body.setColorAt(1.00, scaled(base, 0.38));
    p.setBrush(body);
    p.drawPath(outline);

    p.setClipPath(outline);

    // Light bounced up from the ground brightens the lower rim a little; this is what makes the
    // ball look round instead of like a shaded disc.
    QRadialGradient bounce(QPointF(0.30, 1.05), 0.85);
    bounce.setColorAt(0.0, withAlpha(mix(base, kWhite, 0.35), 0.55));
    bounce.setColorAt(1.0, withAlpha(mix(base, kWhite, 0.35), 0.0));
    p.setBrush(bounce);
    p.drawPath(outline);

    // Edge darkening all around, so the silhouette stays crisp against the grey board.
    QRadialGradient rim(QPointF(0, 0), 1.0);
    rim.setColorAt(0.00, withAlpha(kBlack, 0.0));
    rim.setColorAt(0.82, withAlpha(kBlack, 0.0));
    rim.setColorAt(0.95, withAlpha(kBlack, 0.12));
    rim.setColorAt(1.00, withAlpha(kBlack, 0.30));
    p.setBrush(rim);
    p.drawPath(outline);

    // Highlight: a soft halo of window light with a small, nearly hard-edged core.
    p.save();
    p.translate(-0.36, -0.45);
    p.rotate(-32);
    p.scale(0.44, 0.29);
    QRadialGradient halo(QPointF(0, 0), 1.0);
    halo.setColorAt(0.00, withAlpha(kWhite, 0.70));
    halo.setColorAt(0.50, withAlpha(kWhite, 0.35));
    halo.setColorAt(1.00, withAlpha(kWhite, 0.0));
    p.setBrush(halo);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    QRadialGradient core(QPointF(0, 0), 0.62);
    core.setColorAt(0.00, withAlpha(kWhite, 1.0));
    core.setColorAt(0.60, withAlpha(kWhite, 0.92));
    core.setColorAt(1.00, withAlpha(kWhite, 0.0));
    p.setBrush(core);
    p.drawEllipse(QPointF(0, 0), 0.62, 0.62);
    p.restore();

    p.restore();
}

// Fills an opaque image with the board grey plus a faint, fixed grain. The grain depends only on
// the picture size, so every frame of a ball shares the same background pixels and the board
// does not shimmer while a ball is animating.
void fillBoardGrey(QImage& img) {
    Rng rng(0x0B1770u + static_cast<std::uint64_t>(img.width()) * 7919u);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int v = kBoardBackground + rng.between(-1, 1) + rng.between(-1, 1);
            line[x] = qRgb(v, v, v);
        }
    }
}

// Board sprite frames: 0 resting in the middle, 1 lifted (mid-bounce), 2 squashed on the floor.
void paintBoardBall(QPainter& p, const QColor& colour, int frame) {
    switch (frame) {
        case 0:
            drawShadow(p, QPointF(18.6, 31.6), 12.5, 3.6, 0.42);
            drawBall(p, QPointF(18, 18), 14, 14, colour);
            break;
        case 1:
            // The ground has not moved, so the shadow stays put but shrinks and fades.
            drawShadow(p, QPointF(18.4, 32.0), 9.5, 2.7, 0.26);
            drawBall(p, QPointF(18, 14.5), 14, 14, colour);
            break;
        default:
            drawShadow(p, QPointF(18.0, 35.2), 18.0, 2.8, 0.50);
            drawBall(p, QPointF(18, 25.6), 16.8, 10.4, colour, true);
            break;
    }
}

void paintPreviewBall(QPainter& p, const QColor& colour) {
    drawShadow(p, QPointF(12.4, 20.8), 8.4, 2.5, 0.40);
    drawBall(p, QPointF(12, 11.6), 9.4, 9.4, colour);
}

// ---------------------------------------------------------------------------------------------
// Text

QFont displayFont(const QString& family, qreal pixelSize, bool italic = false) {
    QFont f(family);
    f.setPixelSize(qRound(pixelSize));  // paths are scaled afterwards, so integer is fine
    f.setBold(true);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::NoSubpixelAntialias);
    const QFontInfo info(f);
    if (info.family() != family) {
        QTextStream(stderr) << "warning: font \"" << family << "\" not found, using \""
                            << info.family() << "\"\n";
    }
    return f;
}

// Text as an outline centred horizontally on cx with its baseline at y; as a path it scales
// cleanly to @2x and does not depend on the platform's glyph rasteriser settings.
QPainterPath textPath(const QString& text, const QFont& font, qreal cx, qreal baseline) {
    QPainterPath path;
    path.addText(QPointF(0, baseline), font, text);
    const QRectF box = path.boundingRect();
    path.translate(cx - box.center().x(), 0);
    return path;
}

// ---------------------------------------------------------------------------------------------
// Poster (side panel, 276 x 395)

void paintPoster(QPainter& p) {
    const qreal w = 276, h = 395;
    const qreal horizon = 238;

    // Sky: light and nearly flat at the top, where the score is drawn over it in ball colours.
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.00, QColor(214, 220, 229));
    sky.setColorAt(0.25, QColor(210, 217, 229));
    sky.setColorAt(0.70, QColor(184, 198, 222));
    sky.setColorAt(1.00, QColor(150, 170, 208));
    p.fillRect(QRectF(0, 0, w, horizon), sky);

    // Table top the balls stand on.
    QLinearGradient table(0, horizon, 0, h);
    table.setColorAt(0.00, QColor(58, 70, 118));
    table.setColorAt(0.35, QColor(44, 54, 98));
    table.setColorAt(1.00, QColor(26, 31, 62));
    p.fillRect(QRectF(0, horizon, w, h - horizon), table);

    // Faint receding board lines, a nod to the playing field.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF vanish(w / 2, horizon - 150);
    for (int i = -9; i <= 9; ++i) {
        const QPointF foot(w / 2 + i * 44.0, h + 40);
        const qreal t = (horizon - vanish.y()) / (foot.y() - vanish.y());
        const QPointF top = vanish + (foot - vanish) * t;
        QLinearGradient fade(top, foot);
        fade.setColorAt(0.0, withAlpha(kWhite, 0.0));
        fade.setColorAt(1.0, withAlpha(kWhite, 0.10));
        p.setPen(QPen(QBrush(fade), 1.0));
        p.drawLine(top, foot);
    }
    for (int k = 0; k < 7; ++k) {
        // Spacing grows towards the viewer.
        const qreal y = horizon + 6 + 160 * std::pow(k / 6.0, 1.7);
        p.setPen(QPen(withAlpha(kWhite, 0.03 + 0.06 * k / 6.0), 1.0));
        p.drawLine(QPointF(0, y), QPointF(w, y));
    }
    // Soft glow along the horizon line.
    QLinearGradient glow(0, horizon - 1, 0, horizon + 14);
    glow.setColorAt(0.0, withAlpha(QColor(200, 215, 255), 0.35));
    glow.setColorAt(1.0, withAlpha(QColor(200, 215, 255), 0.0));
    p.fillRect(QRectF(0, horizon, w, 14), glow);
    p.restore();

    // Title.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFont titleFont = displayFont(QStringLiteral("Liberation Serif"), 66);
    const QPainterPath title = textPath(QStringLiteral("Orbillo"), titleFont, w / 2, 148);
    const QRectF tb = title.boundingRect();

    // Blurred drop shadow from a few offset, faint copies.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        const qreal d = 1.0 + i * 0.7;
        p.setBrush(withAlpha(QColor(20, 30, 70), 0.07));
        p.drawPath(title.translated(d * 0.6, d));
    }
    QLinearGradient ink(0, tb.top(), 0, tb.bottom());
    ink.setColorAt(0.00, QColor(70, 96, 178));
    ink.setColorAt(0.50, QColor(32, 46, 118));
    ink.setColorAt(1.00, QColor(20, 26, 72));
    p.setBrush(ink);
    p.setPen(QPen(withAlpha(kWhite, 0.85), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(title);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(title);

    // Gloss on the upper half of the letters, matching the balls.
    p.save();
    p.setClipPath(title);
    QLinearGradient sheen(0, tb.top(), 0, tb.top() + tb.height() * 0.5);
    sheen.setColorAt(0.0, withAlpha(kWhite, 0.45));
    sheen.setColorAt(1.0, withAlpha(kWhite, 0.05));
    p.fillRect(QRectF(tb.left(), tb.top(), tb.width(), tb.height() * 0.48), sheen);
    p.restore();

    // Tag line.
    const QFont tagFont = displayFont(QStringLiteral("Liberation Sans"), 12, true);
    const QPainterPath tag =
        textPath(QStringLiteral("five in a row and they are gone"), tagFont, w / 2, 178);
    p.setBrush(QColor(52, 66, 120));
    p.drawPath(tag);
    p.restore();

    // Seven balls, one of each colour: a back row of three nestled behind a front row of four.
    struct Placed {
        QPointF centre;
        qreal r;
        int colour;
    };
    const std::array<Placed, 7> balls = {{
        {{84, 262}, 19, 2},
        {{138, 258}, 19, 5},
        {{192, 262}, 19, 4},
        {{56, 302}, 23, 0},
        {{110, 306}, 23, 6},
        {{166, 306}, 23, 1},
        {{220, 302}, 23, 3},
    }};

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Reflections in the polished table first, then shadows, then the balls themselves. Only
    // the front row is mirrored: the back row's reflections would peek out between the front
    // balls as muddy ghosts.
    for (const Placed& b : balls) {
        if (b.centre.y() < 280) continue;
        const qreal floor = b.centre.y() + b.r;
        p.save();
        p.translate(0, 2 * floor);
        p.scale(1, -1);
        p.setOpacity(0.22);
        drawBall(p, b.centre, b.r, b.r, kBallColours[b.colour]);
        p.restore();
    }
    // Fade the reflections out with distance from the balls.
    QLinearGradient reflFade(0, 280, 0, h);
    reflFade.setColorAt(0.0, withAlpha(QColor(26, 31, 62), 0.0));
    reflFade.setColorAt(0.75, withAlpha(QColor(26, 31, 62), 0.85));
    reflFade.setColorAt(1.0, QColor(26, 31, 62));
    p.fillRect(QRectF(0, 326, w, h - 326), reflFade);
    for (const Placed& b : balls) {
        drawShadow(p, QPointF(b.centre.x() + 3, b.centre.y() + b.r - 1), b.r * 0.95, b.r * 0.22,
                   0.55);
    }
    for (const Placed& b : balls) {
        drawBall(p, b.centre, b.r, b.r, kBallColours[b.colour]);
    }
    p.restore();

    // A faint vignette to settle the lower corners.
    QRadialGradient vignette(QPointF(w / 2, h * 0.42), h * 0.75);
    vignette.setColorAt(0.6, withAlpha(kBlack, 0.0));
    vignette.setColorAt(1.0, withAlpha(kBlack, 0.28));
    p.fillRect(QRectF(0, horizon, w, h - horizon), vignette);
}

// ---------------------------------------------------------------------------------------------
// Help backdrop (1024 x 437; only the left part is shown, under red text)

void paintHelp(QPainter& p, int scale) {
    const int w = 1024, h = 437;
    const int pw = w * scale, ph = h * scale;

    // Paper: a warm base with slow, blotchy variation and a fine grain, both fixed-seed. The
    // blotches come from a coarse random grid blended smoothly, laid out in logical units so the
    // @2x picture shows the same paper.
    const int cell = 48;
    const int gw = w / cell + 2, gh = h / cell + 2;
    std::vector<double> grid(static_cast<std::size_t>(gw * gh));
    Rng blotches(0x9A9E5u);
    for (double& v : grid) v = blotches.unit() * 2.0 - 1.0;
    auto at = [&](int gx, int gy) { return grid[static_cast<std::size_t>(gy * gw + gx)]; };
    auto smooth = [](double t) { return t * t * (3.0 - 2.0 * t); };

    QImage paper(pw, ph, QImage::Format_RGB32);
    Rng grain(0x6A41Eu + static_cast<std::uint64_t>(scale));
    for (int y = 0; y < ph; ++y) {
        auto* line = reinterpret_cast<QRgb*>(paper.scanLine(y));
        const double ly = (y + 0.5) / scale / cell;
        const int gy = static_cast<int>(ly);
        const double fy = smooth(ly - gy);
        for (int x = 0; x < pw; ++x) {
            const double lx = (x + 0.5) / scale / cell;
            const int gx = static_cast<int>(lx);
            const double fx = smooth(lx - gx);
            const double top = at(gx, gy) + (at(gx + 1, gy) - at(gx, gy)) * fx;
            const double bottom = at(gx, gy + 1) + (at(gx + 1, gy + 1) - at(gx, gy + 1)) * fx;
            const double blotch = top + (bottom - top) * fy;
            // Grain only on a few pixels: paper fleck without making the file incompressible.
            const double fleck = grain.unit() < 0.12 ? (grain.unit() - 0.5) * 5.0 : 0.0;
            const double n = blotch * 3.0 + fleck;
            line[x] = qRgb(qBound(0, qRound(250 + n), 255), qBound(0, qRound(244 + n), 255),
                           qBound(0, qRound(226 + n * 1.2), 255));
        }
    }
    p.drawImage(0, 0, paper);

    p.save();
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);

    // Slightly darker paper towards the right, where the motifs are and no text goes.
    QLinearGradient tone(560, 0, w, 0);
    tone.setColorAt(0.0, withAlpha(QColor(190, 160, 110), 0.0));
    tone.setColorAt(1.0, withAlpha(QColor(190, 160, 110), 0.22));
    p.fillRect(QRectF(560, 0, w - 560, h), tone);

    // Faint board lines and balls at the far right, like a watermark.
    const qreal gx0 = 724, gy0 = 70, step = 32;
    p.setPen(QPen(withAlpha(QColor(150, 120, 80), 0.18), 1.0));
    for (int i = 0; i <= 9; ++i) {
        p.drawLine(QPointF(gx0 + i * step, gy0), QPointF(gx0 + i * step, gy0 + 9 * step));
        p.drawLine(QPointF(gx0, gy0 + i * step), QPointF(gx0 + 9 * step, gy0 + i * step));
    }
    auto cellCentre = [&](int col, int row) {
        return QPointF(gx0 + (col + 0.5) * step, gy0 + (row + 0.5) * step);
    };
    p.setOpacity(0.26);
    // A diagonal line of five, about to vanish, plus a few strays.
    for (int k = 0; k < 5; ++k) drawBall(p, cellCentre(1 + k, 7 - k), 12, 12, kBallColours[0]);
    const std::array<std::array<int, 3>, 7> strays = {{
        {0, 1, 2},
        {3, 0, 6},
        {6, 2, 1},
        {4, 5, 5},
        {2, 3, 4},
        {6, 6, 3},
        {5, 8, 2},
    }};
    for (const auto& s : strays) drawBall(p, cellCentre(s[0], s[1]), 12, 12, kBallColours[s[2]]);
    p.setOpacity(1.0);
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// Program icon (transparent): four balls in a diamond cluster

void paintIcon(QPainter& p, qreal size) {
    p.save();
    p.scale(size / 32.0, size / 32.0);
    // Back to front, so each ball overlaps the one behind it. Radii leave a thin transparent
    // margin so the darkened rims are not clipped at 32 px.
    drawShadow(p, QPointF(16.5, 29.4), 10.5, 2.2, 0.30);
    drawBall(p, QPointF(16, 8.4), 7.6, 7.6, kBallColours[2]);
    drawBall(p, QPointF(8.4, 16), 7.6, 7.6, kBallColours[0]);
    drawBall(p, QPointF(23.6, 16), 7.6, 7.6, kBallColours[1]);
    drawBall(p, QPointF(16, 23.2), 7.8, 7.8, kBallColours[5]);
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// Dialog badges (drawn in a 32 x 32 square, transparent outside the disc, and stretched to the
// 71 x 31 pixels of their place in the name dialog)

constexpr int kBadgeWidth = 71;
constexpr int kBadgeHeight = 31;

void paintYellowDisc(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(16, 16);
    QRadialGradient g(QPointF(12, 10), 20, QPointF(11, 9));
    g.setColorAt(0.0, QColor(255, 252, 190));
    g.setColorAt(0.35, QColor(255, 226, 40));
    g.setColorAt(0.80, QColor(240, 190, 0));
    g.setColorAt(1.0, QColor(205, 150, 0));
    p.setBrush(g);
    p.setPen(QPen(QColor(150, 100, 0), 1.0));
    p.drawEllipse(c, 14.5, 14.5);
}

void paintOk(QPainter& p) {
    paintYellowDisc(p);
    // Exclamation mark: a bar narrowing downwards and a round dot.
    QPainterPath bar;
    bar.moveTo(13.0, 7.6);
    bar.cubicTo(13.0, 5.4, 19.0, 5.4, 19.0, 7.6);
    bar.lineTo(17.4, 19.2);
    bar.cubicTo(17.2, 20.6, 14.8, 20.6, 14.6, 19.2);
    bar.closeSubpath();
    bar.addEllipse(QPointF(16, 24.2), 2.5, 2.5);
    QLinearGradient blue(0, 5, 0, 27);
    blue.setColorAt(0.0, QColor(60, 110, 255));
    blue.setColorAt(1.0, QColor(10, 40, 190));
    p.setPen(QPen(QColor(0, 20, 110), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(blue);
    p.drawPath(bar);
}

void paintCancel(QPainter& p) {
    paintYellowDisc(p);
    const QLineF a(10.2, 10.2, 21.8, 21.8), b(21.8, 10.2, 10.2, 21.8);
    // Dark red underlay drawn wider gives the cross its outline.
    p.setPen(QPen(QColor(110, 0, 0), 5.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a);
    p.drawLine(b);
    p.setPen(QPen(QColor(225, 20, 20), 3.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a);
    p.drawLine(b);
    p.setPen(QPen(withAlpha(QColor(255, 150, 150), 0.7), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QLineF(10.6, 9.6, 21.0, 20.0));
    p.drawLine(QLineF(21.4, 9.6, 11.0, 20.0));
}

// ---------------------------------------------------------------------------------------------
// Hand cursors (32 x 32, transparent). Both use the picture's centre, pixel (16, 16), as the
// hotspot (32, 32 in the @2x versions): that is where the fingers meet the palm on the open hand
// and the middle of the fist, so whatever the hand is over is the thing it picks up.

QPainterPath capsule(QPointF from, QPointF to, qreal width) {
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    QPainterPath line(from);
    line.lineTo(to);
    return s.createStroke(line);
}

QPainterPath roundRect(QRectF r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

const QColor kHandOutline(10, 60, 10);

QBrush handFill(QRectF box) {
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0.0, QColor(150, 235, 120));
    g.setColorAt(0.5, QColor(60, 190, 60));
    g.setColorAt(1.0, QColor(25, 130, 35));
    return g;
}

void drawOutlined(QPainter& p, const QPainterPath& shape, const QBrush& fill, qreal outline) {
    p.setPen(QPen(kHandOutline, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape);
}

void paintOpenHand(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF palmBox(9.0, 13.0, 15.0, 14.5);
    QPainterPath hand = roundRect(palmBox, 5.0);
    // Fingers fan out from the top of the palm; the thumb sticks out to the left.
    hand = hand.united(capsule({11.4, 16.0}, {8.6, 5.2}, 3.8));   // index
    hand = hand.united(capsule({15.2, 15.0}, {14.6, 3.0}, 3.9));  // middle
    hand = hand.united(capsule({19.0, 15.0}, {20.4, 4.2}, 3.8));  // ring
    hand = hand.united(capsule({22.0, 17.0}, {25.8, 8.6}, 3.4));  // little
    hand = hand.united(capsule({11.0, 23.0}, {3.6, 15.6}, 4.2));  // thumb
    hand = hand.simplified();
    drawOutlined(p, hand, handFill(hand.boundingRect()), 1.3);
}

void paintClosedHand(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(8.0, 11.0, 17.5, 17.0);
    const QPainterPath back = roundRect(body, 5.5);
    const QBrush fill = handFill(QRectF(5, 6, 22, 24));
    drawOutlined(p, back, fill, 1.3);

    // Curled fingers: four knuckles along the top, each outlined so the gaps show.
    const std::array<qreal, 4> knuckleX = {10.2, 14.4, 18.6, 22.8};
    for (std::size_t i = 0; i < knuckleX.size(); ++i) {
        const qreal top = (i == 1 || i == 2) ? 7.4 : 8.6;
        drawOutlined(p, roundRect(QRectF(knuckleX[i] - 2.35, top, 4.7, 10.0), 2.35), fill, 1.1);
    }
    // Thumb folded across the front of the fingers.
    drawOutlined(p, capsule({7.0, 21.0}, {17.5, 16.8}, 4.6), fill, 1.2);
}

// ---------------------------------------------------------------------------------------------
// Output

bool save(const QImage& img, const QString& path) {
    // QImageWriter writes no time chunk and no text unless asked, so the bytes depend only on
    // the pixels. Qt 6 takes the PNG compression on a 0..100 scale (100 = zlib level 9).
    QImageWriter writer(path, "png");
    writer.setCompression(100);
    if (!writer.write(img)) {
        QTextStream(stderr) << "cannot write " << path << ": " << writer.errorString() << "\n";
        return false;
    }
    return true;
}

enum class Backdrop { Transparent, Opaque, BoardGrey };

// Renders one picture at 1x and 2x. Painting functions receive the scale so they can work in
// nominal (1x) coordinates and still place per-pixel detail at full resolution.
bool renderPair(const QString& dir, const QString& name, int width, int height, Backdrop backdrop,
                const std::function<void(QPainter&, int scale)>& paint) {
    for (int scale : {1, 2}) {
        const bool opaque = backdrop != Backdrop::Transparent;
        QImage img(width * scale, height * scale,
                   opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        if (backdrop == Backdrop::BoardGrey) {
            fillBoardGrey(img);
        } else {
            img.fill(opaque ? QColor(kBoardBackground, kBoardBackground, kBoardBackground)
                            : QColor(Qt::transparent));
        }
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            paint(p, scale);
        }
        if (!opaque) img = img.convertToFormat(QImage::Format_ARGB32);
        const QString file =
            name + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
        if (!save(img, QDir(dir).filePath(file))) return false;
    }
    return true;
}

// Adapts a painting function that only knows 1x coordinates.
std::function<void(QPainter&, int)> at1x(std::function<void(QPainter&)> paint) {
    return [paint = std::move(paint)](QPainter& p, int scale) {
        p.scale(scale, scale);
        paint(p);
    };
}

}  // namespace

int main(int argc, char* argv[]) {
    // Text needs a QGuiApplication (for the font database) but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        QTextStream(stderr) << "usage: orbillo-picture-gen <output-folder>\n";
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        QTextStream(stderr) << "cannot create " << dir << "\n";
        return 1;
    }

    bool ok = true;

    // Board sprites: ball_<100 + 10 * colour + frame>.
    for (int colour = 0; colour < 7; ++colour) {
        for (int frame = 0; frame < 3; ++frame) {
            const QColor c = kBallColours[colour];
            ok &= renderPair(dir, QStringLiteral("ball_%1").arg(100 + 10 * colour + frame), 36, 36,
                             Backdrop::BoardGrey,
                             at1x([c, frame](QPainter& p) { paintBoardBall(p, c, frame); }));
        }
    }
    // Next-ball previews: ball_<1000 + 111 * colour>.
    for (int colour = 0; colour < 7; ++colour) {
        const QColor c = kBallColours[colour];
        ok &= renderPair(dir, QStringLiteral("ball_%1").arg(1000 + 111 * colour), 24, 24,
                         Backdrop::BoardGrey, at1x([c](QPainter& p) { paintPreviewBall(p, c); }));
    }

    ok &= renderPair(dir, QStringLiteral("poster"), 276, 395, Backdrop::Opaque, at1x(paintPoster));
    ok &= renderPair(dir, QStringLiteral("help"), 1024, 437, Backdrop::Opaque, paintHelp);

    // Every size a desktop's hicolor theme and a window manager ask for; the 256's twin is the
    // 512 one.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        ok &=
            renderPair(dir, QStringLiteral("icon_%1").arg(size), size, size, Backdrop::Transparent,
                       [size](QPainter& p, int scale) { paintIcon(p, size * scale); });
    }

    // The name dialog shows its two badges 1065 x 465 twips large, stretched from the square
    // they were drawn in: they are drawn stretched at that size, so that the dialog only ever
    // scales them down.
    for (const auto& [name, paint] : {std::pair{QStringLiteral("ok"), &paintOk},
                                      std::pair{QStringLiteral("cancel"), &paintCancel}}) {
        ok &= renderPair(dir, name, kBadgeWidth, kBadgeHeight, Backdrop::Transparent,
                         at1x([paint](QPainter& p) {
                             p.scale(kBadgeWidth / 32.0, kBadgeHeight / 32.0);
                             paint(p);
                         }));
    }
    ok &= renderPair(dir, QStringLiteral("hand_open"), 32, 32, Backdrop::Transparent,
                     at1x(paintOpenHand));
    ok &= renderPair(dir, QStringLiteral("hand_closed"), 32, 32, Backdrop::Transparent,
                     at1x(paintClosedHand));

    return ok ? 0 : 1;
}
