// Adapters that play the game without a window, a sound card or real time, and write down
// every view, sound and pause call in order. They are also the fakes of every test: the core
// tests play the game on all of them, the Qt tests give the real window the random source,
// the sound and the clock.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/game/board_view.h"
#include "core/game/random_source.h"
#include "core/presentation/clock.h"
#include "core/shell/command_table.h"
#include "core/shell/main_window_start.h"
#include "core/sound/sound.h"
#include "core/winners/game_windows.h"
#include "core/winners/winners_storage.h"

namespace orbillo::sim {

// A run that cannot go on: the random queue is empty, no dialog reply is queued, ...
class SimError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Log = std::vector<std::string>;

class RecordingBoardView final : public BoardView {
public:
    explicit RecordingBoardView(Log& log) : log_(log) { squares.fill(-1), next.fill(-1); }

    void SetSquareSprite(int i, int k) override;
    void ClearSquare(int i) override;
    bool SquareEmpty(int i) const override { return squares[i] < 0; }
    void SetNextSprite(int n, int k) override;
    void ClearNext(int n) override;
    bool ScoreVisible() const override { return scoreVisible; }
    void SetScoreVisible(bool v) override { scoreVisible = v; }
    void SetScoreCaption(const std::string& t) override { scoreText = t; }
    void SetScoreColor(std::int32_t c) override { scoreColor = c; }
    void SetCaption(const std::string& c) override { caption = c; }
    bool JumpEnabled() const override { return jump; }
    void SetJumpEnabled(bool on) override;
    int JumpInterval() const override { return kMainWindowStart.jumpIntervalMs; }
    bool Mark(Option option) const override {
        return marks[static_cast<std::size_t>(Index(option))];
    }
    void SetMark(Option option, bool on) override { mark(option) = on; }
    bool& mark(Option option) { return marks[static_cast<std::size_t>(Index(option))]; }
    void ShowWinnerRow(int, const WinnerLabel&, const WinnerLabel&) override {}

    // What the main window shows; it starts as the window is loaded.
    std::array<int, 81> squares{};
    std::array<int, 3> next{};
    bool scoreVisible = kMainWindowStart.scoreVisible;
    std::string scoreText;
    std::int32_t scoreColor = kMainWindowStart.scoreColor;
    std::string caption{kMainWindowStart.caption};
    bool jump = false;
    std::array<bool, kOptionCount> marks = MarksAtStart();

private:
    Log& log_;
};

// Logs the file's name without folder and extension: J, N, D or C.
class RecordingSound final : public Sound {
public:
    explicit RecordingSound(Log& log) : log_(log) {}
    void PlayEffect(const std::string& file) override;
    void StopEffect() override { log_.push_back("stop"); }

private:
    Log& log_;
};

// Time moves only when the game pauses or waits.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(Log& log) : log_(log) {}
    double ElapsedMs() override { return now_; }
    void Pause(int ms) override;
    void WaitUntil(double deadlineMs) override;

private:
    Log& log_;
    double now_ = 0;
};

// Draws from a queue of scripted numbers. A draw that finds the queue empty is counted, told
// to the hook if there is one, and answered all the same, so that a game inside a Qt event
// handler, where no exception may pass, plays on to where a test can look; the headless
// driver's hook throws, and ends the run at that very draw.
class ScriptedRandom final : public RandomSource {
public:
    // The answer to an overdraw: its five opening colours are not all one, so not even a new
    // game on an empty queue deals again for ever.
    static constexpr float kOverdrawAnswer = 0.1f;

    void Append(float u) { queue_.push_back(u); }
    void Append(std::initializer_list<float> values) { queue_.insert(queue_.end(), values); }
    void OnOverdraw(std::function<void()> hook) { onOverdraw_ = std::move(hook); }
    float NextUniform() override;

    int Left() const { return static_cast<int>(queue_.size()); }
    int Overdrawn() const { return overdrawn_; }

private:
    std::deque<float> queue_;
    int overdrawn_ = 0;
    std::function<void()> onOverdraw_;
};

class ScriptedWindows final : public GameWindows {
public:
    explicit ScriptedWindows(Log& log) : log_(log) {}
    void Queue(NameReply reply) { replies_.push_back(std::move(reply)); }
    void ClearReplies() { replies_.clear(); }
    NameReply AskName() override;
    void ShowCongratulation() override { log_.push_back("congratulation"); }
    void ShowWinners() override { log_.push_back("winners"); }
    void HideMainWindow() override {}
    // The driver has no one to tell; its save shows in the log, and the file is the test's.
    void TellListNotSaved(const std::string&, const std::string&) override {}

private:
    Log& log_;
    std::deque<NameReply> replies_;
};

// The winners file as usual, with each save written down.
class RecordingStorage final : public WinnersStorage {
public:
    explicit RecordingStorage(Log& log) : log_(log) {}
    WinnersRead Load(const std::string& path) override;
    WinnersSave Save(const std::string& path, const WinnersList& list, std::int32_t offset,
                     FoundAtStart found) override;

private:
    Log& log_;
    FileWinnersStorage file_;
};

}  // namespace orbillo::sim
