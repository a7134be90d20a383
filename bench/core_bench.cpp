// The rules' hot paths on a half-filled board: the step matrix, the reachable squares, the
// shortest paths of a traced move and the line check.
#include <benchmark/benchmark.h>

#include <memory>

#include "sim/session.h"

namespace {

using orbillo::ModGame;
using orbillo::sim::ScriptedRandom;
using orbillo::sim::Session;

// A board with every other square of a checker pattern taken, colours without lines.
struct HalfBoard {
    ScriptedRandom random;
    std::unique_ptr<Session> s = std::make_unique<Session>(random);

    HalfBoard() {
        ModGame& g = s->game;
        g.Tables.Build();
        int balls = 0;
        for (int q = 0; q < orbillo::kSquares; ++q) {
            if ((q * 7) % 3 == 0 && q != 40) {
                s->view.squares[q] = orbillo::BoardSprite((q % 9 + 2 * (q / 9)) % 7, 0);
                g.BoardColor[q] = static_cast<std::int16_t>((q % 9 + 2 * (q / 9)) % 7);
                ++balls;
            }
        }
        g.FreeSlots = 80 - balls;
        g.BuildDistanceMatrix();
        g.SelectedSquare = 39;
    }
};

void BM_BuildDistanceMatrix(benchmark::State& state) {
    HalfBoard b;
    for (auto _ : state) {
        b.s->game.BuildDistanceMatrix();
        benchmark::DoNotOptimize(b.s->game.DistanceMatrix[40][41]);
    }
}
BENCHMARK(BM_BuildDistanceMatrix);

void BM_FindReachable(benchmark::State& state) {
    HalfBoard b;
    for (auto _ : state) {
        b.s->game.FindReachable(b.s->game.ReachCount);
        benchmark::DoNotOptimize(b.s->game.ReachCount);
    }
}
BENCHMARK(BM_FindReachable);

void BM_FindShortestPaths(benchmark::State& state) {
    // An empty board but for the selected ball: the largest reachable list, 81 squares.
    ScriptedRandom random;
    auto s = std::make_unique<Session>(random);
    s->game.Tables.Build();
    s->view.squares[0] = 100;
    s->game.SelectedSquare = 0;
    s->game.BuildDistanceMatrix();
    s->game.FindReachable(s->game.ReachCount);
    for (auto _ : state) {
        state.PauseTiming();
        s->game.BuildDistanceMatrix();
        state.ResumeTiming();
        s->game.FindShortestPaths(s->game.ReachCount);
        benchmark::DoNotOptimize(s->game.PathPrev[80]);
    }
}
BENCHMARK(BM_FindShortestPaths);

void BM_FindLinesNoLine(benchmark::State& state) {
    // Three arrivals that complete nothing: each walks all four directions. The draws of the
    // next colours come from a queue refilled outside the timing.
    HalfBoard b;
    ModGame& g = b.s->game;
    g.NewPositions = {0, 3, 6, 0, 0};
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 2; ++i) b.random.Append(0.5f);
        g.ArrivalCheck = true;
        g.ShowNext = false;
        state.ResumeTiming();
        g.FindLines(2);
    }
}
BENCHMARK(BM_FindLinesNoLine);

}  // namespace
