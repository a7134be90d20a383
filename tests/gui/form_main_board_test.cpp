// The board of the main window played by clicks: the deal on screen, selecting, moving,
// refusing, a new game over a bouncing ball, and the score after a line.
#include <QHash>
#include <QSignalSpy>
#include <vector>

#include "app/presentation/sprite_pixmaps.h"
#include "app/shell/program_icon.h"
#include "app/winners/winners_window.h"
#include "form_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

class FormMainBoardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { f = std::make_unique<FormFixture>(); }
    void cleanup() { f.reset(); }

    void startUpShowsTheDeal();
    void startUpWritesNothingButTheHooks();
    void picturesAreDecodedWhenFirstShown();
    void aSquareShowsItsSpriteUnscaledAtTheTopLeft();
    void clicksSelectAndMoveABall_data();
    void clicksSelectAndMoveABall();
    void anUnreachableSquareIsRefused();
    void whatChangedIsOnTheScreenBeforeEachPause_data();
    void whatChangedIsOnTheScreenBeforeEachPause();
    void startOverABouncingBallDealsAnew();
    void aLineShowsThePointsInTheMoversColour_data();
    void aLineShowsThePointsInTheMoversColour();

private:
    std::unique_ptr<FormFixture> f;
};

void FormMainBoardTest::startUpShowsTheDeal() {
    f->Load();
    const int dealt[5] = {100, 110, 120, 130, 140};
    for (int q = 0; q < kSquares; ++q) QCOMPARE(f->Sprite(q), q < 5 ? dealt[q] : -1);
    QCOMPARE(f->NextBall(0)->pictureId(), 1555);
    QCOMPARE(f->NextBall(1)->pictureId(), 1666);
    QCOMPARE(f->NextBall(2)->pictureId(), 1000);
    QCOMPARE(f->random.Left(), 0);
    QCOMPARE(f->random.Overdrawn(), 0);

    QCOMPARE(f->form->windowTitle(), QStringLiteral("Orbillo 2.00"));
    QVERIFY(f->ScoreLabel()->isVisible());
    QVERIFY(f->ScoreLabel()->text().isEmpty());
    QVERIFY(f->Find<QWidget>(QStringLiteral("Help"))->isHidden());
    QVERIFY(!f->Jump()->isActive());
    QCOMPARE(f->Jump()->interval(), 150);
    // The first deal turns Show next on, which the window starts with off.
    QVERIFY(f->Action(QStringLiteral("mnuScore"))->isChecked());
    QVERIFY(f->Action(QStringLiteral("mnuShownext"))->isChecked());
    QVERIFY(!f->Action(QStringLiteral("mnuTrace"))->isChecked());
    QVERIFY(f->Action(QStringLiteral("mnuSound"))->isChecked());
}

void FormMainBoardTest::startUpWritesNothingButTheHooks() {
    f->Load();
    const QString folder = f->programFolder.path();
    QCOMPARE(QString::fromStdString(f->Game().WinnersPath), folder + QStringLiteral("/Winn"));
    QCOMPARE(QString::fromStdString(f->Game().Files.SoundFileJ), folder + QStringLiteral("/J.wav"));
    QCOMPARE(QString::fromStdString(f->Game().Files.SoundFileN), folder + QStringLiteral("/N.wav"));
    // The sound itself loads only once the window is up.
    QCOMPARE(f->audio.calls,
             QStringList({QStringLiteral("StartTune"), QStringLiteral("WriteEffects"),
                          QStringLiteral("WindowShown")}));
    // No winners file yet: it is written only when a name was entered during the run.
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
}

