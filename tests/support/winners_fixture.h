// The real main window with the winners list in play: answers for the name dialog and the
// other modal windows, boards on which one move makes a line, and the winners window's rows.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <initializer_list>

#include "app/winners/pressable_image.h"
#include "app/winners/winners_window.h"
#include "form_fixture.h"

namespace orbillo::test {

// Ways of leaving the name dialog.
inline ModalAnswerer::Answer TypeAndEnter(const QString& name) {
    return [name](QDialog& dialog) {
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("UserName"));
        QTest::keyClicks(box, name);
        QTest::keyClick(box, Qt::Key_Return);
    };
}
inline ModalAnswerer::Answer TypeAndClickOk(const QString& name) {
    return [name](QDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("UserName")), name);
        QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("imgOK")), Qt::LeftButton);
    };
}
inline ModalAnswerer::Answer ClickCancel() {
    return [](QDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("UserName")), "Ann");
        QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("imgCancel")), Qt::LeftButton);
    };
}
inline ModalAnswerer::Answer PressEscape() {
    return [](QDialog& dialog) {
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("UserName"));
        QTest::keyClicks(box, "Ann");
        QTest::keyClick(box, Qt::Key_Escape);
    };
}
inline ModalAnswerer::Answer CloseByWindowManager() {
    return [](QDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("UserName")), "Ann");
        dialog.close();
    };
}
// A click in the middle of a window that closes on a click.
inline ModalAnswerer::Answer ClickAway() {
    return [](QDialog& dialog) { QTest::mouseClick(&dialog, Qt::LeftButton); };
}

class WinnersFixture : public FormFixture {
public:
    // An otherwise empty board on which PlayLine(r) makes a line of five in row r, for each
    // of the rows 1, 3, 5 and 7 asked for: four balls in columns 0 to 3, the fifth at the end
    // of the row, to move into column 4.
    void LineBoard(std::initializer_list<int> rows) {
        std::vector<std::pair<int, int>> balls;
        for (const int r : rows) {
            for (const int c : {0, 1, 2, 3, 8}) balls.emplace_back(9 * r + c, r % 7);
        }
        for (int q = 0; q < kSquares; ++q) form->view().ClearSquare(q);
        for (const auto& [q, c] : balls) {
            form->view().SetSquareSprite(q, BoardSprite(c, 0));
            Game().BoardColor[q] = static_cast<std::int16_t>(c);
        }
        Game().FreeSlots = kSquares - 1 - static_cast<int>(balls.size());
        Game().BuildDistanceMatrix();
        log.clear();
    }
    // The move that makes the line of row r: ten points, as the preview is shown.
    void PlayLine(int r) {
        Click(9 * r + 8);
        Click(9 * r + 4);
    }
    // A line of five in row 1, ten points that beat an empty list, and the name typed in; the
    // answers of windows the close shows before the congratulation come in between.
    void EarnAPlaceAs(const QString& name,
                      std::initializer_list<ModalAnswerer::Answer> beforeCongratulation = {}) {
        modals.Expect(TypeAndEnter(name));
        for (const ModalAnswerer::Answer& answer : beforeCongratulation) modals.Expect(answer);
        modals.Expect(ClickAway());
        LineBoard({1});
        PlayLine(1);
    }
    // A close that goes ahead, with the offset draw of a save should there be one.
    void CloseTheRun(float offsetDraw = 0.5f) {
        QSignalSpy ended(form.get(), &FormMain::ended);
        random.Append({0.1f, offsetDraw});
        KeyToForm(Qt::Key_Escape);
        QCOMPARE(ended.count(), 1);
    }

    WinnersWindow& Winners() { return form->Winners(); }
    QLabel* Liders(int i) { return Winners().Liders(i); }
    QLabel* Num(int i) { return Winners().Num(i); }
    // Row i as the window shows it: "name|score", and whether both captions are red.
    QString Row(int i) { return Liders(i)->text() + QLatin1Char('|') + Num(i)->text(); }
    bool RowRed(int i) {
        const QColor red(255, 0, 0);
        return Liders(i)->palette().color(QPalette::WindowText) == red &&
               Num(i)->palette().color(QPalette::WindowText) == red;
    }
    bool RowBlue(int i) {
        const QColor blue(0, 0, 255);
        return Liders(i)->palette().color(QPalette::WindowText) == blue &&
               Num(i)->palette().color(QPalette::WindowText) == blue;
    }
    void ClickWinnersOk() {
        QTest::mouseClick(Winners().findChild<QWidget*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
    }
    // A key for the main window, once it has the keys again: itself active, or the winners
    // window floating over it, which leaves the main window's keys working.
    void KeyToForm(Qt::Key key) {
        QTRY_VERIFY(KeysReachForm());
        Key(key);
    }
    bool KeysReachForm() {
        const QWidget* active = QApplication::activeWindow();
        return active == form.get() || active == &Winners();
    }
    // The winners file a test writes before start-up, or reads after the run.
    QString WinnPath() { return programFolder.filePath(QStringLiteral("Winn")); }
};

}  // namespace orbillo::test
