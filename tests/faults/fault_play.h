// The ordinary move the fault tests play on the real window; the line that earns a place in
// the list and the close that goes ahead are the winners fixture's own.
#pragma once

#include <QTest>

#include "winners_fixture.h"

namespace orbillo::test {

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

}  // namespace orbillo::test