void FormMainBoardTest::picturesAreDecodedWhenFirstShown() {
    f->Load();
    // The five balls dealt and the three previewed, nothing else, each the picture its file
    // holds, whether it was read ahead or when drawn.
    QCOMPARE(f->form->sprites().Made(), 8);
    std::vector<PictureBox*> shown;
    for (int i = 0; i < kSquares; ++i) {
        if (f->Square(i)->hasPicture()) shown.push_back(f->Square(i));
    }
    for (int n = 0; n < 3; ++n)
        shown.push_back(f->Find<PictureBox>(QStringLiteral("NextBall_%1").arg(n)));
    QCOMPARE(shown.size(), std::size_t{8});
    for (PictureBox* box : shown) {
        QCOMPARE(box->picture().toImage(),
                 LoadPicture(QStringLiteral("ball_%1").arg(box->pictureId()), 1.0).toImage());
    }
    // The window is made with the icon's small sizes; each is its own picture, handed over as
    // it was drawn, never stretched from another, and at 2x the same picture: the window
    // system's pixels are the pictures' own. It is in the straight ARGB the window system
    // takes: converting the 512 took threads from Qt's pool, and descriptors with them.
    const QIcon icon = f->form->windowIcon();
    QList<QSize> sides;
    for (const int side : {16, 22, 24, 32, 48, 64}) sides.append(QSize(side, side));
    QCOMPARE(icon.availableSizes(), sides);
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString file = side == 512 ? QStringLiteral(":/pictures/icon_256@2x.png")
                                         : QStringLiteral(":/pictures/icon_%1.png").arg(side);
        QImage drawn = QImage(file).convertToFormat(QImage::Format_ARGB32);
        drawn.setDevicePixelRatio(1.0);
        for (const qreal scale : {1.0, 2.0}) {
            const QImage given = icon.pixmap(QSize(side, side), scale).toImage();
            QCOMPARE(given.format(), QImage::Format_ARGB32);
            QCOMPARE(given, drawn);
        }
        if (side >= 128) {
            QImage read;
            QVERIFY(ReadIconPicture(side, read));
            QCOMPARE(read, drawn);
        }
    }
    // The winners window is made when it is first shown, and the poster is the one drawn.
    QVERIFY(!f->form->findChild<WinnersWindow*>());
    QCOMPARE(f->Find<PictureBox>(QStringLiteral("SidePanel"))->picture().toImage(),
             QPixmap(QStringLiteral(":/pictures/poster.png")).toImage());
    // Drawn again elsewhere, a picture is the one already decoded.
    f->form->view().SetSquareSprite(50, 100);
    QCOMPARE(f->Square(50)->picture().cacheKey(), f->Square(0)->picture().cacheKey());
    QCOMPARE(f->form->sprites().Made(), 8);
    f->form->view().SetSquareSprite(51, 101);
    QCOMPARE(f->form->sprites().Made(), 9);

    // The rules' picture comes with the first showing of the help panel, and stays.
    auto* help = f->Find<PictureBox>(QStringLiteral("Help"));
    QVERIFY(!help->hasPicture());
    f->Key(Qt::Key_F1);
    QVERIFY(help->isVisible());
    QCOMPARE(help->picture().size(), QSize(1024, 437));
    const qint64 decoded = help->picture().cacheKey();
    f->Key(Qt::Key_F1);
    f->Key(Qt::Key_F1);
    QCOMPARE(help->picture().cacheKey(), decoded);
}

void FormMainBoardTest::aSquareShowsItsSpriteUnscaledAtTheTopLeft() {
    f->Load();
    PictureBox* square = f->Square(0);
    QCOMPARE(
        square->picture().toImage().convertToFormat(QImage::Format_RGB32),
        QImage(QStringLiteral(":/pictures/ball_100.png")).convertToFormat(QImage::Format_RGB32));

    const QImage shown = square->grab().toImage();
    QCOMPARE(shown.size(), QSize(41, 41));
    // The sunken frame, then the 36 pixels of the sprite from the inside's corner, then the
    // light grey of the box below and to the right of it.
    QCOMPARE(QColor(shown.pixel(0, 0)), QColor(128, 128, 128));
    QCOMPARE(QColor(shown.pixel(1, 1)), QColor(0, 0, 0));
    QCOMPARE(QColor(shown.pixel(20, 20)), QColor(square->picture().toImage().pixel(18, 18)));
    QCOMPARE(QColor(shown.pixel(38, 38)), QColor(192, 192, 192));
    QCOMPARE(QColor(shown.pixel(40, 40)), QColor(255, 255, 255));
}

void FormMainBoardTest::clicksSelectAndMoveABall_data() {
    QTest::addColumn<bool>("trace");
    QTest::newRow("straight to the target") << false;
    QTest::newRow("hopping along the path") << true;
}

