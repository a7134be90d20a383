// The board played by keys, and read as a screen reader reads it: the arrows move a mark that
// stops at the edges, Space and Enter play exactly as clicks do, the mark shows only once a key
// has been used and goes with a click, and the accessible names follow the board.
#include <QAccessible>
#include <QAccessibleInterface>
#include <tuple>

#include "app/presentation/board_grid.h"
#include "app/shell/news_bar.h"
#include "form_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

class KeyboardPlayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { f = std::make_unique<FormFixture>(); }
    void cleanup() { f.reset(); }

    void keysPlayAsClicksDo_data();
    void keysPlayAsClicksDo();
    void theMarkStopsAtTheEdges_data();
    void theMarkStopsAtTheEdges();
    void theMarkShowsOnlyOnceAKeyIsUsed();
    void theFunctionKeysStillWork();
    void aScreenReaderReadsTheBoard();
    void aScreenReaderPressesACell();
    void aReadersPressWaitsOutAModalWindow();
    void theFocusRestsInsideTheMarkedSquare();
    void eachEventIsToldAsNews();

private:
    BoardGrid* Board() { return f->Find<BoardGrid>(QStringLiteral("Board")); }
    // A key as the player presses it: to the control that has the keys.
    static void Press(int key) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    }
    static void Keys(std::initializer_list<Qt::Key> keys) {
        for (Qt::Key key : keys) Press(key);
    }
    QString Spoken(QWidget* widget, QAccessible::Text text = QAccessible::Name) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        return iface ? iface->text(text) : QStringLiteral("(no interface)");
    }

    std::unique_ptr<FormFixture> f;
};

// The same squares played once by clicks and once by keys (from the middle square, where the
// mark starts): the same sounds and pauses, the same pictures, the same game.
void KeyboardPlayTest::keysPlayAsClicksDo_data() {
    QTest::addColumn<QList<int>>("squares");
    QTest::addColumn<QList<int>>("keys");
    const int space = Qt::Key_Space;
    const int enter = Qt::Key_Return;
    QTest::newRow("select the middle ball, move it two right")
        << QList<int>{40, 42} << QList<int>{space, Qt::Key_Right, Qt::Key_Right, enter};
    QTest::newRow("an empty square with nothing selected")
        << QList<int>{31} << QList<int>{Qt::Key_Up, space};
    QTest::newRow("select, then another ball, then refused behind a wall")
        << QList<int>{40, 49, 80}
        << QList<int>{space,         Qt::Key_Down,  space,         Qt::Key_Down,
                      Qt::Key_Down,  Qt::Key_Down,  Qt::Key_Right, Qt::Key_Right,
                      Qt::Key_Right, Qt::Key_Right, Qt::Key_Enter};
}

void KeyboardPlayTest::keysPlayAsClicksDo() {
    QFETCH(QList<int>, squares);
    QFETCH(QList<int>, keys);
    const auto play = [&](bool byKeys) {
        f = std::make_unique<FormFixture>();
        f->Load();
        // 80 walled in by 71 and 79.
        f->Board({{40, 2}, {49, 4}, {71, 0}, {79, 1}});
        f->random.Append({kFirstEmptySquares, NextColors(1, 1, 1), kPreviewInOrder});
        if (byKeys) {
            for (int key : keys) Press(key);
        } else {
            for (int square : squares) f->Click(square);
        }
        QList<int> sprites;
        for (int q = 0; q < kSquares; ++q) sprites << f->Sprite(q);
        return std::make_tuple(f->log, sprites, f->Game().BallSelected, f->Game().SelectedSquare,
                               f->Game().FreeSlots);
    };
    const auto byClicks = play(false);
    const auto byKeys = play(true);
    QCOMPARE(std::get<0>(byKeys), std::get<0>(byClicks));
    QCOMPARE(std::get<1>(byKeys), std::get<1>(byClicks));
    QCOMPARE(std::get<2>(byKeys), std::get<2>(byClicks));
    QCOMPARE(std::get<3>(byKeys), std::get<3>(byClicks));
    QCOMPARE(std::get<4>(byKeys), std::get<4>(byClicks));
}

void KeyboardPlayTest::theMarkStopsAtTheEdges_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("stop");
    QTest::newRow("up to the top row") << int(Qt::Key_Up) << 4;
    QTest::newRow("down to the bottom row") << int(Qt::Key_Down) << 76;
    QTest::newRow("left, not into the row above") << int(Qt::Key_Left) << 36;
    QTest::newRow("right, not into the row below") << int(Qt::Key_Right) << 44;
}

