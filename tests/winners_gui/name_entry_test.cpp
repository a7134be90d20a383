// A result that beats the winners list, played by clicks on the real window: the name dialog,
// the row in red, the climb past lower scores, backing out, the congratulation, and a request
// to end that comes while a window waits for a click.
#include <QSignalSpy>

#include "quiet_offscreen.h"
#include "winners_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

class NameEntryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QuietOffscreen();
    }
    void init() { f = std::make_unique<WinnersFixture>(); }
    void cleanup() { f.reset(); }

    void firstPointsOnAnEmptyListAskAndTakeRowZero_data();
    void firstPointsOnAnEmptyListAskAndTakeRowZero();
    void backingOutKeepsTheListAndNeverAsksAgain_data();
    void backingOutKeepsTheListAndNeverAsksAgain();
    void aResultClimbsAFullListRowByRow();
    void theNameBoxIsEmptyEachTime();
    void aGameInTheListIsCongratulatedOnce_data();
    void aGameInTheListIsCongratulatedOnce();
    void aRequestToEndIsNotHeldUpByAWindowThatWaits_data();
    void aRequestToEndIsNotHeldUpByAWindowThatWaits();

private:
    // The winners file of an earlier run, for start-up to read.
    void EarlierList(const WinnersList& list) {
        QVERIFY(SaveWinnersFile(f->WinnPath().toStdString(), list, 321));
    }
    // The whole list: names A..J with 1000, 900, ..., 100 points.
    static WinnersList FullList() {
        WinnersList list;
        for (int i = 0; i < kWinnerRows; ++i) {
            list.WinnerNames[i] = std::string(1, static_cast<char>('A' + i));
            list.WinnerScores[i] = 1000 - 100 * i;
        }
        return list;
    }
    // 78 balls in which no two neighbours share a colour, and squares 0, 40 and 80 free: a
    // ball moved from square 1 into square 0 makes no line, and the last three balls fill the
    // board.
    void AlmostFullBoard() {
        std::vector<std::pair<int, int>> balls;
        for (int q = 0; q < kSquares; ++q) {
            if (q != 0 && q != 40 && q != 80) balls.emplace_back(q, (2 * (q / 9) + q % 9) % 7);
        }
        for (int q = 0; q < kSquares; ++q) f->form->view().ClearSquare(q);
        for (const auto& [q, c] : balls) {
            f->form->view().SetSquareSprite(q, BoardSprite(c, 0));
            f->Game().BoardColor[q] = static_cast<std::int16_t>(c);
        }
        f->Game().FreeSlots = 2;
        f->Game().BuildDistanceMatrix();
        f->random.Append({NextColors(0, 0, 0), kPreviewInOrder, kPreviewInOrder});
    }

    std::unique_ptr<WinnersFixture> f;
};

void NameEntryTest::firstPointsOnAnEmptyListAskAndTakeRowZero_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("byClick");
    QTest::newRow("typed, then Enter") << "Zoe" << false;
    QTest::newRow("typed, then the OK picture") << "Zoe" << true;
    QTest::newRow("three blanks are a name") << "   " << false;
}

void NameEntryTest::firstPointsOnAnEmptyListAskAndTakeRowZero() {
    QFETCH(QString, name);
    QFETCH(bool, byClick);
    f->Load();
    f->LineBoard({1});
    QRect dialogPlace;
    QString focused;
    f->modals.Expect([&](QDialog& dialog) {
        dialogPlace = dialog.frameGeometry();
        focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        (byClick ? TypeAndClickOk(name) : TypeAndEnter(name))(dialog);
    });

    f->PlayLine(1);
    QCOMPARE(f->modals.shown, QStringList({"Dialog"}));
    QCOMPARE(f->modals.Pending(), 0);
    // The fanfare comes before the dialog, and the name is typed straight into its box.
    QVERIFY(f->Played().contains(QStringLiteral("play C")));
    QCOMPARE(focused, QStringLiteral("UserName"));
    // Centred on the main window, to the pixel that odd sizes leave over.
    QVERIFY((dialogPlace.center() - f->form->frameGeometry().center()).manhattanLength() <= 1);

    QCOMPARE(f->Row(0), name + QStringLiteral("|____10"));
    QVERIFY(f->RowRed(0));
    for (int i = 1; i < kWinnerRows; ++i) QCOMPARE(f->Row(i), QStringLiteral("|"));
    QVERIFY(f->Winners().isVisible());
    QVERIFY(f->Game().WinnersChanged);
}

void NameEntryTest::backingOutKeepsTheListAndNeverAsksAgain_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("marksTheFile");
    QTest::newRow("the Cancel picture") << 0 << false;
    QTest::newRow("Escape") << 1 << false;
    QTest::newRow("a close by the window manager") << 2 << false;
    QTest::newRow("OK with an empty name") << 3 << true;
}

