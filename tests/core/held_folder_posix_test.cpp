// A held folder renamed while the run plays, with a copy put under its old name (a game updated
// by unpacking it anew): every file call of the run reaches the folder it holds, and the copy is
// the other run's, untouched.
#include <gtest/gtest.h>

#include <string>

#include "core/files/held_folder.h"
#include "core/files/plain_files.h"
#include "core/winners/winners_file.h"
#include "winners_file_on_disk.h"

namespace orbillo::test {
namespace {

class HeldFolderTest : public WinnersFileOnDisk {
protected:
    // The folder as the run named it, moved to moved and a copy put in its place.
    void Swap() {
        moved = dir / "moved";
        fs::rename(game, moved);
        fs::create_directory(game);
        for (const char* name : {"Winn", "C.wav", "Winn.Ab3dEf.tmp"}) {
            if (fs::exists(moved / name)) fs::copy_file(moved / name, game / name);
        }
    }
    void SetUp() override {
        WinnersFileOnDisk::SetUp();
        game = dir / "game";
        fs::create_directory(game);
    }

    fs::path game;
    fs::path moved;
};

TEST_F(HeldFolderTest, EveryCallOfTheRunReachesTheFolderItHolds) {
    const std::string winn = (game / "Winn").string();
    const std::string sound = (game / "C.wav").string();
    WriteBytes(game / "Winn", "not a list");
    WriteBytes(game / "C.wav", "fanfare");
    WriteBytes(game / "Winn.Ab3dEf.tmp", "cut short");
    const HeldFolder held(game.string() + "/");
    Swap();

    EXPECT_EQ(ReadRegularFile(winn, 100).bytes, "not a list");
    WinnersList list;
    list.WinnerNames[0] = "Zoe";
    list.WinnerScores[0] = 40;
    const WinnersSave save = SaveWinnersFile(winn, list, 9);
    ASSERT_FALSE(save.error) << save.error.message();
    EXPECT_EQ(save.keptAs, winn + ".unreadable-1");
    EXPECT_EQ(Read((moved / "Winn.unreadable-1").string()), "not a list");
    EXPECT_EQ(LoadWinnersFile((moved / "Winn").string())->WinnerNames[0], "Zoe");
    EXPECT_FALSE(RemoveFile(sound));
    EXPECT_FALSE(fs::exists(moved / "C.wav"));
    EXPECT_EQ(RemoveStaleTemporaries(game.string(), {"Winn"}), 1);
    EXPECT_FALSE(fs::exists(moved / "Winn.Ab3dEf.tmp"));
    EXPECT_TRUE(EntryExists(winn + ".unreadable-1"));

    // The copy under the old name is as it was put there.
    EXPECT_EQ(Read(winn), "not a list");
    EXPECT_EQ(Read(sound), "fanfare");
    EXPECT_EQ(Read((game / "Winn.Ab3dEf.tmp").string()), "cut short");
    EXPECT_FALSE(fs::exists(game / "Winn.unreadable-1"));
    EXPECT_EQ(std::distance(fs::directory_iterator(game), fs::directory_iterator()), 3);
}

TEST_F(HeldFolderTest, OnceLetGoTheNameNamesTheFolderAgain) {
    const std::string sound = (game / "C.wav").string();
    WriteBytes(game / "C.wav", "fanfare");
    { const HeldFolder held(game.string()); }
    Swap();
    EXPECT_FALSE(ReplaceFile(sound, "new", Durability::ForThisRun));
    EXPECT_EQ(Read(sound), "new");
    EXPECT_EQ(Read((moved / "C.wav").string()), "fanfare");
}

}  // namespace
}  // namespace orbillo::test