void KeyboardPlayTest::theMarkStopsAtTheEdges() {
    QFETCH(int, key);
    QFETCH(int, stop);
    f->Load();
    QCOMPARE(Board()->markSquare(), 40);
    for (int i = 0; i < 12; ++i) Press(key);
    QCOMPARE(Board()->markSquare(), stop);
    for (int q = 0; q < kSquares; ++q) QCOMPARE(f->Square(q)->focusMark(), q == stop);
}

void KeyboardPlayTest::theMarkShowsOnlyOnceAKeyIsUsed() {
    f->Load();
    QVERIFY(Board()->hasFocus());
    const QImage untouched = f->form->grab().toImage();
    for (int q = 0; q < kSquares; ++q) QVERIFY(!f->Square(q)->focusMark());

    Keys({Qt::Key_Right});
    QVERIFY(f->Square(41)->focusMark());
    QVERIFY(f->form->grab().toImage() != untouched);

    // A click on an empty square with nothing selected changes nothing else: the window looks
    // as it did before any key.
    f->Click(30);
    for (int q = 0; q < kSquares; ++q) QVERIFY(!f->Square(q)->focusMark());
    QCOMPARE(f->form->grab().toImage(), untouched);

    // The next key brings it back where it was left.
    Keys({Qt::Key_Down});
    QVERIFY(f->Square(50)->focusMark());
}

void KeyboardPlayTest::theFunctionKeysStillWork() {
    f->Load();
    QVERIFY(Board()->hasFocus());
    Keys({Qt::Key_F4, Qt::Key_F1});
    QVERIFY(f->Game().TraceOn);
    QVERIFY(!f->Find<QWidget>(QStringLiteral("Help"))->isHidden());
    QVERIFY(Board()->hasFocus());
}

void KeyboardPlayTest::aScreenReaderReadsTheBoard() {
    f->Load();
    f->Board({{0, 0}, {22, 6}, {80, 3}});
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Board());
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->tableInterface()->rowCount(), 9);
    QCOMPARE(table->tableInterface()->columnCount(), 9);
    QCOMPARE(table->childCount(), 81);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(2, 4);
    QCOMPARE(cell->object(), f->Square(22));
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), 2);
    QCOMPARE(cell->tableCellInterface()->columnIndex(), 4);
    QVERIFY(
        cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    QCOMPARE(Spoken(f->Square(0)), QStringLiteral("Row 1, column 1: red ball"));
    QCOMPARE(Spoken(f->Square(80)), QStringLiteral("Row 9, column 9: brown ball"));
    QCOMPARE(Spoken(f->Square(40)), QStringLiteral("Row 5, column 5: empty"));
    // The mark's cell has the focus while the board has the keys.
    QVERIFY(QAccessible::queryAccessibleInterface(f->Square(40))->state().focused);
    QVERIFY(!QAccessible::queryAccessibleInterface(f->Square(22))->state().focused);

    f->Click(22);
    QCOMPARE(Spoken(f->Square(22)), QStringLiteral("Row 3, column 5: light blue ball, selected"));
    QVERIFY(cell->state().selected);
    QCOMPARE(table->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{cell});
    // Its bounce changes its picture, not its name.
    QTRY_COMPARE_WITH_TIMEOUT(f->Sprite(22), 161, 30000);
    QCOMPARE(Spoken(f->Square(22)), QStringLiteral("Row 3, column 5: light blue ball, selected"));

    QCOMPARE(Spoken(f->NextBall(0)), QStringLiteral("Next ball 1: yellow"));
    QCOMPARE(Spoken(f->NextBall(2)), QStringLiteral("Next ball 3: red"));
    f->Key(Qt::Key_F3);
    QCOMPARE(Spoken(f->NextBall(1)), QStringLiteral("Next ball 2: not shown"));

    QAccessibleInterface* score = QAccessible::queryAccessibleInterface(f->ScoreLabel());
    QCOMPARE(score->text(QAccessible::Name), QStringLiteral("Score"));
    QCOMPARE(score->valueInterface()->currentValue().toInt(), 0);
}

// The press action is the click: the ball is picked up, with its sound, once the reader has
// had its answer.
void KeyboardPlayTest::aScreenReaderPressesACell() {
    f->Load();
    f->Board({{9, 1}, {10, 1}, {11, 1}, {12, 1}, {40, 1}});
    QAccessible::queryAccessibleInterface(f->Square(40))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(f->Game().BallSelected);
    QCOMPARE(f->Game().SelectedSquare, 40);
    QCOMPARE(f->Played(), QStringList({QStringLiteral("stop"), QStringLiteral("play J")}));

    QAccessible::queryAccessibleInterface(f->Square(13))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(f->Game().GameScore, 10);
    QAccessibleInterface* score = QAccessible::queryAccessibleInterface(f->ScoreLabel());
    QCOMPARE(score->valueInterface()->currentValue().toInt(), 10);
    QCOMPARE(score->text(QAccessible::Value), QStringLiteral("10"));
}