void NameEntryTest::backingOutKeepsTheListAndNeverAsksAgain() {
    QFETCH(int, way);
    QFETCH(bool, marksTheFile);
    WinnersList list;
    list.WinnerNames[0] = "Old";
    list.WinnerScores[0] = 500;
    EarlierList(list);
    f->Load();
    f->LineBoard({1, 3});
    const ModalAnswerer::Answer ways[4] = {ClickCancel(), PressEscape(), CloseByWindowManager(),
                                           TypeAndEnter(QString())};
    f->modals.Expect(ways[way]);

    f->PlayLine(1);
    f->PlayLine(3);
    QCOMPARE(f->Game().GameScore, 20);
    QCOMPARE(f->modals.shown, QStringList({"Dialog"}));
    QCOMPARE(f->Row(0), QStringLiteral("Old|___500"));
    QVERIFY(f->RowBlue(0));
    for (int i = 1; i < kWinnerRows; ++i) QCOMPARE(f->Row(i), QStringLiteral("|"));
    QVERIFY(f->Winners().isHidden());
    QCOMPARE(f->Game().WinnersChanged, marksTheFile);

    // A new game brings no congratulation for a game that stayed out of the list.
    f->random.Append(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(0, 0, 0), kPreviewInOrder});
    f->KeyToForm(Qt::Key_F2);
    QCOMPARE(f->modals.shown, QStringList({"Dialog"}));
    QVERIFY(f->modals.unanswered.isEmpty());
}

void NameEntryTest::aResultClimbsAFullListRowByRow() {
    EarlierList(FullList());
    f->Load();
    f->LineBoard({1, 3, 5, 7});
    f->modals.Expect(TypeAndEnter(QStringLiteral("Zoe")));

    // 95 + 10 beats the last row's 100: the result takes row 9, and the old tenth is gone.
    f->Game().GameScore = 95;
    f->PlayLine(1);
    QCOMPARE(f->Row(9), QStringLiteral("Zoe|___105"));
    QVERIFY(f->RowRed(9));
    QCOMPARE(f->Row(8), QStringLiteral("I|___200"));
    QVERIFY(f->RowBlue(8));
    QVERIFY(f->Winners().isVisible());

    // Exactly 200 passes nothing: only the row's score changes, and the window stays shut.
    f->ClickWinnersOk();
    f->Game().GameScore = 190;
    f->PlayLine(3);
    QCOMPARE(f->Row(9), QStringLiteral("Zoe|___200"));
    QCOMPARE(f->Row(8), QStringLiteral("I|___200"));
    QVERIFY(f->Winners().isHidden());

    // 210 passes the 200 above it: the two rows swap, and their colours with them.
    f->PlayLine(5);
    QCOMPARE(f->Row(8), QStringLiteral("Zoe|___210"));
    QVERIFY(f->RowRed(8));
    QCOMPARE(f->Row(9), QStringLiteral("I|___200"));
    QVERIFY(f->RowBlue(9));
    QVERIFY(f->Winners().isVisible());

    // 905 climbs seven rows in one scoring and stops under the 1000.
    f->ClickWinnersOk();
    f->Game().GameScore = 895;
    f->PlayLine(7);
    const QStringList rows = {"A|__1000", "Zoe|___905", "B|___900", "C|___800", "D|___700",
                              "E|___600", "F|___500",   "G|___400", "H|___300", "I|___200"};
    for (int i = 0; i < kWinnerRows; ++i) {
        QCOMPARE(f->Row(i), rows[i]);
        QCOMPARE(f->RowRed(i), i == 1);
        QCOMPARE(f->RowBlue(i), i != 1);
    }
    QVERIFY(f->Winners().isVisible());
    QCOMPARE(f->modals.shown, QStringList({"Dialog"}));
}

void NameEntryTest::theNameBoxIsEmptyEachTime() {
    f->Load();
    f->LineBoard({1});
    f->modals.Expect(TypeAndEnter(QStringLiteral("Ann")));
    f->PlayLine(1);
    f->random.Append(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(0, 0, 0), kPreviewInOrder});
    f->modals.Expect(ClickAway());
    f->KeyToForm(Qt::Key_F2);

    // The next game beats row 1, under Ann's 10.
    f->LineBoard({1, 3});
    f->Game().GameScore = 5;
    QString boxAtOpening = QStringLiteral("not asked");
    f->modals.Expect([&](QDialog& dialog) {
        boxAtOpening = dialog.findChild<QLineEdit*>(QStringLiteral("UserName"))->text();
        TypeAndEnter(QStringLiteral("Bo"))(dialog);
    });
    f->PlayLine(1);
    QCOMPARE(boxAtOpening, QString());
    QCOMPARE(f->modals.shown, QStringList({"Dialog", "Congratulation", "Dialog"}));
    // Fifteen passes Ann's ten; her row, passed over, is blue.
    QCOMPARE(f->Row(0), QStringLiteral("Bo|____15"));
    QCOMPARE(f->Row(1), QStringLiteral("Ann|____10"));
    QVERIFY(f->RowRed(0));
    QVERIFY(f->RowBlue(1));
}

