// The careful file layer's promises that read the same on every system: the reasons the
// program tells apart, writes that take their name whole or leave nothing, and the tidying of
// temporaries a killed run left.
#include "core/files/plain_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "winners_file_on_disk.h"

namespace orbillo::test {
namespace {

// A folder of the test's own, as the winners file's tests have.
class PlainFiles : public WinnersFileOnDisk {
protected:
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PlainFiles, TheReasonsTheProgramComparesAreThePortableOnes) {
    fs::create_directories(dir / "folder");
    WriteBytes(dir / "eleven", "eleven byte");
    const std::string inMissingFolder = (dir / "missing" / "Winn").string();
    const struct {
        const char* name;
        std::error_code error;
        std::errc expected;
    } cases[] = {
        {"reading a missing file", ReadRegularFile(path, 10).error,
         std::errc::no_such_file_or_directory},
        {"reading in a missing folder", ReadRegularFile(inMissingFolder, 10).error,
         std::errc::no_such_file_or_directory},
        {"reading a folder", ReadRegularFile((dir / "folder").string(), 10).error,
         std::errc::is_a_directory},
        {"reading one byte beyond the bound", ReadRegularFile((dir / "eleven").string(), 10).error,
         std::errc::file_too_large},
        {"writing in a missing folder", ReplaceFile(inMissingFolder, "x", Durability::Lasting),
         std::errc::no_such_file_or_directory},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error, c.expected) << c.name << ": " << c.error.message();
        EXPECT_FALSE(LackedResources(c.error)) << c.name;
    }
    EXPECT_EQ(ReadRegularFile((dir / "eleven").string(), 11).bytes, "eleven byte");
}

// A patient read waits only where the system lacked something: a missing file, a folder or a
// file too large fail at once, as at the first try.
TEST_F(PlainFiles, OnlyAReadThatLackedResourcesIsTriedAgain) {
    fs::create_directories(dir / "folder");
    WriteBytes(dir / "eleven", "eleven byte");
    const struct {
        const char* name;
        std::string path;
        std::errc expected;
    } cases[] = {
        {"a missing file", path, std::errc::no_such_file_or_directory},
        {"a folder", (dir / "folder").string(), std::errc::is_a_directory},
        {"one byte beyond the bound", (dir / "eleven").string(), std::errc::file_too_large},
    };
    for (const auto& c : cases) {
        CountedPauses::Start();
        EXPECT_EQ(ReadRegularFilePatiently(c.path, 10, CountedPauses::Pause).error, c.expected)
            << c.name;
        EXPECT_EQ(CountedPauses::count, 0) << c.name;
    }
}

TEST_F(PlainFiles, AWriteTakesItsNameWholeOrLeavesNothing) {
    {
        NewFile dropped(path, Durability::ForThisRun);
        dropped.Write("half a list");
        ASSERT_FALSE(dropped.Error()) << dropped.Error().message();
        const std::vector<std::string> during = Entries();
        ASSERT_EQ(during.size(), 1u);
        EXPECT_TRUE(during[0].starts_with("Winn.") && during[0].ends_with(".tmp")) << during[0];
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{}) << "a write dropped without Commit";
    WriteBytes(path, "the old list, longer than the new");
    ASSERT_FALSE(ReplaceFile(path, "new", Durability::Lasting));
    EXPECT_EQ(Read(path), "new");
    // The probe of a folder is a temporary made and removed again.
    EXPECT_TRUE(CanWriteIn(dir.string(), "Winn"));
    EXPECT_FALSE(CanWriteIn((dir / "missing").string(), "Winn"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"Winn"});
}

TEST_F(PlainFiles, OnlyTheTemporariesOfTheNamesAreTidiedAway) {
    const std::vector<std::string> kept = {
        "Other.a1B2c3.tmp",     // not a name of the game's
        "Winn",                 // the file itself
        "Winn.a1-2c3.tmp",      // not six letters or digits
        "Winn.a1B2c.tmp",       // five
        "Winn.a1B2c3.tmp.old",  // something else's copy
    };
    for (const std::string& name : kept) WriteBytes(dir / name, "x");
    WriteBytes(dir / "Winn.a1B2c3.tmp", "half a list");
    WriteBytes(dir / "J.wav.ZZZZZZ.tmp", "half a sound");
    // A folder of that name is somebody else's.
    fs::create_directories(dir / "N.wav.folder.tmp");
    EXPECT_EQ(RemoveStaleTemporaries(dir.string(), {"Winn", "J.wav", "N.wav"}), 2);
    std::vector<std::string> left = kept;
    left.push_back("N.wav.folder.tmp");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Entries(), left);
}

}  // namespace
}  // namespace orbillo::test
