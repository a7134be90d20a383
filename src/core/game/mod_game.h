// The game: its state and rules, run against a board view, a sound player, a clock, a
// random source and the windows the rules open. No toolkit is visible from here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game/board_view.h"
#include "core/game/random_source.h"
#include "core/presentation/clock.h"
#include "core/presentation/game_news.h"
#include "core/presentation/sprites.h"
#include "core/sound/sound.h"
#include "core/winners/game_windows.h"
#include "core/winners/winners_file.h"
#include "core/winners/winners_storage.h"

namespace orbillo {

inline constexpr int kSquares = 81;
inline constexpr int kBoardSide = 9;
// No step between two squares; far above any path, and two of them still fit 32 bits.
inline constexpr std::int32_t kNoStep = 1000000000;

class ModGame {
public:
    ModGame(BoardView& view, Sound& sound, Clock& clock, RandomSource& random, GameWindows& windows,
            WinnersStorage& storage);

    // Start-up: tables, the winners list from WinnersPath, and the first deal.
    void InitGame();

    // Events of the main window.
    void SquareClick(int t);
    void JumpTick();
    void StartCommand();
    void ShowNextCommand();
    void TraceCommand();
    void SoundCommand();
    void ScoreCommand();
    // A request to close: false when this one is refused (one in five); otherwise it goes on
    // with CloseMainWindow.
    bool QueryUnload();
    // A close that goes ahead: the window hides, the list is saved if it must be, sound and
    // the bounce stop. A session end of the desktop comes here directly: refusing it would
    // lose the list.
    void CloseMainWindow();
    // The end of the main window, after the close.
    void Unload();

    // Paths set by start-up before InitGame; empty WinnersPath reads and writes nothing.
    std::string WinnersPath;
    // Where the list is read from when that is not where it is saved: an installed game reads
    // the list beside the program until the player's data folder holds one. Empty: WinnersPath.
    std::string WinnersReadPath;
    SoundFiles Files;

    // Board and game state.
    std::array<std::int16_t, kSquares> BoardColor{};
    std::int32_t FreeSlots = 0;
    std::array<std::int16_t, 5> NextColors{};
    std::array<std::int32_t, 5> NewPositions{};
    std::int16_t NextLast = 0;
    std::int16_t SelectedSquare = 0;
    bool BallSelected = false;
    std::int16_t PrevSelected = 0;
    std::int16_t JumpFrame = 0;
    // Only its parity matters; it counts modulo 4 so a ball may bounce for ever.
    std::int16_t JumpStep = 0;
    std::array<std::int16_t, kSquares> ReachList{};
    std::int16_t ReachCount = 0;
    std::array<std::array<std::int32_t, kSquares>, kSquares> DistanceMatrix{};
    std::array<std::int16_t, kSquares> PathPrev{};
    // Room for the longest path a board allows: every square once.
    std::array<std::int16_t, kSquares> MovePath{};
    std::int16_t MoveLength = 0;
    bool ShowNext = false;
    bool PreviewSeen = false;
    bool ArrivalCheck = false;
    bool PlayerMoved = false;
    bool TraceOn = false;
    std::int32_t GameScore = 0;
    std::vector<std::int16_t> LineSquares;

    // Winners list state of the running game.
    std::int16_t FreeWinnerSlot = 0;
    std::int16_t NewWinnerSlot = 0;
    std::string NewWinnerName;
    bool NameAsked = false;
    bool WinnerPlaced = false;
    bool NameDeclined = false;
    bool CongratsShown = false;
    bool WinnersChanged = false;
    WinnersList Winners;
    // Start-up found something under WinnersPath that it could not read as a list (it may be
    // a good one, held by another program meanwhile): the save keeps it aside, whatever it has
    // become by then.
    bool WinnersUnread = false;
    // The captions of the winners window, name and score of each row.
    std::array<WinnerLabel, kWinnerRows> Liders{};
    std::array<WinnerLabel, kWinnerRows> Num{};

    SpriteTables Tables;

    // What a player who hears the game is told; silent until the window listens.
    GameNews News;

    // Rules, public so that tests and benchmarks can drive each one by itself.
    void NewGame();
    void DrawOpeningColors();
    void DrawOpeningSquares();
    void CheckOpeningLine();
    void RemoveOpeningLine();
    void BuildDistanceMatrix();
    void FindReachable(std::int16_t& count);
    void FindShortestPaths(const std::int16_t& count);
    void TracePath(int target);
    void AnimateMove();
    void FindLines(int last);
    void ClearLineBalls(int count);
    void DrawNextColors();
    void DrawArrivalSquares();
    void PlaceArrivals();
    void ShowPreview();
    void AddScore(int count);
    void FillLastSquares();
    void CongratulateWinner();
    void LoadWinners();
    // Draws the offset and writes the file; false when it could not be written.
    WinnersSave SaveWinners();
    void PlaceWinner();
    void NameDialogOk(const std::string& text);
    void NameDialogCancel();
    void Delay();
    void JumpDelay();

private:
    void SelectSquare(int i);
    void MoveBall(int t);
    void AdvanceJump();
    void PlayIfSound(const std::string& file);
    // The news of the balls that have just arrived on NewPositions(0 To last).
    void TellArrivals(int last);
    void ShowRow(int i);
    void SwapRows(int i, int j);
    bool SoundOn() const { return view_.Mark(Option::Sound); }
    float Rnd() { return random_.NextUniform(); }

    BoardView& view_;
    Sound& sound_;
    Clock& clock_;
    RandomSource& random_;
    GameWindows& windows_;
    WinnersStorage& storage_;
};

}  // namespace orbillo
