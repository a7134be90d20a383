// The small windows on their own: the name dialog, the congratulation, the About window and
// the already-open notice, their layout and look, their elliptic outline and how each one closes.
#include "small_windows.h"

#include <QLineEdit>
#include <QScreen>
#include <cmath>

#include "app/presentation/sprite_pixmaps.h"
#include "app/shell/about_window.h"
#include "app/shell/already_open_notice.h"
#include "app/shell/elliptic_region.h"
#include "app/winners/congratulation.h"
#include "app/winners/name_dialog.h"
#include "quiet_offscreen.h"
#include "winners_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

// Notes, at each wait of the highlight, how much of the address is selected and until when
// the wait goes.
class HighlightClock final : public Clock {
public:
    // Time moves only when Pause or WaitUntil is called, so a test of the highlight never really
    // sleeps and its deadlines come out the same on a slow machine.
    double ElapsedMs() override { return now; }
    void Pause(int ms) override { now += ms; }
    void WaitUntil(double deadlineMs) override {
        // The selection is read before the clock moves, so what is noted is the state in which
        // this wait begins. A step that selected its character only after waiting would show up as
        // one too few.
        if (box) selected << box->selectedText().size();
        deadlines << deadlineMs;
        // The clock never runs backwards: with now at 1100, a deadline of 1040 leaves it at 1100
        // and a deadline of 1140 moves it there.
        now = std::max(now, deadlineMs);
    }

    // Starts away from zero, so deadlines counted from zero instead of from the clock would show:
    // the first one must be 1040, not 40.
    double now = 1000;
    // Set by the test after the window is built, because the window takes the clock in its
    // constructor. While it is null a wait still notes its deadline, but no selection.
    QLineEdit* box = nullptr;
    QList<qsizetype> selected;
    QList<double> deadlines;
};

QColor Fore(QWidget* w) { return w->palette().color(QPalette::WindowText); }

}  // namespace

class SmallWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // These tests close one top-level window after another, and the last one to close would
        // otherwise make Qt quit the application while later tests still have to run.
        QApplication::setQuitOnLastWindowClosed(false);
        QuietOffscreen();
    }
    // Qt Test calls this before each test function and again before each data row, so an answer
    // left over from one row cannot be used up by the next.
    void init() { modals = std::make_unique<ModalAnswerer>(); }
    void cleanup() { modals.reset(); }

    void eachSmallWindowIsAnEllipse_data();
    void eachSmallWindowIsAnEllipse();
    void theEllipseRoundsHalvesToEven_data();
    void theEllipseRoundsHalvesToEven();

    void theNameDialogHasItsControlsAndLook_data();
    void theNameDialogHasItsControlsAndLook();
    void theNameDialogTellsHowItWasLeft_data();
    void theNameDialogTellsHowItWasLeft();
    void thePicturesAreNeverStretchedUp_data();
    void thePicturesAreNeverStretchedUp();
    void aPictureLooksPressedOnlyUnderTheLeftButton_data();
    void aPictureLooksPressedOnlyUnderTheLeftButton();

    void theCongratulationClosesOnALeftClickOrItsKeys_data();
    void theCongratulationClosesOnALeftClickOrItsKeys();

    void theAboutWindowHasItsControlsAndLook();
    void theAboutWindowIsTheSplashOfStartUp();
    void aClickOnTheAboutWindowHighlightsAndHides_data();
    void aClickOnTheAboutWindowHighlightsAndHides();
    void theHighlightGrowsOneCharacterEachStep();

    void theAlreadyOpenNoticeSoundsAndClosesOnAClick();

private:
    // Answers the windows shown here by themselves; a test of the main window brings its own.
    std::unique_ptr<ModalAnswerer> modals;
};

// The rows are shared through a helper and must fill the columns that the test fetches: window,
// the object name to build and expect, and ellipse, its size in pixels.
void SmallWindowsTest::eachSmallWindowIsAnEllipse_data() { AddSmallWindowRows(); }

