// A game on the recording adapters, with helpers to lay out a board and script draws.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/session.h"

namespace orbillo::test {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        game().Tables.Build();
        random.OnOverdraw([] { ADD_FAILURE() << "a draw found the random queue empty"; });
    }

    ModGame& game() { return s->game; }
    sim::RecordingBoardView& view() { return s->view; }
    sim::Log& log() { return s->log; }

    void Draws(std::initializer_list<float> values) { random.Append(values); }

    // An otherwise empty board with these balls (square, colour), ready for the player.
    void Board(std::initializer_list<std::pair<int, int>> balls) {
        for (int q = 0; q < kSquares; ++q) view().squares[q] = -1;
        for (const auto& [q, c] : balls) Put(q, c);
        game().FreeSlots = kSquares - 1 - static_cast<int>(balls.size());
        game().BuildDistanceMatrix();
        log().clear();
    }

    void Put(int q, int c) {
        view().squares[q] = BoardSprite(c, 0);
        game().BoardColor[q] = static_cast<std::int16_t>(c);
    }

    bool Empty(int q) { return view().squares[q] < 0; }

    std::vector<std::string> LogOf(const std::function<void()>& event) {
        log().clear();
        event();
        return log();
    }

    sim::ScriptedRandom random;
    std::unique_ptr<sim::Session> s = std::make_unique<sim::Session>(random);
};

using Strings = std::vector<std::string>;

}  // namespace orbillo::test
