// The moves the fault tests play on the real window: a line that earns a place in the list,
// an ordinary move, and a close that goes ahead to the end of the run.
#pragma once

#include <QSignalSpy>
#include <QTest>
#include <initializer_list>

#include "winners_fixture.h"

namespace orbillo::test {

// A line of five in row 1, ten points that beat an empty list, and the name typed in; the
// answers of windows the close shows before the congratulation come in between.
inline void EarnAPlaceAs(WinnersFixture& f, const QString& name,
                         std::initializer_list<ModalAnswerer::Answer> beforeCongratulation = {}) {
    f.modals.Expect(TypeAndEnter(name));
    for (const ModalAnswerer::Answer& answer : beforeCongratulation) f.modals.Expect(answer);
    f.modals.Expect(ClickAway());
    f.LineBoard({1});
    f.PlayLine(1);
}

// A ball selected and moved to a free square, with three arrivals after it: the game goes on.
inline void PlayAMove(WinnersFixture& f) {
    f.Board({{0, 3}});
    f.Click(0);
    QVERIFY(f.Game().BallSelected);
    f.random.Append({kFirstEmptySquares, NextColors(1, 1, 1), kPreviewInOrder});
    f.Click(40);
    QVERIFY(!f.Game().BallSelected);
    QCOMPARE(f.Game().BoardColor[40], 3);
    QCOMPARE(f.Game().FreeSlots, kSquares - 1 - 4);
}

// A close that goes ahead, with the offset draw of a save should there be one.
inline void CloseTheRun(WinnersFixture& f) {
    QSignalSpy ended(f.form.get(), &FormMain::ended);
    f.random.Append({0.1f, 0.5f});
    f.KeyToForm(Qt::Key_Escape);
    QCOMPARE(ended.count(), 1);
}

}  // namespace orbillo::test