void SmallWindowsTest::eachSmallWindowIsAnEllipse() {
    QFETCH(QString, window);
    QFETCH(QSize, ellipse);
    // The clock, the log and the sound are declared before the window, so they are destroyed after
    // it. The sound in turn writes to the log, which therefore comes first.
    HighlightClock clock;
    sim::Log played;
    sim::RecordingSound sound{played};
    const std::unique_ptr<QDialog> w = MakeSmallWindow(window, clock, sound);
    QVERIFY(w);
    QCOMPARE(w->objectName(), window);
    QCOMPARE(w->size(), ellipse);
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);

    const QRegion mask = w->mask();
    QCOMPARE(mask.boundingRect(), QRect(QPoint(0, 0), ellipse));
    // The last pixel column and row, not the size: a box 312 wide has its right edge at 311.
    const int right = ellipse.width() - 1;
    const int bottom = ellipse.height() - 1;
    QVERIFY(mask.contains(QPoint(right / 2, bottom / 2)));
    QVERIFY(mask.contains(QPoint(right / 2, 2)));
    QVERIFY(mask.contains(QPoint(2, bottom / 2)));
    // The fifth point tells an ellipse from a box with slightly rounded corners. An eighth of the
    // way in is three quarters of the half-axis from the centre both ways, and 9/16 + 9/16 is more
    // than 1, so it lies outside.
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                                QPoint(right, bottom), QPoint(right / 8, bottom / 8)}) {
        QVERIFY2(!mask.contains(corner),
                 qPrintable(QStringLiteral("%1, %2").arg(corner.x()).arg(corner.y())));
    }
    // As high and as wide as the box on every side, and the same upside down.
    for (const QPoint edge : {QPoint(right / 2, 0), QPoint(right / 2, bottom),
                              QPoint(0, bottom / 2), QPoint(right, bottom / 2)}) {
        QVERIFY(mask.contains(edge));
    }
    // Pairs each row with its mirror image, 0 with bottom and 1 with bottom - 1, and compares the
    // widths. A mask one pixel off in height or rounded differently in its lower half fails here
    // even though the edge points above pass.
    for (int y = 0; y < ellipse.height(); ++y) {
        QCOMPARE(mask.intersected(QRect(0, y, ellipse.width(), 1)).boundingRect().width(),
                 mask.intersected(QRect(0, bottom - y, ellipse.width(), 1)).boundingRect().width());
    }
}

// The expected sizes follow from fifteen units to a pixel: 4680 / 15 is 312 and 2865 / 15 is 191.
// The inputs with .5 are exact in a float, so the halves below are true halves.
void SmallWindowsTest::theEllipseRoundsHalvesToEven_data() {
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QSize>("ellipse");
    QTest::newRow("whole pixels") << 4680.f << 2865.f << QSize(312, 191);
    // 4687.5 / 15 is 312.5 and 37.5 / 15 is 2.5. Both go down to the even neighbour, where
    // rounding halves away from zero would give 313 and 3.
    QTest::newRow("half down to even") << 4687.5f << 37.5f << QSize(312, 2);
    // 313.5 goes up to 314 and 1.5 goes up to 2, so cutting off the fraction would fail here
    // although it passes the row above.
    QTest::newRow("half up to even") << 4702.5f << 22.5f << QSize(314, 2);
    // 4687 / 15 is about 312.47 and 23 / 15 about 1.53: off the half, the nearest whole number
    // wins whether it is even or not.
    QTest::newRow("under and over a half") << 4687.f << 23.f << QSize(312, 2);
}

void SmallWindowsTest::theEllipseRoundsHalvesToEven() {
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QSize, ellipse);
    QCOMPARE(EllipseSize(width, height), ellipse);
}

