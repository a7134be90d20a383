// Plays whole games with a simple player: a move that clears a line when there is one,
// otherwise a random legal move.
#include "sim/bench.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/game/seeded_random.h"
#include "sim/invariants.h"
#include "sim/session.h"

namespace orbillo::sim {
namespace {

// A game that somehow never fills up still ends.
constexpr long kMaxMovesPerGame = 200000;

struct Move {
    int from = -1;
    int to = -1;
};

class Player {
public:
    // Bench gives the same seed to the game's random source. The player has its own engine with a
    // changed seed, so its picks take no draws from the game.
    explicit Player(std::uint32_t seed) : engine_(seed ^ 0x9E3779B9u) {}

    // The move to play on this board, or from = -1 when no ball can move.
    Move Choose(const Session& s) {
        const auto& sq = s.view.squares;
        const auto& color = s.game.BoardColor;
        // Components of empty squares: a ball reaches every square of each one it touches.
        component_.fill(-1);
        members_.clear();
        for (int q = 0; q < kSquares; ++q) {
            if (sq[q] >= 0 || component_[q] >= 0) continue;
            const int id = static_cast<int>(members_.size());
            members_.emplace_back();
            std::vector<int> stack{q};
            // A square is marked when it is pushed, not when it is popped, so none enters the
            // stack twice. The id is also the index into members_; occupied squares keep -1.
            component_[q] = id;
            while (!stack.empty()) {
                const int c = stack.back();
                stack.pop_back();
                members_[id].push_back(c);
                ForNeighbours(c, [&](int n) {
                    if (sq[n] < 0 && component_[n] < 0) {
                        component_[n] = id;
                        stack.push_back(n);
                    }
                });
            }
        }
        std::vector<std::pair<int, std::vector<int>>> movable;  // ball, its components
        long total = 0;
        for (int q = 0; q < kSquares; ++q) {
            if (sq[q] < 0) continue;
            std::vector<int> comps;
            ForNeighbours(q, [&](int n) {
                const int id = component_[n];
                // A ball can touch one component on several sides. Listing it twice would count
                // its squares twice in total and make them likelier.
                if (id >= 0 && std::find(comps.begin(), comps.end(), id) == comps.end()) {
                    comps.push_back(id);
                }
            });
            if (comps.empty()) continue;
            for (const int id : comps) {
                for (const int t : members_[id]) {
                    // The first clearing move found in square order is returned at once, before
                    // the engine is used, so it costs no random number.
                    if (MakesLine(s, t, color[q], q)) return {q, t};
                }
                total += static_cast<long>(members_[id].size());
            }
            movable.emplace_back(q, std::move(comps));
        }
        // No ball has an empty neighbour. Without this return the remainder below would divide by
        // zero.
        if (total == 0) return {};
        long pick = static_cast<long>(engine_() % static_cast<std::uint64_t>(total));
        // Walks the components in the order in which total was summed, so every pair of ball and
        // target counts once. With sizes 3 and 5, a pick of 4 passes the first component and takes
        // index 1 of the second.
        for (const auto& [ball, comps] : movable) {
            for (const int id : comps) {
                const long size = static_cast<long>(members_[id].size());
                if (pick < size) return {ball, members_[id][pick]};
                pick -= size;
            }
        }
        return {};
    }

private:
    template <typename F>
    static void ForNeighbours(int c, F f) {
        // Squares run row by row, nine to a row, so the column tests keep a sideways step from
        // wrapping: 9 has no left neighbour, although 8 exists.
        if (c % 9 != 0) f(c - 1);
        if (c >= 9) f(c - 9);
        if (c % 9 != 8) f(c + 1);
        if (c + 9 < kSquares) f(c + 9);
    }

