// The score over the poster reads in each of the seven ball colours: rendered as the player sees
// it, its digits stand at 3 : 1 or better against what immediately surrounds them.
#include <QImage>
#include <cmath>
#include <vector>

#include "form_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

// The contrast ratio of two colours by their relative luminance, in sRGB.
double Luminance(QRgb c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Legibility {
    int digitPixels = 0;
    int surroundingPixels = 0;
    // Those of the surrounding pixels that stand at less than 3 : 1 against the digits.
    int weakPixels = 0;
};

// The digits are the pixels of exactly their colour; the pixels right next to them carry the
// smoothing of the glyphs' edges, and what lies one step further out, in the four directions
// and across the corners, is what surrounds them. At the tips and inner corners of a glyph
// the smoothing reaches that far too, on a few pixels.
Legibility Measure(const QImage& shot, const QRect& label, QRgb ink) {
    const int w = shot.width();
    const int h = shot.height();
    std::vector<int> steps(static_cast<std::size_t>(w * h), 1 << 20);
    std::vector<QPoint> front;
    Legibility found;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            if ((shot.pixel(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF)) {
                steps[static_cast<std::size_t>(y * w + x)] = 0;
                front.push_back(QPoint(x, y));
                ++found.digitPixels;
            }
        }
    }
    for (int step = 1; step <= 2; ++step) {
        std::vector<QPoint> next;
        for (const QPoint p : front) {
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint q = p + d;
                if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h) continue;
                int& s = steps[static_cast<std::size_t>(q.y() * w + q.x())];
                if (s <= step) continue;
                s = step;
                next.push_back(q);
            }
        }
        front = std::move(next);
    }
    for (const QPoint p : front) {
        ++found.surroundingPixels;
        if (Contrast(ink, shot.pixel(p)) < 3.0) ++found.weakPixels;
    }
    return found;
}

}  // namespace

class ScoreLegibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void theDigitsStandOutInEveryBallColour_data();
    void theDigitsStandOutInEveryBallColour();
};

void ScoreLegibilityTest::theDigitsStandOutInEveryBallColour_data() {
    QTest::addColumn<int>("colour");
    const char* names[kColorCount] = {"red",     "green",  "blue",      "brown",
                                      "magenta", "yellow", "light blue"};
    for (int c = 0; c < kColorCount; ++c) QTest::newRow(names[c]) << c;
}

void ScoreLegibilityTest::theDigitsStandOutInEveryBallColour() {
    QFETCH(int, colour);
    FormFixture f;
    f.Load();
    const std::int32_t rgb = f.Game().Tables.ColorRGB[colour];
    // Every digit, in the order of a long score.
    f.form->view().SetScoreCaption("9876543210");
    f.form->view().SetScoreColor(rgb);
    QLabel* score = f.ScoreLabel();
    QWidget* panel = score->parentWidget();
    QCOMPARE(score->pos(), QPoint(2, 2));

    const QImage shot = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ink = qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    const Legibility seen = Measure(shot, score->geometry(), ink);
    // Ten digits of 48 pixels have thousands of pixels of their own colour.
    QVERIFY2(seen.digitPixels > 2000, qPrintable(QString::number(seen.digitPixels)));
    QVERIFY(seen.surroundingPixels > 1000);
    // Only the smoothed tips and corners of the glyphs, one pixel in a hundred at most.
    QVERIFY2(seen.weakPixels * 100 <= seen.surroundingPixels,
             qPrintable(QStringLiteral("%1 of %2 pixels around the digits below 3 : 1")
                            .arg(seen.weakPixels)
                            .arg(seen.surroundingPixels)));
}

QTEST_MAIN(ScoreLegibilityTest)
#include "score_legibility_test.moc"
