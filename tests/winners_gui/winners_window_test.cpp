// The winners window: its layout, its first place centred over the main window, dragging it
// by its background, title and rows, the place it keeps, and OK and F8.
#include <QSignalSpy>

#include "core/shell/window_geometry.h"
#include "quiet_offscreen.h"
#include "winners_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

// Compares the cursor's pixels with the picture in the resources, both converted to ARGB32 because
// images of different formats do not compare equal. The null check matters: a missing resource and
// a cursor without a pixmap both give null images, which would count as a match.
bool ShowsHand(const QWidget& window, const char* picture) {
    const QCursor cursor = window.cursor();
    const QImage shown = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage hand = QImage(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(picture)))
                            .convertToFormat(QImage::Format_ARGB32);
    return !hand.isNull() && shown == hand && cursor.hotSpot() == QPoint(16, 16);
}

}  // namespace

// Drives the real winners window through a fixture: most tests load it, open the list with F8 on
// the main window, act on it with synthetic mouse and key events, then read back its position,
// cursor, remembered place and the active window. Positions are in pixels while the remembered
// place is in twips, hence the factor of 15 throughout. Qt Test finds the tests among the private
// slots and pairs each with the slot of the same name ending in _data, so a new test must be
// declared here to run.
class WinnersWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Qt by default asks the application to quit when its last window closes, and windows come
        // and go here while later tests still need the event loop.
        QApplication::setQuitOnLastWindowClosed(false);
        QuietOffscreen();
    }
    // Runs before each data row as well as each test, so no dragged position or winner's name
    // carries over to the next row.
    void init() { f = std::make_unique<WinnersFixture>(); }
    // Destroys the windows before the next init(); assigning a new fixture over a live one would
    // build the second while the first still existed.
    void cleanup() { f.reset(); }

    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void itWaitsHiddenAboveTheMainWindowOutsideTheTaskBar();
    void theFirstPlaceIsCentredOverTheMainWindow_data();
    void theFirstPlaceIsCentredOverTheMainWindow();
    void theFirstShowingCentresItOverTheMainWindowsFrame();
    void aLeftDragMovesItAndItOpensWhereItWasDropped_data();
    void aLeftDragMovesItAndItOpensWhereItWasDropped();
    void otherPressesDoNotDrag_data();
    void otherPressesDoNotDrag();
    void okHidesItAndF8BringsItBackUnchanged();
    void okHandsTheKeysBackToTheMainWindow();
    void itTakesTheKeysWhenItShows();
    void itsKeysCloseTheListNotTheGame_data();
    void itsKeysCloseTheListNotTheGame();

private:
    std::unique_ptr<WinnersFixture> f;
};

void WinnersWindowTest::controlsStandAtTheirPlaces_data() {
    // An empty name stands for the window itself.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // Pixels of places given in twips, at 15 to the pixel, each edge rounded.
    QTest::newRow("window") << "" << QRect(0, 0, 310, 382);
    QTest::newRow("title") << "Label1" << QRect(56, 16, 201, 33);
    QTest::newRow("first name") << "Liders_0" << QRect(7, 57, 227, 25);
    // Nine rows below the first: 57 + 9 * 25 = 282, so rows touch without a gap. The names end at
    // 7 + 227 = 234, where the scores begin.
    QTest::newRow("last name") << "Liders_9" << QRect(7, 282, 227, 25);
    QTest::newRow("first score") << "Num_0" << QRect(234, 57, 70, 25);
    QTest::newRow("last score") << "Num_9" << QRect(234, 282, 70, 25);
    QTest::newRow("OK") << "Command1" << QRect(128, 336, 73, 33);
}

void WinnersWindowTest::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    f->Load();
    QWidget* control = name.isEmpty() ? &f->Winners() : f->Winners().findChild<QWidget*>(name);
    QVERIFY(control);
    // A top-level window's geometry() includes its screen position, so only its size is compared;
    // a control's is relative to its parent.
    QCOMPARE(name.isEmpty() ? QRect(QPoint(0, 0), control->size()) : control->geometry(), place);
}

void WinnersWindowTest::itWaitsHiddenAboveTheMainWindowOutsideTheTaskBar() {
    f->Load();
    WinnersWindow& w = f->Winners();
    QVERIFY(w.isHidden());
    QVERIFY(w.isWindow());
    QCOMPARE(w.parentWidget(), f->form.get());
    // A tool window with a parent stays above that parent and gets no task bar entry of its own.
    QCOMPARE(w.windowType(), Qt::Tool);
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.palette().color(QPalette::Window), QColor(0, 0, 128));
    QVERIFY(w.mask().isEmpty());
    QVERIFY(ShowsHand(w, "hand_open"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Winners List"));
    // A child widget shows its parent's cursor unless it has its own, so without an explicit arrow
    // the button would show the hand.
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("Command1"))->cursor().shape(), Qt::ArrowCursor);
}