void FormMainBoardTest::clicksSelectAndMoveABall() {
    QFETCH(bool, trace);
    f->Load();
    if (trace) f->Key(Qt::Key_F4);
    QCOMPARE(f->Game().TraceOn, trace);

    f->log.clear();
    f->Click(0);
    QVERIFY(f->Game().BallSelected);
    QCOMPARE(f->Game().SelectedSquare, 0);
    QVERIFY(f->Jump()->isActive());
    QCOMPARE(f->Played(), QStringList({QStringLiteral("stop"), QStringLiteral("play J")}));
    // The Jump timer's ticks reach the rules: the ball is shown lifted.
    QTRY_COMPARE_WITH_TIMEOUT(f->Sprite(0), 101, 30000);

    // The move clears nothing, so three balls arrive on the first three empty squares (the
    // one just left among them) in the previewed colours, and the next colours are drawn.
    f->random.Append({kFirstEmptySquares, NextColors(1, 1, 1), kPreviewInOrder});
    f->Click(40);
    QVERIFY(!f->Game().BallSelected);
    QVERIFY(!f->Jump()->isActive());
    QCOMPARE(f->Sprite(40), 100);
    QCOMPARE(f->Sprite(0), 150);
    QCOMPARE(f->Sprite(5), 160);
    QCOMPARE(f->Sprite(6), 100);
    for (int q : {9, 31, 39}) QCOMPARE(f->Sprite(q), -1);
    for (int n = 0; n < 3; ++n) QCOMPARE(f->NextBall(n)->pictureId(), 1111);
    QCOMPARE(f->Game().FreeSlots, 72);
    QCOMPARE(f->random.Left(), 0);
    QCOMPARE(f->random.Overdrawn(), 0);
}

void FormMainBoardTest::anUnreachableSquareIsRefused() {
    f->Load();
    f->Board({{0, 0}, {1, 1}, {9, 2}});

    // Nothing selected: a click on an empty square only stops the sound.
    f->Click(40);
    QCOMPARE(f->Played(), QStringList({QStringLiteral("stop")}));
    QVERIFY(!f->Jump()->isActive());

    f->Click(0);
    f->log.clear();
    f->Click(40);
    QCOMPARE(f->Played(), QStringList({QStringLiteral("stop"), QStringLiteral("play N"),
                                       QStringLiteral("play J")}));
    QCOMPARE(f->Sprite(40), -1);
    QVERIFY(f->Sprite(0) >= 100 && f->Sprite(0) <= 102);
    QVERIFY(f->Game().BallSelected);
    QVERIFY(f->Jump()->isActive());
    QCOMPARE(f->Game().FreeSlots, 77);
}

void FormMainBoardTest::startOverABouncingBallDealsAnew() {
    f->Load();
    f->form->view().SetSquareSprite(50, 100);
    f->Click(0);
    QVERIFY(f->Jump()->isActive());

    f->random.Append(
        {OpeningColors({6, 6, 6, 6, 5}), kFirstFiveSquares, NextColors(0, 0, 0), kPreviewInOrder});
    f->Key(Qt::Key_F2);
    QVERIFY(!f->Jump()->isActive());
    QVERIFY(!f->Game().BallSelected);
    const int dealt[5] = {160, 160, 160, 160, 150};
    for (int q = 0; q < 5; ++q) QCOMPARE(f->Sprite(q), dealt[q]);
    QCOMPARE(f->Sprite(50), -1);
    QCOMPARE(f->form->windowTitle(), QStringLiteral("Orbillo"));
    QVERIFY(f->ScoreLabel()->isHidden());
    QCOMPARE(f->random.Left(), 0);

    // The selection is gone: a click on an empty square moves nothing.
    f->Click(40);
    QCOMPARE(f->Sprite(40), -1);
    QVERIFY(!f->Jump()->isActive());
}

void FormMainBoardTest::aLineShowsThePointsInTheMoversColour_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("red") << 0 << QColor(255, 0, 0);
    QTest::newRow("green") << 1 << QColor(0, 200, 0);
    QTest::newRow("light blue") << 6 << QColor(0, 160, 221);
}

