// The bounce of the selected ball, the hops of a traced move and the short pauses.
#include "core/game/mod_game.h"

namespace orbillo {

namespace {
constexpr int kDelayMs = 100;
constexpr int kJumpDelayMs = 150;
}  // namespace

void ModGame::Delay() { clock_.Pause(kDelayMs); }

void ModGame::JumpDelay() { clock_.Pause(kJumpDelayMs); }

void ModGame::AdvanceJump() {
    // Squashed after an odd step, lifted after an even one. Only the parity counts, and
    // counting modulo 4 keeps it however long the ball bounces.
    JumpStep = static_cast<std::int16_t>((JumpStep + 1) % 4);
    JumpFrame = static_cast<std::int16_t>(JumpStep % 2 == 1 ? 2 : 1);
}

void ModGame::JumpTick() {
    view_.SetSquareSprite(SelectedSquare,
                          Tables.SpriteIndex[BoardColor[SelectedSquare]][JumpFrame]);
    if (SoundOn()) {
        sound_.PlayEffect(Files.SoundFileJ);
    } else {
        JumpDelay();
    }
    AdvanceJump();
}

void ModGame::AnimateMove() {
    int j = MoveLength;
    const int c = BoardColor[SelectedSquare];
    for (;;) {
        const double t0 = clock_.ElapsedMs();
        if (JumpFrame == 1) {
            --j;
            if (j == 0) break;
            view_.ClearSquare(MovePath[j + 1]);
        }
        int f = JumpFrame;
        // After a step downwards the ball lands squashed first.
        if (j < MoveLength && MovePath[j + 1] / 9 < MovePath[j] / 9) f = 3 - f;
        view_.SetSquareSprite(MovePath[j], Tables.SpriteIndex[c][f]);
        PlayIfSound(Files.SoundFileJ);
        AdvanceJump();
        clock_.WaitUntil(t0 + view_.JumpInterval());
    }
    view_.ClearSquare(MovePath[1]);
}

}  // namespace orbillo
