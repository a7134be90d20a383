// The winners list in play: loading captions, a result taking its row and climbing.
#include <filesystem>

#include "game_fixture.h"

namespace orbillo::test {
namespace {

class WinnersList : public GameFixture {
protected:
    // Rows 0..9 hold 1000, 900, ... 100 under the names W0..W9, as loaded at start-up.
    void FullList() {
        for (int i = 0; i < kWinnerRows; ++i) {
            game().Winners.WinnerNames[i] = "W" + std::to_string(i);
            game().Winners.WinnerScores[i] = 1000 - 100 * i;
            game().Liders[i].caption = game().Winners.WinnerNames[i];
            game().Num[i].caption = PadScore(game().Winners.WinnerScores[i]);
        }
        game().FreeWinnerSlot = 9;
    }

    // What AddScore does once points beat the free row, without a board.
    void Score(std::int32_t total) {
        game().GameScore = total;
        if (!game().NameAsked) {
            game().NewWinnerSlot = game().FreeWinnerSlot;
            game().NameDialogOk("New");
            game().NameAsked = true;
        }
        game().Winners.WinnerNames[game().NewWinnerSlot] = game().NewWinnerName;
        game().PlaceWinner();
    }

    std::vector<std::string> Names() {
        std::vector<std::string> v;
        for (const auto& l : game().Liders) v.push_back(l.caption);
        return v;
    }
    std::vector<int> RedRows() {
        std::vector<int> v;
        for (int i = 0; i < kWinnerRows; ++i) {
            EXPECT_EQ(game().Liders[i].red, game().Num[i].red) << i;
            if (game().Liders[i].red) v.push_back(i);
        }
        return v;
    }
};

TEST_F(WinnersList, AResultClimbsAFullListRowByRow) {
    FullList();
    // Above 100: the result replaces the tenth entry, in red, and the window opens.
    EXPECT_EQ(LogOf([&] { Score(150); }), Strings{"winners"});
    EXPECT_EQ(game().Winners.WinnerScores[9], 150);
    EXPECT_EQ(game().Num[9].caption, "___150");
    EXPECT_EQ(RedRows(), std::vector<int>{9});
    // Exactly 200 passes nothing: the older result stays above.
    EXPECT_EQ(LogOf([&] { Score(200); }), Strings{});
    EXPECT_EQ(game().NewWinnerSlot, 9);
    EXPECT_EQ(game().Num[9].caption, "___200");
    // Above 200 moves it up one row; the passed row turns blue below it.
    EXPECT_EQ(LogOf([&] { Score(210); }), Strings{"winners"});
    EXPECT_EQ(game().NewWinnerSlot, 8);
    EXPECT_EQ(Names()[8], "New");
    EXPECT_EQ(Names()[9], "W8");
    EXPECT_EQ(game().Winners.WinnerNames[9], "W8");
    EXPECT_EQ(game().Winners.WinnerScores[9], 200);
    EXPECT_EQ(RedRows(), std::vector<int>{8});
    // Several rows in one scoring: one showing, at the end.
    EXPECT_EQ(LogOf([&] { Score(2000); }), Strings{"winners"});
    EXPECT_EQ(game().NewWinnerSlot, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"New", "W0", "W1", "W2", "W3", "W4", "W5", "W6",
                                                 "W7", "W8"}));
    EXPECT_EQ(game().Winners.WinnerScores[0], 2000);
    EXPECT_EQ(game().Winners.WinnerScores[1], 1000);
    EXPECT_EQ(RedRows(), std::vector<int>{0});
}

TEST_F(WinnersList, ANewGameTurnsEveryRowBlueAndFindsTheFirstEmptyRow) {
    FullList();
    Score(150);
    for (int i = 3; i < kWinnerRows; ++i) game().Winners.WinnerScores[i] = 0;
    Draws({0.3f, 0.4f, 0.2f, 0.1f});
    game().NewGame();
    EXPECT_EQ(RedRows(), std::vector<int>{});
    EXPECT_EQ(game().FreeWinnerSlot, 3);
}

TEST_F(WinnersList, LoadingWritesTheCaptionsAndSavingGoesThroughTheStore) {
    const std::string dir = ::testing::TempDir() + "orbillo-list-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    orbillo::WinnersList list;
    list.WinnerNames[0] = "Ann";
    list.WinnerScores[0] = 1250;
    list.WinnerNames[1] = "Nobody";
    ASSERT_TRUE(SaveWinnersFile(dir + "/Winn", list, 300));
    game().WinnersPath = dir + "/Winn";
    game().LoadWinners();
    EXPECT_EQ(game().Liders[0].caption, "Ann");
    EXPECT_EQ(game().Num[0].caption, "__1250");
    EXPECT_EQ(game().Liders[1].caption, "Nobody");
    EXPECT_EQ(game().Num[1].caption, "") << "a score of 0 shows no text";
    Draws({0.25f});
    EXPECT_EQ(LogOf([&] { EXPECT_TRUE(game().SaveWinners()); }), Strings{"save"});
    const auto back = LoadWinnersFile(dir + "/Winn");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->WinnerNames[0], "Ann");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orbillo::test