// The name dialog is shown from inside the scoring: a press that a reader sends meanwhile must
// not reach the rules around it, as a click on the board cannot.
void KeyboardPlayTest::aReadersPressWaitsOutAModalWindow() {
    f->Load();
    f->Board({{9, 1}, {10, 1}, {11, 1}, {12, 1}, {40, 1}, {70, 2}});
    bool selectedInside = true;
    QStringList playedInside;
    f->modals.Expect([&](QDialog& dialog) {
        QAccessible::queryAccessibleInterface(f->Square(70))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        selectedInside = f->Game().BallSelected;
        playedInside = f->Played();
        dialog.reject();
    });
    f->Click(40);
    f->Click(13);
    QTRY_COMPARE(f->modals.Pending(), 0);
    QVERIFY2(!selectedInside, "the press reached the board under the name dialog");
    QCOMPARE(playedInside, f->Played());
    QCOMPARE(f->Game().GameScore, 10);
}

// Orca reads the whole row when the focus moves to a table cell of another row; inside the cell
// it reads the one square. (What Orca makes of the events is the Orca test's to hear.)
void KeyboardPlayTest::theFocusRestsInsideTheMarkedSquare() {
    f->Load();
    f->Board({{49, 4}});
    Keys({Qt::Key_Down, Qt::Key_Space});
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Board());
    QAccessibleInterface* inside = table->focusChild();
    QVERIFY(inside);
    QCOMPARE(inside->parent()->object(), f->Square(49));
    QCOMPARE(inside->text(QAccessible::Name),
             QStringLiteral("Row 6, column 5: magenta ball, selected"));
    QVERIFY(inside->state().focused && inside->state().invisible);
}

// What a player who hears the game is told, as the notification of a status bar that is
// never on the screen.
void KeyboardPlayTest::eachEventIsToldAsNews() {
    f->Load();
    auto* news = f->Find<NewsBar>(QStringLiteral("NewsBar"));
    QVERIFY(news->isHidden() && !news->isVisible());
    QAccessibleInterface* item =
        QAccessible::queryAccessibleInterface(news->findChild<QWidget*>(QStringLiteral("News")));
    QCOMPARE(item->role(), QAccessible::Notification);
    QCOMPARE(item->parent()->role(), QAccessible::StatusBar);

    f->Board({{40, 2}, {71, 0}, {79, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {31, 1}});
    // Picked up by Enter, which Orca does not answer with "selected" of its own.
    Press(Qt::Key_Return);
    QCOMPARE(news->lastNews(), QStringLiteral("Blue ball at row 5, column 5 selected."));
    f->Click(80);
    QCOMPARE(news->lastNews(), QStringLiteral("No free way to row 9, column 9."));
    f->random.Append({kFirstEmptySquares, NextColors(1, 1, 1), kPreviewInOrder});
    f->Click(42);
    QCOMPARE(
        news->lastNews(),
        QStringLiteral("Blue ball moved to row 5, column 7. 3 balls arrive: yellow at row 1, "
                       "column 1; light blue at row 1, column 2; red at row 1, column 3. Next: "
                       "green, green, green."));
    f->Key(Qt::Key_F3);
    QCOMPARE(news->lastNews(), QStringLiteral("Show next off."));
    f->Key(Qt::Key_F1);
    QVERIFY(news->lastNews().startsWith(QStringLiteral("How to play shown. Each time you see")));
    f->Key(Qt::Key_F1);
    QCOMPARE(news->lastNews(), QStringLiteral("How to play hidden."));
    // The line's points come before the name dialog that they open.
    QString toldBeforeTheDialog;
    f->modals.Expect([&](QDialog& dialog) {
        toldBeforeTheDialog = news->lastNews();
        dialog.reject();
    });
    f->Click(31);
    f->Click(13);
    QCOMPARE(toldBeforeTheDialog, news->lastNews());
    QCOMPARE(news->lastNews(),
             QStringLiteral("Green ball moved to row 2, column 5. 5 green balls vanish, 10 points, "
                            "score 10."));
    QCOMPARE(QAccessible::queryAccessibleInterface(f->ScoreLabel())->text(QAccessible::Name),
             QStringLiteral("Score: 10"));
}

QTEST_MAIN(KeyboardPlayTest)
#include "keyboard_play_test.moc"