void SmallWindowsTest::theNameDialogHasItsControlsAndLook_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // What this is compared with depends on the control: the text of the caption, the content of
    // the name box, the tooltip of a picture.
    QTest::addColumn<QString>("text");
    QTest::newRow("caption") << "EnterName" << QRect(40, 80, 241, 25) << "Enter your name, please!";
    QTest::newRow("name box") << "UserName" << QRect(40, 104, 233, 28) << "";
    QTest::newRow("OK picture") << "imgOK" << QRect(72, 32, 71, 31) << "Go ahead!";
    QTest::newRow("Cancel picture") << "imgCancel" << QRect(168, 16, 71, 31) << "Back out...";
}

void SmallWindowsTest::theNameDialogHasItsControlsAndLook() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    NameDialog dialog(nullptr);
    QWidget* control = dialog.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
    // The pictures are labels too, so the type alone does not tell them from the caption. A label
    // that holds a pixmap falls through to the last branch, where its tooltip is checked.
    if (auto* label = qobject_cast<QLabel*>(control); label && label->pixmap().isNull()) {
        QCOMPARE(label->text(), text);
        QCOMPARE(Fore(label), QColor(255, 0, 0));
        QVERIFY(label->font().bold());
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(box->text(), text);
        QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 255, 0));
        QCOMPARE(box->palette().color(QPalette::Text), QColor(192, 0, 0));
        QVERIFY(box->font().bold());
    } else {
        QCOMPARE(control->toolTip(), text);
        QVERIFY(!static_cast<QLabel*>(control)->pixmap().isNull());
        QVERIFY(static_cast<QLabel*>(control)->hasScaledContents());
    }
    // The name box is the one control that takes the keyboard.
    QCOMPARE(control->focusPolicy() != Qt::NoFocus, name == QStringLiteral("UserName"));
    // Belongs to the dialog and not to the control of the row, so it is checked again with each
    // row.
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0, 0, 128));
}

void SmallWindowsTest::theNameDialogTellsHowItWasLeft_data() {
    // An index into the array of answers in the test below. The rows and that array must keep the
    // same order, or a row checks the wrong way out.
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::newRow("a name and Enter") << 0 << true << "Ann";
    QTest::newRow("a name and the OK picture") << 1 << true << "Ann";
    // Confirming an empty name is not the same as backing out: the text is empty both ways, and ok
    // alone tells them apart.
    QTest::newRow("nothing and Enter") << 2 << true << "";
    QTest::newRow("the Cancel picture") << 3 << false << "";
    QTest::newRow("Escape") << 4 << false << "";
    QTest::newRow("a close by the window manager") << 5 << false << "";
}

void SmallWindowsTest::theNameDialogTellsHowItWasLeft() {
    QFETCH(int, way);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    const ModalAnswerer::Answer ways[6] = {TypeAndEnter("Ann"),     TypeAndClickOk("Ann"),
                                           TypeAndEnter(QString()), ClickCancel(),
                                           PressEscape(),           CloseByWindowManager()};
    // The answer has to be waiting before ask is called, because ask does not return until the
    // dialog has been closed.
    modals->Expect(ways[way]);
    NameDialog dialog(nullptr);
    const NameReply reply = dialog.ask();
    // Nothing pending means that the answer was used, so the dialog really opened and the reply
    // did not come from a call that returned at once.
    QCOMPARE(modals->Pending(), 0);
    QCOMPARE(reply.ok, ok);
    QCOMPARE(QString::fromStdString(reply.text), text);
    QVERIFY(dialog.isHidden());
}

void SmallWindowsTest::thePicturesAreNeverStretchedUp_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("file");
    QTest::addColumn<qreal>("ratio");
    const QString ok = QStringLiteral("imgOK");
    const QString cancel = QStringLiteral("imgCancel");
    QTest::newRow("OK") << ok << QStringLiteral("ok") << 1.0;
    QTest::newRow("OK on a double density screen") << ok << QStringLiteral("ok") << 2.0;
    QTest::newRow("OK on a screen at 150 %") << ok << QStringLiteral("ok") << 1.5;
    QTest::newRow("Cancel") << cancel << QStringLiteral("cancel") << 1.0;
    QTest::newRow("Cancel on a double density screen") << cancel << QStringLiteral("cancel") << 2.0;
}