    // Whether colour c moved from square `from` to the empty square t completes five.
    static bool MakesLine(const Session& s, int t, int c, int from) {
        const auto holds = [&](int row, int col) {
            if (row < 0 || row > 8 || col < 0 || col > 8) return false;
            const int q = row * 9 + col;
            // The moving ball leaves `from`, so it must not count in its own line: with one colour
            // on 0 to 3, moving 0 to 4 makes only four. Emptiness is read from the view because
            // BoardColor can keep the colour of a removed ball, as it does after
            // RemoveOpeningLine.
            return q != from && s.view.squares[q] >= 0 && s.game.BoardColor[q] == c;
        };
        static constexpr int kDirections[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
        for (const auto& d : kDirections) {
            // The ball on t counts as one and both ways add to it, so two matching balls on each
            // side give 5.
            int n = 1;
            for (int k = 1; holds(t / 9 + k * d[0], t % 9 + k * d[1]); ++k) ++n;
            for (int k = 1; holds(t / 9 - k * d[0], t % 9 - k * d[1]); ++k) ++n;
            if (n >= 5) return true;
        }
        return false;
    }

    std::mt19937_64 engine_;
    std::array<int, kSquares> component_{};
    std::vector<std::vector<int>> members_;
};

std::uint64_t Fnv1a(std::uint64_t hash, std::int32_t value) {
    // The bytes are taken by shifts, lowest first, so the result does not depend on the machine's
    // byte order. A value of -1 goes in as four bytes of 0xFF.
    const auto v = static_cast<std::uint32_t>(value);
    for (int b = 0; b < 4; ++b) {
        hash ^= (v >> (8 * b)) & 0xFF;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

class Bench {
public:
    Bench(std::uint32_t seed, std::ostream& err)
        : random_(seed), player_(seed), session_(std::make_unique<Session>(random_)), err_(err) {}

    // False when an invariant broke; the message is written already.
    bool PlayGame(int number) {
        Session& s = *session_;
        // A reply left over from the last game would otherwise answer this one. AskName throws on
        // an empty queue, so one reply is queued for each game.
        s.windows.ClearReplies();
        // Odd games give a name when the list asks for one, even games back out.
        if (number % 2 == 1) {
            s.windows.Queue({true, "Bench " + std::to_string(number)});
        } else {
            s.windows.Queue({false, {}});
        }
        move_ = 0;
        // One session serves the whole bench: game 1 sets it up and later games start over on it.
        // The random sequence runs on, so a game depends on those before it.
        if (number == 1) {
            s.game.InitGame();
        } else {
            s.game.StartCommand();
        }
        if (!Check(number, "the deal")) return false;
        std::int32_t lastScore = s.game.GameScore;
        // FreeSlots is one less than the number of empty squares, so -1 means a full board.
        while (s.game.FreeSlots >= 0 && move_ < kMaxMovesPerGame) {
            const Move m = player_.Choose(s);
            if (m.from < 0) break;
            ++move_;
            ++moves;
            // The adapters append to the log and the bench does not read it, so it is emptied
            // before it can grow with the run.
            s.log.clear();
            s.game.SquareClick(m.from);
            if (!Check(number, "the selection")) return false;
            s.game.SquareClick(m.to);
            if (!Check(number, "the move")) return false;
            // Choose offers only targets joined to the ball by empty squares, so a ball still
            // selected after the second click means that the game and the player disagree about
            // the way.
            if (s.game.BallSelected) {
                return Broken(number, "the move from " + std::to_string(m.from) + " to " +
                                          std::to_string(m.to) + " was refused");
            }
            if (s.game.GameScore < lastScore) return Broken(number, "the score fell");
            lastScore = s.game.GameScore;
        }
        for (int q = 0; q < kSquares; ++q) {
            // Empty squares go in as -1, whatever colour BoardColor still holds there. The hash
            // carries on from game to game, so the final value depends on their order too.
            signature = Fnv1a(signature, s.view.squares[q] < 0 ? -1 : s.game.BoardColor[q]);
        }
        signature = Fnv1a(signature, s.game.GameScore);
        scoreSum += s.game.GameScore;
        if (s.game.GameScore > maxScore) maxScore = s.game.GameScore;
        return true;
    }

    long moves = 0;
    double scoreSum = 0;
    std::int32_t maxScore = 0;
    std::uint64_t signature = 0xCBF29CE484222325ull;

private:
    bool Check(int number, const char* when) {
        const std::string broken = CheckInvariants(*session_);
        return broken.empty() || Broken(number, std::string(when) + ": " + broken);
    }

    bool Broken(int number, const std::string& what) {
        err_ << "game " << number << ", move " << move_ << ": " << what << '\n';
        return false;
    }

    // Members are built in the order of declaration, and session_ is built from random_, so
    // random_ must stay above it.
    SeededRandom random_;
    Player player_;
    std::unique_ptr<Session> session_;
    std::ostream& err_;
    long move_ = 0;
};

}  // namespace

int RunBench(int games, std::uint32_t seed, std::ostream& out, std::ostream& err) {
    Bench bench(seed, err);
    const auto start = std::chrono::steady_clock::now();
    // Counting starts at 1 because PlayGame calls InitGame only for that number. The first broken
    // game ends the bench with 1 and no result line.
    for (int g = 1; g <= games; ++g) {
        if (!bench.PlayGame(g)) return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"games\": %d, \"moves\": %ld, \"seconds\": %.3f, \"movesPerSecond\": %.0f, "
                  "\"meanScore\": %.2f, \"maxScore\": %d, \"signature\": \"%016llx\"}",
                  games, bench.moves, seconds, seconds > 0 ? bench.moves / seconds : 0.0,
                  games > 0 ? bench.scoreSum / games : 0.0, bench.maxScore,
                  static_cast<unsigned long long>(bench.signature));
    out << line << '\n';
    return 0;
}

}  // namespace orbillo::sim
