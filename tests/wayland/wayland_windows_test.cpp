// The windows natively on Wayland, inside a headless weston (run by run_in_weston.sh): what the
// compositor shows of each small window, and what the winners window does where the
// compositor alone places and moves it.
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/shell/about_window.h"
#include "app/shell/already_open_notice.h"
#include "app/shell/window_system.h"
#include "app/winners/congratulation.h"
#include "app/winners/name_dialog.h"
#include "app/winners/winners_window.h"
#include "core/shell/window_geometry.h"
#include "form_fixture.h"
#include "small_windows.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

const QRgb kNavy = qRgb(0, 0, 128);

// What weston shows now. The screenshooter names its file by the time, in the folder it runs
// in, so each shot is taken in an empty folder of its own.
QImage Screenshot() {
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(30000) || shooter.exitCode() != 0) return {};
    const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    if (shots.isEmpty()) return {};
    return QImage(folder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle that holds every pixel of another colour than the desktop's.
QRect Painted(const QImage& shot, QRgb desktop) {
    QRect painted;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if ((line[x] & 0xFFFFFF) != (desktop & 0xFFFFFF)) painted |= QRect(x, y, 1, 1);
        }
    }
    return painted;
}

// Where the compositor painted something other than the desktop, once two shots in a row
// agree on it: a window's frames reach the screen a little after it is shown.
QRect SettledPaint(QRgb desktop, QImage* last = nullptr) {
    QRect previous(-1, -1, 0, 0);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        const QImage shot = Screenshot();
        const QRect painted = Painted(shot, desktop);
        if (!shot.isNull() && painted == previous) {
            if (last) *last = shot;
            return painted;
        }
        previous = painted;
        QTest::qWait(100);
    }
    return QRect(-1, -1, 0, 0);
}

void KeepShot(const QImage& shot, const QString& name) {
    const QString folder = qEnvironmentVariable("ORBILLO_SHOTS");
    if (!folder.isEmpty()) shot.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace

class WaylandWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void eachSmallWindowIsAnEllipseOnTheScreen_data();
    void eachSmallWindowIsAnEllipseOnTheScreen();
    void theWinnersWindowKeepsNoPlaceAndLeavesTheMoveToTheCompositor();

private:
    QRgb desktop = 0;
};

void WaylandWindowsTest::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY2(CompositorPlacesWindows(), qPrintable(QGuiApplication::platformName()));
    // The colour run_in_weston.sh gave weston's desktop. Before any window shows, the screen is
    // that and nothing else; it is read until it is, since a shot taken in a passing moment
    // would otherwise become the colour every later shot is measured against.
    const QColor configured(QLatin1Char('#') + qEnvironmentVariable("ORBILLO_DESKTOP"));
    QVERIFY2(configured.isValid(), "no desktop colour in ORBILLO_DESKTOP (see run_in_weston.sh)");
    desktop = configured.rgb();
    QImage empty;
    QTRY_VERIFY_WITH_TIMEOUT(
        (empty = Screenshot(), !empty.isNull() && Painted(empty, desktop).isEmpty()), 20000);
    KeepShot(empty, QStringLiteral("Desktop"));
}

void WaylandWindowsTest::eachSmallWindowIsAnEllipseOnTheScreen_data() { AddSmallWindowRows(); }

void WaylandWindowsTest::eachSmallWindowIsAnEllipseOnTheScreen() {
    QFETCH(QString, window);
    QFETCH(QSize, ellipse);
    sim::Log log;
    sim::VirtualClock clock{log};
    sim::RecordingSound sound{log};
    const std::unique_ptr<QDialog> w = MakeSmallWindow(window, clock, sound);
    QVERIFY(w);
    // Clicks outside the ellipse still go past it.
    QCOMPARE(w->mask().boundingRect(), QRect(QPoint(0, 0), ellipse));

    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QImage shot;
    const QRect seen = SettledPaint(desktop, &shot);
    KeepShot(shot, window);
    QCOMPARE(seen.size(), ellipse);

    // The desktop shows in the corners of the window's rectangle, and the ellipse touches
    // each side of it in the middle.
    const int right = seen.width() - 1;
    const int bottom = seen.height() - 1;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom),
          QPoint(right / 8, bottom / 8), QPoint(right - right / 8, bottom - bottom / 8)}) {
        QVERIFY2(shot.pixel(seen.topLeft() + corner) == desktop,
                 qPrintable(QStringLiteral("%1, %2").arg(corner.x()).arg(corner.y())));
    }
    for (const QPoint inside : {QPoint(right / 2, 3), QPoint(3, bottom / 2),
                                QPoint(right - 3, bottom / 2), QPoint(right / 2, bottom - 3)}) {
        QVERIFY2(shot.pixel(seen.topLeft() + inside) == kNavy,
                 qPrintable(QStringLiteral("%1, %2").arg(inside.x()).arg(inside.y())));
    }

    w->hide();
    QVERIFY(SettledPaint(desktop).isEmpty());
}

void WaylandWindowsTest::theWinnersWindowKeepsNoPlaceAndLeavesTheMoveToTheCompositor() {
    WinnersWindow w(nullptr);
    w.PlaceWinnersWindow(kMainLeft, kMainTop, kMainWidth, kMainHeight);
    w.showRows();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QImage shot;
    const QRect seen = SettledPaint(desktop, &shot);
    KeepShot(shot, QStringLiteral("Winners"));
    QCOMPARE(seen.size(), w.size());
    // Wayland tells no window where it stands: nothing was read back as its place.
    QVERIFY(!w.placeKnown());

    // A press asks the compositor to move the window; the window runs no move of its own,
    // which would follow the mouse with places the compositor ignores.
    QLabel* row = w.Liders(3);
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!w.dragging());
    QTest::mouseMove(row, QPoint(53, 23));
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(53, 23));
    QVERIFY(!w.dragging());
    QVERIFY(!w.placeKnown());
    w.PlaceWinnersWindow(kMainLeft, kMainTop, kMainWidth, kMainHeight);
    QVERIFY(!w.placeKnown());
}

QTEST_MAIN(WaylandWindowsTest)
#include "wayland_windows_test.moc"