// The pictures fill their place, and have at least as many pixels as it does on the screen, so
// that the stretch never blurs them.
void SmallWindowsTest::thePicturesAreNeverStretchedUp() {
    QFETCH(QString, picture);
    QFETCH(QString, file);
    QFETCH(qreal, ratio);
    NameDialog dialog(nullptr);
    auto* image = dialog.findChild<QLabel*>(picture);
    QVERIFY(image);
    // The size is compared in device-independent pixels, so the check holds whatever the density
    // of the screen the test runs on.
    QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), image->size());
    const QPixmap loaded = LoadPicture(file, ratio);
    // Rounded up, because a part of a pixel still has to be covered: the 71 by 31 place at 150 %
    // is 106.5 by 46.5, so the picture needs at least 107 by 47.
    QVERIFY(loaded.width() >= std::ceil(image->width() * ratio));
    QVERIFY(loaded.height() >= std::ceil(image->height() * ratio));
}

void SmallWindowsTest::aPictureLooksPressedOnlyUnderTheLeftButton_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("OK, left") << "imgOK" << int(Qt::LeftButton) << true;
    QTest::newRow("OK, right") << "imgOK" << int(Qt::RightButton) << false;
    QTest::newRow("Cancel, left") << "imgCancel" << int(Qt::LeftButton) << true;
    QTest::newRow("Cancel, right") << "imgCancel" << int(Qt::RightButton) << false;
}

void SmallWindowsTest::aPictureLooksPressedOnlyUnderTheLeftButton() {
    QFETCH(QString, picture);
    QFETCH(int, button);
    QFETCH(bool, pressed);
    // All three start at the value that fails, so the test cannot pass if the answer below never
    // runs.
    bool whileHeld = !pressed;
    bool afterRelease = true;
    bool openAfterOffRelease = false;
    modals->Expect([&](QDialog& dialog) {
        auto* image = dialog.findChild<PressableImage*>(picture);
        QTest::mousePress(image, Qt::MouseButton(button));
        // Read between press and release, while the button is still down. Checks inside the answer
        // are left to the end of the test, which sees these variables once ask has returned.
        whileHeld = image->looksPressed();
        // Let go off the picture: the press is taken back and the dialog stays.
        QTest::mouseRelease(image, Qt::MouseButton(button), {}, QPoint(-5, -5));
        afterRelease = image->looksPressed();
        openAfterOffRelease = dialog.isVisible();
        // The release off the picture leaves the dialog open, so it has to be closed here for ask
        // to return.
        dialog.reject();
    });
    NameDialog(nullptr).ask();
    QCOMPARE(whileHeld, pressed);
    QVERIFY(!afterRelease);
    QVERIFY(openAfterOffRelease);
}

void SmallWindowsTest::theCongratulationClosesOnALeftClickOrItsKeys_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("closes");
    // The test's switch uses these values as plain numbers, 0 to 5 with Alt+Enter as the default,
    // since this enum is not visible there. A new action must be added in both places, before
    // kAltEnter.
    enum { kLeft, kRight, kEscape, kEnter, kSpace, kLetter, kAltEnter };
    // An empty target stands for the dialog itself; any other is the object name of a child.
    QTest::newRow("left click on the window") << "" << int(kLeft) << true;
    QTest::newRow("left click on the caption") << "Congrats" << int(kLeft) << true;
    QTest::newRow("right click") << "Congrats" << int(kRight) << false;
    // A player without a mouse closes it as a click does.
    QTest::newRow("Escape") << "" << int(kEscape) << true;
    QTest::newRow("Enter") << "" << int(kEnter) << true;
    QTest::newRow("Space") << "" << int(kSpace) << true;
    QTest::newRow("a letter") << "" << int(kLetter) << false;
    QTest::newRow("Alt+Enter") << "" << int(kAltEnter) << false;
}

