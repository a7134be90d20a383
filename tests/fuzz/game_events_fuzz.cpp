// Any bytes as a game: each byte is an event (a click, a bounce tick, a command, a close, a
// reply for the name dialog), the game's own random source is seeded from the first bytes,
// and every invariant is checked after every event.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/game/seeded_random.h"
#include "sim/invariants.h"
#include "sim/session.h"

namespace {

void Check(const orbillo::sim::Session& s, std::int32_t& lastScore) {
    const std::string broken = orbillo::sim::CheckInvariants(s);
    if (!broken.empty()) {
        std::fprintf(stderr, "invariant broken: %s\n", broken.c_str());
        std::abort();
    }
    if (s.game.GameScore < lastScore) {
        std::fprintf(stderr, "the score fell\n");
        std::abort();
    }
    lastScore = s.game.GameScore;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orbillo;
    if (size < 4) return 0;
    const std::uint32_t seed =
        data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t{data[3]} << 24;
    SeededRandom random(seed);
    auto s = std::make_unique<sim::Session>(random);
    ModGame& game = s->game;
    // Replies come from the input too; a dialog with none left ends the run.
    try {
        game.InitGame();
        std::int32_t lastScore = 0;
        Check(*s, lastScore);
        for (std::size_t i = 4; i < size; ++i) {
            const std::uint8_t b = data[i];
            s->log.clear();
            if (b < 162) {
                game.SquareClick(b % 81);
            } else if (b < 200) {
                if (s->view.jump) game.JumpTick();
            } else if (b < 210) {
                game.StartCommand();
                lastScore = 0;
            } else if (b < 216) {
                game.ShowNextCommand();
            } else if (b < 222) {
                game.TraceCommand();
            } else if (b < 228) {
                game.SoundCommand();
            } else if (b < 234) {
                game.ScoreCommand();
            } else if (b < 240) {
                s->windows.Queue({false, {}});
            } else if (b < 254) {
                s->windows.Queue({true, std::string(b - 240, 'a' + b % 26)});
            } else {
                if (game.QueryUnload()) {
                    game.Unload();
                    return 0;
                }
            }
            Check(*s, lastScore);
        }
    } catch (const sim::SimError&) {
        // A name dialog with no reply in the input: the run simply ends there.
    }
    return 0;
}