void NameEntryTest::aGameInTheListIsCongratulatedOnce_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("the board fills up") << "full board";
    QTest::newRow("the Start command") << "Start";
    QTest::newRow("the program closes") << "close";
}

void NameEntryTest::aGameInTheListIsCongratulatedOnce() {
    QFETCH(QString, end);
    f->Load();
    f->LineBoard({1});
    f->modals.Expect(TypeAndEnter(QStringLiteral("Zoe")));
    f->PlayLine(1);
    f->modals.Expect(ClickAway());
    QSignalSpy ended(f->form.get(), &FormMain::ended);

    if (end == QStringLiteral("full board")) {
        AlmostFullBoard();
        f->Click(1);
        f->Click(0);
        QCOMPARE(f->Game().FreeSlots, -1);
    } else if (end == QStringLiteral("Start")) {
        f->random.Append({OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(0, 0, 0),
                          kPreviewInOrder});
        f->KeyToForm(Qt::Key_F2);
    } else {
        f->random.Append({0.1f, 0.5f});
        f->KeyToForm(Qt::Key_Escape);
        QCOMPARE(ended.count(), 1);
    }
    QCOMPARE(f->modals.shown, QStringList({"Dialog", "Congratulation"}));

    // Whatever comes after in that game, or at the end, greets nobody again.
    if (end == QStringLiteral("full board")) {
        f->random.Append({OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(0, 0, 0),
                          kPreviewInOrder});
        f->KeyToForm(Qt::Key_F2);
    } else if (end == QStringLiteral("Start")) {
        f->random.Append({0.1f, 0.5f});
        f->KeyToForm(Qt::Key_Escape);
        QCOMPARE(ended.count(), 1);
    }
    QCOMPARE(f->modals.shown, QStringList({"Dialog", "Congratulation"}));
    QVERIFY(f->modals.unanswered.isEmpty());
}

// The system asks the run to end (SIGTERM, the session's end) while the congratulation or the
// message of a list not saved waits for a click: the window closes, and the run ends as at any
// other moment, the name on disk where it could be saved, no other window shown.
void NameEntryTest::aRequestToEndIsNotHeldUpByAWindowThatWaits_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("waiting");
    QTest::newRow("the congratulation of a full board") << "full board"
                                                        << "Congratulation";
    QTest::newRow("the congratulation of a new game") << "Start"
                                                      << "Congratulation";
    QTest::newRow("the congratulation at the close") << "close"
                                                     << "Congratulation";
    QTest::newRow("the message of a list not saved") << "not saved"
                                                     << "ListNotSaved";
}

void NameEntryTest::aRequestToEndIsNotHeldUpByAWindowThatWaits() {
    QFETCH(QString, when);
    QFETCH(QString, waiting);
    f->Load();
    f->LineBoard({1});
    f->modals.Expect(TypeAndEnter(QStringLiteral("Zoe")));
    f->PlayLine(1);
    QSignalSpy ended(f->form.get(), &FormMain::ended);
    bool closedByTheRequest = false;
    f->modals.Expect([&](QDialog& window) {
        f->form->endSession();
        closedByTheRequest = !window.isVisible();
        // Under the old fault the window would wait for ever; the test goes on without it.
        if (!closedByTheRequest) window.reject();
    });
    if (when == QStringLiteral("not saved")) {
        f->Game().WinnersPath =
            f->programFolder.filePath(QStringLiteral("gone/Winn")).toStdString();
    }

    if (when == QStringLiteral("full board")) {
        AlmostFullBoard();
        // The offset draw of the save that the end makes.
        f->random.Append({0.5f});
        f->Click(1);
        f->Click(0);
    } else if (when == QStringLiteral("Start")) {
        f->random.Append({OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(0, 0, 0),
                          kPreviewInOrder, 0.5f});
        f->KeyToForm(Qt::Key_F2);
    } else {
        f->random.Append({0.1f, 0.5f});
        f->KeyToForm(Qt::Key_Escape);
    }
    QVERIFY(closedByTheRequest);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(f->modals.shown, QStringList({"Dialog", waiting}));
    QVERIFY(f->modals.unanswered.isEmpty());
    if (when != QStringLiteral("not saved")) {
        const auto saved = LoadWinnersFile(f->WinnPath().toStdString());
        QVERIFY(saved);
        QCOMPARE(saved->WinnerNames[0], std::string("Zoe"));
    }
    QVERIFY(!f->form->isVisible());
}

QTEST_MAIN(NameEntryTest)
#include "name_entry_test.moc"