void SmallWindowsTest::theCongratulationClosesOnALeftClickOrItsKeys() {
    QFETCH(QString, target);
    QFETCH(int, action);
    QFETCH(bool, closes);
    bool openAfter = true;
    QRect place;
    modals->Expect([&](QDialog& dialog) {
        // Taken while the dialog is open, for the check after it has closed that it stood in the
        // middle of the screen.
        place = dialog.frameGeometry();
        QWidget* at = target.isEmpty() ? &dialog : dialog.findChild<QWidget*>(target);
        switch (action) {
            case 0:
                QTest::mouseClick(at, Qt::LeftButton, {}, QPoint(20, 20));
                break;
            case 1:
                QTest::mouseClick(at, Qt::RightButton, {}, QPoint(20, 20));
                break;
            case 2:
                QTest::keyClick(at, Qt::Key_Escape);
                break;
            case 3:
                QTest::keyClick(at, Qt::Key_Return);
                break;
            case 4:
                QTest::keyClick(at, Qt::Key_Space);
                break;
            case 5:
                QTest::keyClick(at, Qt::Key_A);
                break;
            default:
                QTest::keyClick(at, Qt::Key_Return, Qt::AltModifier);
                break;
        }
        openAfter = dialog.isVisible();
        // The rows that must not close the window still need it closed, or showModal would not
        // return and the test would hang.
        if (openAfter) ClickAway()(dialog);
    });
    Congratulation congratulation(nullptr);
    auto* caption = congratulation.findChild<QLabel*>(QStringLiteral("Congrats"));
    QCOMPARE(caption->text(), QStringLiteral("Congratulations!"));
    QCOMPARE(congratulation.accessibleName(), QStringLiteral("Congratulations!"));
    QCOMPARE(Fore(caption), QColor(255, 0, 0));
    QCOMPARE(caption->pos(), QPoint(24, 56));
    // The whole caption shows, the exclamation mark too.
    QVERIFY(caption->width() >= caption->sizeHint().width());

    congratulation.showModal();
    QCOMPARE(openAfter, !closes);
    QVERIFY(congratulation.isHidden());
    const QPoint offCentre = place.center() - congratulation.screen()->geometry().center();
    // One pixel is allowed because centres are whole numbers: when the sizes of window and screen
    // are not both odd or both even, the true middle falls between two pixels.
    QVERIFY(offCentre.manhattanLength() <= 1);
}

void SmallWindowsTest::theAboutWindowHasItsControlsAndLook() {
    HighlightClock clock;
    AboutWindow about(clock, nullptr);
    const auto find = [&](const char* name) {
        return about.findChild<QWidget*>(QString::fromLatin1(name));
    };
    auto* name = qobject_cast<QLabel*>(find("LblOrbillo"));
    auto* version = qobject_cast<QLabel*>(find("LblVersion"));
    auto* enjoy = qobject_cast<QLabel*>(find("Enjoy"));
    auto* email = qobject_cast<QLineEdit*>(find("txtEmail"));
    auto* text1 = qobject_cast<QLineEdit*>(find("Text1"));
    QWidget* image = find("Image1");
    // Catches a missing control and one of the wrong type alike, since the cast gives null for
    // both, before the checks below use the pointers.
    QVERIFY(name && version && enjoy && email && text1 && image);

    QCOMPARE(name->text(), QStringLiteral("Orbillo"));
    QCOMPARE(name->pos(), QPoint(80, 24));
    QCOMPARE(version->text(), QStringLiteral("Version 2.00"));
    QCOMPARE(version->pos(), QPoint(128, 88));
    QCOMPARE(enjoy->text(), QStringLiteral("Enjoy and good luck! :-)"));
    QCOMPARE(about.accessibleName(), QStringLiteral("Orbillo, Version 2.00"));
    QCOMPARE(image->geometry(), QRect(64, 32, 56, 56));
    for (QLabel* label : {name, version, enjoy}) {
        QCOMPARE(Fore(label), QColor(255, 0, 0));
        // Each label is as large as its text needs. For the greeting this matters further down,
        // where centring the label centres the words only if there is no slack in it.
        QCOMPARE(label->size(), label->sizeHint());
    }
    // The address and the greeting stand in the middle of the window's width.
    QCOMPARE(email->geometry(), QRect((344 - 202) / 2, 168, 202, 33));
    QCOMPARE(enjoy->x(), (344 - enjoy->width()) / 2);
    QCOMPARE(enjoy->y(), 200);

    // The game's own address: 21 characters, one per step of the highlight, at a domain kept
    // for examples.
    QCOMPARE(email->text().size(), 21);
    QVERIFY(email->text().endsWith(QStringLiteral(".example")));
    QVERIFY(email->isReadOnly());
    QCOMPARE(email->palette().color(QPalette::Base), QColor(0, 0, 128));
    QCOMPARE(email->palette().color(QPalette::Text), QColor(255, 0, 0));
    QVERIFY(text1->text().isEmpty());
    QVERIFY(text1->isReadOnly());
    QVERIFY(!text1->hasFrame());
    QCOMPARE(text1->geometry(), QRect(8, 224, 10, 13));
}