void FormMainBoardTest::aLineShowsThePointsInTheMoversColour() {
    QFETCH(int, color);
    QFETCH(QColor, shown);
    f->Load();
    f->Board({{9, color}, {10, color}, {11, color}, {12, color}, {40, color}});

    f->Click(40);
    f->Click(13);
    for (int q = 9; q <= 13; ++q) QCOMPARE(f->Sprite(q), -1);
    QCOMPARE(f->Sprite(40), -1);
    QCOMPARE(f->Game().GameScore, 10);
    QVERIFY(f->ScoreLabel()->isVisible());
    QCOMPARE(f->ScoreLabel()->text(), QStringLiteral("10"));
    QCOMPARE(f->ScoreLabel()->palette().color(QPalette::WindowText), shown);
    QVERIFY(f->ScoreLabel()->width() > 0);
    QCOMPARE(f->form->windowTitle(), QStringLiteral("Orbillo  10"));
    QCOMPARE(f->random.Overdrawn(), 0);
}

namespace {

// The picture each square last painted, and a clock whose every pause first checks that the
// screen shows what the board holds: the rules pause without returning to the event loop, so a
// square changed before a pause reaches the screen only if it was painted at once.
class PaintWatch final : public QObject, public Clock {
public:
    PaintWatch(Clock& inner, const std::array<PictureBox*, kSquares>& squares)
        : inner_(inner), squares_(squares) {
        // The board as laid out is on the screen: only what changes from here on is watched.
        for (PictureBox* box : squares_) {
            box->installEventFilter(this);
            painted_[box] = box->hasPicture() ? box->pictureId() : -1;
        }
    }
    double ElapsedMs() override { return inner_.ElapsedMs(); }
    void Pause(int ms) override {
        Check();
        inner_.Pause(ms);
    }
    void WaitUntil(double deadlineMs) override {
        Check();
        inner_.WaitUntil(deadlineMs);
    }

    int pauses = 0;
    QStringList stale;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* box = static_cast<PictureBox*>(watched);
            painted_[box] = box->hasPicture() ? box->pictureId() : -1;
        }
        return false;
    }

private:
    void Check() {
        ++pauses;
        for (int q = 0; q < kSquares; ++q) {
            PictureBox* box = squares_[static_cast<std::size_t>(q)];
            const int shown = box->hasPicture() ? box->pictureId() : -1;
            if (painted_.value(box, -2) != shown) {
                stale << QStringLiteral("square %1 at pause %2").arg(q).arg(pauses);
            }
        }
    }

    Clock& inner_;
    std::array<PictureBox*, kSquares> squares_;
    QHash<PictureBox*, int> painted_;
};

}  // namespace

void FormMainBoardTest::whatChangedIsOnTheScreenBeforeEachPause_data() {
    QTest::addColumn<bool>("trace");
    QTest::newRow("a move") << false;
    QTest::newRow("a traced move, every hop") << true;
}

void FormMainBoardTest::whatChangedIsOnTheScreenBeforeEachPause() {
    QFETCH(bool, trace);
    // The watch needs the squares, which exist once the window does: it starts on the
    // fixture's own clock and watches from the move on.
    struct Forward final : Clock {
        Clock* to = nullptr;
        double ElapsedMs() override { return to->ElapsedMs(); }
        void Pause(int ms) override { to->Pause(ms); }
        void WaitUntil(double deadlineMs) override { to->WaitUntil(deadlineMs); }
    } forward;
    forward.to = &f->clock;
    f->ownClock = &forward;
    f->Load();
    if (trace) f->Key(Qt::Key_F4);
    f->Board({{0, 2}});
    std::array<PictureBox*, kSquares> squares{};
    for (int q = 0; q < kSquares; ++q) squares[static_cast<std::size_t>(q)] = f->Square(q);
    PaintWatch watch(f->clock, squares);
    f->random.Append({kFirstEmptySquares, NextColors(1, 1, 1), kPreviewInOrder});
    f->Click(0);
    forward.to = &watch;
    f->Click(80);
    forward.to = &f->clock;
    QVERIFY(watch.pauses >= (trace ? 16 : 2));
    QCOMPARE(watch.stale, QStringList());
}

QTEST_MAIN(FormMainBoardTest)
#include "form_main_board_test.moc"