void WinnersWindowTest::theFirstPlaceIsCentredOverTheMainWindow_data() {
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("placeLeft");
    QTest::addColumn<float>("placeTop");
    // In twips, with a list of 4650 by 5730 (310 by 382 pixels): 45 + (9510 - 4650) / 2 = 2475 and
    // 540 + (6135 - 5730) / 2 = 742.5.
    QTest::newRow("the main window at its start-up place")
        << 45.f << 540.f << 9510.f << 6135.f << 2475.f << 742.5f;
    QTest::newRow("the narrow main window") << 45.f << 540.f << 5580.f << 6135.f << 510.f << 742.5f;
    // The offset turns negative and is not clamped: 3000 + (4000 - 4650) / 2 = 2675, left of the
    // main window's edge.
    QTest::newRow("a main window smaller than the list")
        << 3000.f << 2000.f << 4000.f << 5000.f << 2675.f << 1635.f;
}

void WinnersWindowTest::theFirstPlaceIsCentredOverTheMainWindow() {
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(float, placeLeft);
    QFETCH(float, placeTop);
    const TwipsPoint place = CentredOver(left, top, width, height, kWinnersWidth, kWinnersHeight);
    QCOMPARE(place.left, placeLeft);
    QCOMPARE(place.top, placeTop);
}