void SmallWindowsTest::theAboutWindowIsTheSplashOfStartUp() {
    modals.reset();
    WinnersFixture f;
    // Notes, when the About window first shows, whether the main window already did.
    struct SplashWatch final : QObject {
        bool seen = false;
        bool mainShown = false;
        FormMain** form = nullptr;
        // Installed on the application, this sees the events of all its objects before they are
        // delivered, so it catches a window that shows and hides again within Load. Only the first
        // show counts, and returning false lets each event go on.
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && o->objectName() == QStringLiteral("About") && !seen) {
                seen = true;
                const auto* about = static_cast<QWidget*>(o);
                // An About window without a parent leaves this false, so the test also demands
                // that the main window is its parent.
                mainShown = about->parentWidget() && about->parentWidget()->isVisible();
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    f.Load();
    // Taken off again before the checks, so that no later event reaches it.
    qApp->removeEventFilter(&watch);

    QVERIFY(f.loaded);
    QVERIFY(watch.seen);
    QVERIFY(watch.mainShown);
    AboutWindow* about = f.form->About();
    QVERIFY(about);
    QVERIFY(about->isHidden());
    // The busy pointer went with the splash, and so did its window system's window, with the
    // drawing buffer that a hidden window keeps.
    QCOMPARE(about->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!about->windowHandle());
    QVERIFY(f.modals.shown.isEmpty());
}

void SmallWindowsTest::aClickOnTheAboutWindowHighlightsAndHides_data() {
    QTest::addColumn<QString>("target");
    // 0 means a left click on the target; any other value is the key to press.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("hides");
    QTest::newRow("the window") << "" << 0 << true;
    QTest::newRow("the name") << "LblOrbillo" << 0 << true;
    QTest::newRow("the icon") << "Image1" << 0 << true;
    QTest::newRow("the greeting") << "Enjoy" << 0 << true;
    QTest::newRow("the version") << "LblVersion" << 0 << false;
    QTest::newRow("the address") << "txtEmail" << 0 << false;
    QTest::newRow("the tiny box") << "Text1" << 0 << false;
    // Keys go to the address box, which has the focus; three of them are the click.
    QTest::newRow("Escape") << "txtEmail" << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter") << "txtEmail" << int(Qt::Key_Return) << true;
    QTest::newRow("Space") << "txtEmail" << int(Qt::Key_Space) << true;
    QTest::newRow("a letter") << "txtEmail" << int(Qt::Key_A) << false;
    QTest::newRow("End") << "txtEmail" << int(Qt::Key_End) << false;
}

void SmallWindowsTest::aClickOnTheAboutWindowHighlightsAndHides() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, hides);
    modals.reset();
    WinnersFixture f;
    f.Load();
    bool openAfter = true;
    QString selectedAfter;
    f.modals.Expect([&](QDialog& about) {
        // The centre used for a child is in that child's own coordinates, while the fixed point
        // for the window is in the window's.
        QWidget* at = target.isEmpty() ? &about : about.findChild<QWidget*>(target);
        // Inside the ellipse and clear of every control, for the window itself.
        const QPoint where = target.isEmpty() ? QPoint(172, 125) : at->rect().center();
        if (key != 0) {
            QTest::keyClick(at, Qt::Key(key));
        } else {
            QTest::mouseClick(at, Qt::LeftButton, {}, where);
        }
        openAfter = about.isVisible();
        // In the rows that must not hide the window, this click on a plain spot ends it so that
        // the command can return.
        if (openAfter) QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(172, 125));
    });
    // Returns after the window has been answered and hidden, so the values set in the answer are
    // ready below.
    f.Action(QStringLiteral("mnuAbout"))->trigger();

    QCOMPARE(f.modals.shown, QStringList({"About"}));
    QCOMPARE(openAfter, !hides);
    QVERIFY(f.form->About()->isHidden());
    // The command comes back once the window has hidden itself, and it can come again.
    f.modals.Expect(ClickAway());
    f.Action(QStringLiteral("mnuAbout"))->trigger();
    QCOMPARE(f.modals.shown, QStringList({"About", "About"}));
    QVERIFY(f.modals.unanswered.isEmpty());
}

void SmallWindowsTest::theHighlightGrowsOneCharacterEachStep() {
    HighlightClock clock;
    AboutWindow about(clock, nullptr);
    // Has to come before exec, since the waits happen while the window handles the click.
    clock.box = about.findChild<QLineEdit*>(QStringLiteral("txtEmail"));
    modals->Expect(
        [](QDialog& window) { QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(172, 125)); });
    about.exec();

    QList<qsizetype> steps;
    QList<double> deadlines;
    for (int n = 1; n <= 21; ++n) {
        steps << n;
        // Each deadline is counted from the start of the highlight, 1000: the first is 1040, the
        // second 1080 and the 21st 1840. As the n-th wait begins, n characters are already
        // selected.
        deadlines << 1000 + 40.0 * n;
    }
    QCOMPARE(clock.selected, steps);
    QCOMPARE(clock.deadlines, deadlines);
    QVERIFY(about.isHidden());
}

void SmallWindowsTest::theAlreadyOpenNoticeSoundsAndClosesOnAClick() {
    sim::Log played;
    sim::RecordingSound sound{played};
    QStringList playedWhenShown;
    bool openAfterKey = false;
    QRect place;
    modals->Expect([&](QDialog& notice) {
        // Copied while the notice is open, so a sound that came only after it closed would leave
        // this empty and fail.
        playedWhenShown = Sounds(played);
        place = notice.frameGeometry();
        // Only the keys that do what a click does close it.
        QTest::keyClick(&notice, Qt::Key_A);
        openAfterKey = notice.isVisible();
        QTest::mouseClick(notice.findChild<QWidget*>(QStringLiteral("LblOrbillo")), Qt::LeftButton);
    });
    AlreadyOpenNotice notice(sound, "/the/program/N.wav");
    auto* caption = notice.findChild<QLabel*>(QStringLiteral("LblOrbillo"));
    QCOMPARE(caption->text(), QStringLiteral("I'm already open"));
    QCOMPARE(notice.accessibleName(), QStringLiteral("I'm already open"));
    QCOMPARE(caption->pos(), QPoint(40, 24));
    // Inside the ellipse, as far from its right end as from its left.
    QVERIFY(caption->geometry().right() < 278 - 40);
    QCOMPARE(Fore(caption), QColor(255, 0, 0));
    QCOMPARE(notice.findChild<QWidget*>(QStringLiteral("Image1"))->geometry(), QRect(8, 8, 56, 56));
    notice.showModal();

    QCOMPARE(playedWhenShown, QStringList({"play N"}));
    QVERIFY(openAfterKey);
    QVERIFY(notice.isHidden());
    QVERIFY((place.center() - notice.screen()->geometry().center()).manhattanLength() <= 1);
}

// Makes a main function with the QApplication that widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(SmallWindowsTest)
#include "small_windows_test.moc"