void WinnersWindowTest::theFirstShowingCentresItOverTheMainWindowsFrame() {
    f->Load();
    f->form->move(100, 80);
    f->KeyToForm(Qt::Key_F8);
    WinnersWindow& w = f->Winners();
    QVERIFY(w.isVisible());
    const QPoint offCentre = w.frameGeometry().center() - f->form->frameGeometry().center();
    // Centring can fall on half a pixel, as 742.5 twips is 49.5 pixels, so one pixel off in one
    // direction is allowed.
    QVERIFY2(offCentre.manhattanLength() <= 1,
             qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
    // The place remembered is the one the window got, in whole pixels.
    QVERIFY(w.placeKnown());
    QCOMPARE(w.rememberedPlace().left, w.x() * 15.0f);
    QCOMPARE(w.rememberedPlace().top, w.y() * 15.0f);

    // Once placed, the main window's place no longer matters.
    const QPoint first = w.pos();
    f->ClickWinnersOk();
    // Moved far enough that centring again would visibly shift the list.
    f->form->move(300, 200);
    f->KeyToForm(Qt::Key_F8);
    QCOMPARE(w.pos(), first);
}

void WinnersWindowTest::aLeftDragMovesItAndItOpensWhereItWasDropped_data() {
    QTest::addColumn<QString>("grip");
    QTest::newRow("the background") << "";
    QTest::newRow("the title") << "Label1";
    QTest::newRow("a name") << "Liders_3";
    QTest::newRow("a score") << "Num_9";
}

void WinnersWindowTest::aLeftDragMovesItAndItOpensWhereItWasDropped() {
    QFETCH(QString, grip);
    f->Load();
    f->KeyToForm(Qt::Key_F8);
    WinnersWindow& w = f->Winners();
    QWidget* at = grip.isEmpty() ? &w : w.findChild<QWidget*>(grip);
    QVERIFY(at);
    const QPoint start = w.pos();

    QTest::mousePress(at, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(w.dragging());
    QVERIFY(ShowsHand(w, "hand_closed"));
    // Coordinates are local to the grip, so from (3, 3) to (53, 23) is a drag of (50, 20)
    // whichever widget is held.
    QTest::mouseMove(at, QPoint(53, 23));
    QCOMPARE(w.pos(), start + QPoint(50, 20));
    // The window has followed the pointer, so the same screen point is (3, 3) in the grip again;
    // (53, 23) would mean a further move.
    QTest::mouseRelease(at, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!w.dragging());
    QVERIFY(ShowsHand(w, "hand_open"));
    QCOMPARE(w.pos(), start + QPoint(50, 20));
    QCOMPARE(w.rememberedPlace().left, (start.x() + 50) * 15.0f);
    QCOMPARE(w.rememberedPlace().top, (start.y() + 20) * 15.0f);

    // F8 while it is shown leaves it where it stands.
    f->KeyToForm(Qt::Key_F8);
    QCOMPARE(w.pos(), start + QPoint(50, 20));
    QVERIFY(w.isVisible());

    // Hidden, it comes back where it was dropped, wherever the main window went meanwhile.
    f->ClickWinnersOk();
    QVERIFY(w.isHidden());
    f->form->move(200, 150);
    f->KeyToForm(Qt::Key_F8);
    QVERIFY(w.isVisible());
    QCOMPARE(w.pos(), start + QPoint(50, 20));
}

void WinnersWindowTest::otherPressesDoNotDrag_data() {
    QTest::addColumn<QString>("grip");
    // Held as int and cast back to Qt::MouseButton when the press is sent.
    QTest::addColumn<int>("button");
    QTest::newRow("the right button on a name") << "Liders_0" << int(Qt::RightButton);
    QTest::newRow("the right button on the title") << "Label1" << int(Qt::RightButton);
    QTest::newRow("the left button on OK") << "Command1" << int(Qt::LeftButton);
}

void WinnersWindowTest::otherPressesDoNotDrag() {
    QFETCH(QString, grip);
    QFETCH(int, button);
    f->Load();
    f->KeyToForm(Qt::Key_F8);
    WinnersWindow& w = f->Winners();
    QWidget* at = w.findChild<QWidget*>(grip);
    const QPoint start = w.pos();

    QTest::mousePress(at, Qt::MouseButton(button), {}, QPoint(3, 3));
    QVERIFY(!w.dragging());
    QTest::mouseMove(at, QPoint(53, 23));
    QCOMPARE(w.pos(), start);
    QVERIFY(ShowsHand(w, "hand_open"));
    // On OK this release lands inside the 73 by 33 button and can count as a click, so only the
    // remembered place is checked afterwards, against the position taken before the press.
    QTest::mouseRelease(at, Qt::MouseButton(button), {}, QPoint(3, 3));
    QCOMPARE(w.rememberedPlace().left, start.x() * 15.0f);
    QCOMPARE(w.rememberedPlace().top, start.y() * 15.0f);
}

void WinnersWindowTest::okHidesItAndF8BringsItBackUnchanged() {
    f->Load();
    // The answer is lined up before the line is played, because the name is asked for during
    // PlayLine.
    f->modals.Expect(TypeAndEnter(QStringLiteral("Zoe")));
    f->LineBoard({1});
    f->PlayLine(1);
    QVERIFY(f->Winners().isVisible());

    f->ClickWinnersOk();
    QVERIFY(f->Winners().isHidden());
    f->KeyToForm(Qt::Key_F8);
    QVERIFY(f->Winners().isVisible());
    // Name and score joined by a bar, the score padded with underscores to six characters; an
    // unused row is therefore a lone bar.
    QCOMPARE(f->Row(0), QStringLiteral("Zoe|____10"));
    QVERIFY(f->RowRed(0));
    for (int i = 1; i < kWinnerRows; ++i) {
        QCOMPARE(f->Row(i), QStringLiteral("|"));
        QVERIFY(f->RowBlue(i));
    }
}

void WinnersWindowTest::okHandsTheKeysBackToTheMainWindow() {
    f->Load();
    f->KeyToForm(Qt::Key_F8);
    WinnersWindow& w = f->Winners();
    // Clicked, the list takes the keys, as any window does.
    w.activateWindow();
    // Activation arrives through the event loop, so it is polled for rather than checked once.
    QTRY_COMPARE(QApplication::activeWindow(), &w);

    f->ClickWinnersOk();
    QTRY_COMPARE(QApplication::activeWindow(), f->form.get());
    f->Key(Qt::Key_F8);
    QVERIFY(w.isVisible());
}

// Shown without a modal flag, the list takes the keys, as on the desktop the game was made for:
// by F8 and after a name alike.
void WinnersWindowTest::itTakesTheKeysWhenItShows() {
    f->Load();
    f->KeyToForm(Qt::Key_F8);
    WinnersWindow& w = f->Winners();
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    // The focus is on the window itself, not on the OK button, so the window is first to receive
    // keys.
    QVERIFY(w.hasFocus());
    f->ClickWinnersOk();
    QTRY_COMPARE(QApplication::activeWindow(), f->form.get());

    // The second way in: here the list must take the keys after the name dialog has closed.
    f->modals.Expect(TypeAndEnter(QStringLiteral("Zoe")));
    f->LineBoard({1});
    f->PlayLine(1);
    QVERIFY(w.isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &w);
}

void WinnersWindowTest::itsKeysCloseTheListNotTheGame_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    // The counterexample: a key without a meaning here must leave the list open.
    QTest::newRow("a letter") << int(Qt::Key_A) << false;
}

// The main window's Esc is Exit; in the list, which floats above it, Esc is the list's OK.
void WinnersWindowTest::itsKeysCloseTheListNotTheGame() {
    QFETCH(int, key);
    QFETCH(bool, closes);
    f->Load();
    // Set up before any key is sent, so an end of the game at any point in the test is counted.
    QSignalSpy ended(f->form.get(), &FormMain::ended);
    f->KeyToForm(Qt::Key_F8);
    WinnersWindow& w = f->Winners();
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    QTest::keyClick(&w, Qt::Key(key));
    QCOMPARE(w.isHidden(), closes);
    QVERIFY(f->form->isVisible());
    QCOMPARE(ended.count(), 0);
    // Only a closed list gives the keys back; after a letter it is still shown and there is no
    // change to wait for.
    if (closes) QTRY_COMPARE(QApplication::activeWindow(), f->form.get());
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is declared in a .cpp and needs its definition in view.
QTEST_MAIN(WinnersWindowTest)
#include "winners_window_test.moc"
