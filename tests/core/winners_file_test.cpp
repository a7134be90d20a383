// The winners file: its number format, reading back what was written, and damaged files.
#include "core/winners/winners_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

#include "core/winners/cp1251.h"
#include "without_permission_override.h"

namespace orbillo::test {
namespace {

namespace fs = std::filesystem;

// Checks the winners list as text and as a file on disk. Encoding adds an offset to each name code
// and score and ends the line with twice that offset, from which decoding recovers the plain
// values. The disk tests then save and load under a folder of their own, first with good lists,
// then with missing rights, special files and a shortage of descriptors. Through these runs one
// rule: a list that could not be read is refused as a whole, and saving must not destroy it.
TEST(PadScore, FillsTwoToFiveDigitsToSix) {
    // A single digit stays without padding, so 5 gives "5" while 10 gives "____10"; six digits
    // fill the width already.
    const std::pair<std::int32_t, const char*> cases[] = {
        {10, "____10"},    {250, "___250"},    {1250, "__1250"}, {12345, "_12345"},
        {99999, "_99999"}, {100000, "100000"}, {5, "5"},         {123456, "123456"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(PadScore(n), text) << n;
}

// The values match the floor of the draw times 1001, plus one: 0.5 gives 500.5 and so 501.
// 0.99999994 is the largest float below 1, so it shows that the top of the range is reached but
// not passed.
TEST(WinnersOffset, LiesBetweenOneAnd1001) {
    EXPECT_EQ(WinnersOffset(0.0f), 1);
    EXPECT_EQ(WinnersOffset(0.99999994f), 1001);
    EXPECT_EQ(WinnersOffset(0.5f), 501);
}

// Splits at CR LF and leaves start behind the last one. A text that ends without CR LF is reported
// by the check but still returns the lines found so far.
std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(file.substr(start, end - start));
    }
    EXPECT_EQ(start, file.size()) << "every line ends with CR LF, nothing after";
    return lines;
}

TEST(EncodeWinners, WritesCodesPlusOffsetAndTwiceTheOffset) {
    WinnersList list;
    list.WinnerNames[0] = "Ann";
    list.WinnerScores[0] = 1250;
    const auto lines = Lines(EncodeWinners(list, 100));
    ASSERT_EQ(lines.size(), 10u);
    // With offset 100 the codes 65, 110 and 110 become 165, 210 and 210. The 19 unused name places
    // hold 0 + 100, the score is 1250 + 100, and the last field is 2 * 100.
    std::string ann = "165,210,210";
    for (int i = 0; i < 19; ++i) ann += ",100";
    EXPECT_EQ(lines[0], ann + ",1350,200");
    std::string empty;
    // An empty row is 22 name places and a score, all zero before the offset, so 23 times 100.
    for (int i = 0; i < 23; ++i) empty += "100,";
    EXPECT_EQ(lines[9], empty + "200");
}

// The 23rd letter is dropped, as a name has 22 places. A character that cannot be written costs
// one question mark, not one for each of its UTF-8 bytes.
TEST(EncodeWinners, CutsLongNamesAndWritesForeignCharactersAsQuestionMarks) {
    WinnersList list;
    list.WinnerNames[0] = std::string(23, 'x');
    list.WinnerNames[1] = "Zoë Ёж";  // ë is not in the Cyrillic set; Ё and ж are
    list.WinnerScores[0] = 7;
    const auto decoded = DecodeWinners(EncodeWinners(list, 7));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->WinnerNames[0], std::string(22, 'x'));
    EXPECT_EQ(decoded->WinnerNames[1], "Zo? Ёж");
    EXPECT_EQ(decoded->WinnerScores[0], 7);
}

TEST(DecodeWinners, ReadsBackWhatWasWrittenUnderAnyOffset) {
    WinnersList list;
    for (int i = 0; i < kWinnerRows; ++i) {
        // The two escaped bytes are one Cyrillic letter in UTF-8, so names must survive the way to
        // one-byte codes and back. Every third row stays empty to mix used and unused rows.
        list.WinnerNames[i] = i % 3 == 0 ? "" : "Player \xD0\x96 " + std::to_string(i);
        list.WinnerScores[i] = i % 3 == 0 ? 0 : 100000 - 977 * i;
    }
    // Blanks are a real name and must not be trimmed to an empty one.
    list.WinnerNames[5] = "   ";
    for (const std::int32_t k : {1, 2, 500, 1001}) {
        const auto back = DecodeWinners(EncodeWinners(list, k));
        ASSERT_TRUE(back) << k;
        EXPECT_EQ(back->WinnerNames, list.WinnerNames) << k;
        EXPECT_EQ(back->WinnerScores, list.WinnerScores) << k;
    }
}

// Lists at the edges of what the game can hold: scores a file brought in or a long game reached,
// right up to the highest, and names of 22 characters of the highest and lowest codes.
struct EdgeList {
    const char* name;
    WinnersList list;
};

std::vector<EdgeList> EdgeLists() {
    constexpr std::int32_t kLimit = std::numeric_limits<std::int32_t>::max();
    std::vector<EdgeList> lists;
    WinnersList max;
    max.WinnerNames[0] = "Max";
    // With offset 100 this score is stored as exactly the 32-bit limit, with 99 as one below it
    // and with 101 as one above.
    max.WinnerScores[0] = kLimit - 100;
    max.WinnerNames[1] = "Ann";
    max.WinnerScores[1] = 1250;
    lists.push_back({"a best score 100 below the 32-bit limit", max});
    WinnersList top = max;
    top.WinnerScores[0] = kLimit - 1;
    lists.push_back({"the highest score the list holds", top});
    WinnersList full;
    for (int i = 0; i < kWinnerRows; ++i) {
        // Code 1 is the lowest a name can hold, since 0 ends it. The other rows use the letter
        // with code 255, the highest; it takes two bytes in UTF-8, so 22 of them are 44 bytes and
        // the limit has to count characters.
        full.WinnerNames[i] = i % 2 ? std::string(kNamePlaces, '\x01') : [] {
            std::string ya;
            for (int p = 0; p < kNamePlaces; ++p) ya += "я";
            return ya;
        }();
        full.WinnerScores[i] = kLimit - 1;
    }
    lists.push_back({"every row at the top with the longest names of the end codes", full});
    return lists;
}

TEST(WinnersRoundTrip, EveryListTheGameCanHoldReadsBackUnderEveryOffset) {
    for (const EdgeList& edge : EdgeLists()) {
        // The offsets 99 to 101 step across the 32-bit limit for the first list, and 1 and 2 do so
        // for the highest score.
        for (const std::int32_t k : {1, 2, 99, 100, 101, 500, 1000, 1001}) {
            const auto back = DecodeWinners(EncodeWinners(edge.list, k));
            ASSERT_TRUE(back) << edge.name << ", offset " << k;
            EXPECT_EQ(back->WinnerNames, edge.list.WinnerNames) << edge.name << ", offset " << k;
            EXPECT_EQ(back->WinnerScores, edge.list.WinnerScores) << edge.name << ", offset " << k;
        }
    }
}

TEST(WinnersRoundTrip, AScoreBeyondTheHighestReadsAsTheHighest) {
    // Written by hand or by another program: offset 0 lets the 32-bit limit itself stand.
    std::string line;
    for (int p = 0; p < kNamePlaces; ++p) line += "0,";
    std::string file = line + "2147483647,0\r\n";
    for (int i = 1; i < kWinnerRows; ++i) file += line + "0,0\r\n";
    const auto list = DecodeWinners(file);
    ASSERT_TRUE(list);
    // The limit itself is one more than the list holds, so it is lowered by one instead of making
    // the whole file unreadable.
    EXPECT_EQ(list->WinnerScores[0], 2147483646);
    const auto back = DecodeWinners(EncodeWinners(*list, 1001));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->WinnerScores, list->WinnerScores);
}

TEST(DecodeWinners, ACodeOfZeroEndsTheName) {
    // Field 2 decodes to 0 while field 3 does not: a one-character name.
    std::string line = "165,100,210";
    for (int i = 0; i < 19; ++i) line += ",100";
    // The last field, 200, gives the offset 100, so 150 reads as a score of 50. The 210 after the
    // zero code would be an "n", but it no longer belongs to the name.
    line += ",150,200\r\n";
    std::string file = line;
    for (int i = 1; i < kWinnerRows; ++i) file += line;
    const auto list = DecodeWinners(file);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->WinnerNames[0], "A");
    EXPECT_EQ(list->WinnerScores[0], 50);
}

// The first field is "165,", four characters long, and the score field is "1350"; the damaged
// variants cut and replace exactly these.
std::string ValidFile() {
    WinnersList list;
    list.WinnerNames[0] = "Ann";
    list.WinnerScores[0] = 1250;
    return EncodeWinners(list, 100);
}

TEST(DecodeWinners, DamagedFilesGiveNothing) {
    const std::string valid = ValidFile();
    // The variants with a replaced first field keep the offset 100: 457 decodes to 357, too high
    // for a one-byte code, and 1 decodes to -99. A single bad field is enough to refuse all ten
    // rows.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"nine lines", valid.substr(0, valid.size() / 10 * 9)},
        {"a word", "abc," + valid},
        {"an empty field", ",," + valid},
        {"a code above 255", "457," + valid.substr(4)},
        {"a negative code", "1," + valid.substr(4)},
        {"a negative score",
         [&] {
             std::string f = valid;
             // 99 - 100 gives a score of -1. The two blanks keep the replaced text four characters
             // long.
             f.replace(f.find("1350"), 4, "  99");
             return f;
         }()},
        {"a number beyond 32 bits", "99999999999," + valid.substr(4)},
        {"binary noise", std::string("\x01\xff\x00\x7f", 4)},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(DecodeWinners(bytes)) << name;
    // The undamaged text must read, or the refusals above would prove nothing.
    EXPECT_TRUE(DecodeWinners(valid));
}

class WinnersFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests of this fixture do not meet in
        // one folder.
        dir = fs::temp_directory_path() /
              ("orbillo-winners-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off may have left the folder behind, and its files would upset the
        // tests that count entries.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "Winn").string();
    }
    void TearDown() override {
        // One test takes the write permission away from the folder; without giving it back the
        // files inside could not be removed.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    static std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir;
    std::string path;
};

TEST_F(WinnersFileOnDisk, SaveReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    // The old file is made much longer than the new one, so that writing over it in place would
    // leave a tail of old bytes behind.
    WinnersList longer;
    for (int i = 0; i < kWinnerRows; ++i) {
        longer.WinnerNames[i] = std::string(kNamePlaces, 'w');
        longer.WinnerScores[i] = 2000000000 - i;
    }
    { std::ofstream(path, std::ios::binary) << EncodeWinners(longer, 1001); }
    WinnersList list;
    list.WinnerNames[2] = "Bo";
    list.WinnerScores[2] = 30;
    ASSERT_TRUE(SaveWinnersFile(path, list, 42));
    EXPECT_EQ(Read(path), EncodeWinners(list, 42));
    // The single entry is the list itself; a temporary file left beside it would make two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    const auto back = LoadWinnersFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->WinnerNames[2], "Bo");
}

// The masks give the modes 0644, 0640 and 0600. Later rounds replace the file of the round before,
// so the mode must come from the current mask and not from the old file.
TEST_F(WinnersFileOnDisk, TheSavedFileHasTheModeTheCreationMaskAllows) {
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        const mode_t before = umask(mask);
        const bool saved = static_cast<bool>(SaveWinnersFile(path, {}, 5));
        // umask can only be read by setting it, so this call restores the old mask and also tells
        // what the save left. It comes before the assertion, since a failed one returns at once
        // and the mask holds for the whole process.
        const mode_t after = umask(before);
        ASSERT_TRUE(saved) << std::oct << mask;
        EXPECT_EQ(after, mask) << "the save left the mask as it was";
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

TEST_F(WinnersFileOnDisk, AFailedSaveKeepsTheOldFileAndSaysSo) {
    if (geteuid() == 0) {
        // Root writes anywhere; a missing folder fails for everyone.
        EXPECT_FALSE(SaveWinnersFile((dir / "missing" / "Winn").string(), {}, 5));
        return;
    }
    const std::string old = ValidFile();
    { std::ofstream(path, std::ios::binary) << old; }
    // Without write permission on the folder no new file can be made in it, although the list
    // itself could still be written. The save has to fail rather than fall back to writing into
    // the old list.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(SaveWinnersFile(path, {}, 5));
    EXPECT_EQ(Read(path), old);
}

TEST_F(WinnersFileOnDisk, MissingOrDamagedFilesLoadAsNothingAndStayUntouched) {
    EXPECT_FALSE(LoadWinnersFile(path));
    { std::ofstream(path, std::ios::binary) << "12,13\r\n"; }
    EXPECT_FALSE(LoadWinnersFile(path));
    EXPECT_EQ(Read(path), "12,13\r\n");
}

TEST_F(WinnersFileOnDisk, EveryListTheGameCanHoldIsSavedAndLoadedBack) {
    for (const EdgeList& edge : EdgeLists()) {
        ASSERT_TRUE(SaveWinnersFile(path, edge.list, 1001)) << edge.name;
        const auto back = LoadWinnersFile(path);
        ASSERT_TRUE(back) << edge.name;
        EXPECT_EQ(back->WinnerNames, edge.list.WinnerNames) << edge.name;
        EXPECT_EQ(back->WinnerScores, edge.list.WinnerScores) << edge.name;
    }
}

// What stands under the name "Winn" in a row's own folder, made by the row.
struct HostileEntry {
    const char* name;
    std::function<void(const fs::path& winn, const fs::path& elsewhere)> make;
};

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Loads in a child process that an alarm ends after a while, with a pipe that nobody writes to
// as its standard input: a load that waits for ever shows as a child killed, not as a test run
// that never ends. Nothing when the child was killed; else whether a list was read.
std::optional<bool> LoadInChild(const std::string& path) {
    // The write end stays open in the parent until the child has ended. If it were closed, reading
    // standard input would meet the end of file at once and a waiting load would go unnoticed.
    int input[2];
    if (pipe(input) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(input[0], STDIN_FILENO);
        alarm(30);
        // _exit leaves without the exit handlers and buffered output inherited from the test
        // program. The status carries the answer: 1 for a list read, 0 for none.
        _exit(LoadWinnersFile(path) ? 1 : 0);
    }
    close(input[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(input[1]);
    // A child ended by the alarm did not exit by itself, which is how a load that hangs becomes an
    // empty result.
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

TEST_F(WinnersFileOnDisk, OnlyARegularFileIsReadNeverWaitingAndABoundedAmount) {
    const HostileEntry cases[] = {
        {"a named pipe", [](const fs::path& winn, const fs::path&) { mkfifo(winn.c_str(), 0644); }},
        {"a link to a named pipe",
         [](const fs::path& winn, const fs::path& elsewhere) {
             // Opening a pipe for reading normally waits for a writer, and none ever comes here.
             // The link adds the case where the name itself is not the pipe.
             mkfifo((elsewhere / "pipe").c_str(), 0644);
             fs::create_symlink(elsewhere / "pipe", winn);
         }},
        {"a link to standard input",
         [](const fs::path& winn, const fs::path&) { fs::create_symlink("/dev/stdin", winn); }},
        {"a link to an endless device",
         [](const fs::path& winn, const fs::path&) { fs::create_symlink("/dev/zero", winn); }},
        {"a list followed by two megabytes of blanks",
         [](const fs::path& winn, const fs::path&) {
             // The list in front is valid, so only the size of the file can be the reason to
             // refuse it.
             WriteBytes(winn, ValidFile() + std::string(2 << 20, ' '));
         }},
        {"a link to a list elsewhere",
         [](const fs::path& winn, const fs::path& elsewhere) {
             // The target is a good list as well, which shows that the link itself is refused and
             // not what it leads to.
             WriteBytes(elsewhere / "Winn", ValidFile());
             fs::create_symlink(elsewhere / "Winn", winn);
         }},
    };
    for (const HostileEntry& entry : cases) {
        const fs::path folder = dir / entry.name;
        fs::create_directories(folder / "elsewhere");
        entry.make(folder / "Winn", folder / "elsewhere");
        const std::optional<bool> read = LoadInChild((folder / "Winn").string());
        ASSERT_TRUE(read.has_value()) << entry.name << ": the load never came back";
        EXPECT_FALSE(*read) << entry.name << ": a list was read";
    }
    // The largest file the bound lets through still reads.
    WriteBytes(path, ValidFile() + std::string(kLargestWinnersFile - ValidFile().size(), ' '));
    EXPECT_TRUE(LoadWinnersFile(path));
}

TEST_F(WinnersFileOnDisk, WhatCouldNotBeReadIsKeptBesideTheNewList) {
    const std::string valid = ValidFile();
    const HostileEntry cases[] = {
        {"one bad field",
         [&](const fs::path& winn, const fs::path&) { WriteBytes(winn, "x" + valid.substr(3)); }},
        {"a byte-order mark in front",
         [&](const fs::path& winn, const fs::path&) { WriteBytes(winn, "\xEF\xBB\xBF" + valid); }},
        {"no read permission",
         [&](const fs::path& winn, const fs::path&) {
             WriteBytes(winn, valid);
             fs::permissions(winn, fs::perms::none);
         }},
        {"a link to a list elsewhere",
         [&](const fs::path& winn, const fs::path& elsewhere) {
             WriteBytes(elsewhere / "Winn", valid);
             fs::create_symlink(elsewhere / "Winn", winn);
         }},
        {"a named pipe", [](const fs::path& winn, const fs::path&) { mkfifo(winn.c_str(), 0644); }},
    };
    WinnersList newer;
    newer.WinnerNames[0] = "Zoe";
    newer.WinnerScores[0] = 10;
    for (const HostileEntry& entry : cases) {
        const fs::path folder = dir / entry.name;
        const fs::path winn = folder / "Winn";
        fs::create_directories(folder / "elsewhere");
        // A copy kept at an earlier save is never written over.
        WriteBytes(folder / "Winn.unreadable-1", "kept before");
        entry.make(winn, folder / "elsewhere");
        // The status is taken without following links, so that a link can later be compared as a
        // link.
        const fs::file_status before = fs::symlink_status(winn);
        const std::string bytes = fs::is_regular_file(before) ? Read(winn.string()) : "";
        {
            // The guard covers just the load and the save; the checks below run after it has gone.
            WithoutPermissionOverride asAPlayer;
            ASSERT_FALSE(LoadWinnersFile(winn.string())) << entry.name;
            ASSERT_TRUE(SaveWinnersFile(winn.string(), newer, 77)) << entry.name;
        }
        const fs::path kept = folder / "Winn.unreadable-2";
        ASSERT_TRUE(fs::exists(fs::symlink_status(kept))) << entry.name << ": nothing kept";
        EXPECT_EQ(fs::symlink_status(kept).type(), before.type()) << entry.name;
        if (fs::is_regular_file(before)) {
            fs::permissions(kept, fs::perms::owner_read);
            EXPECT_EQ(Read(kept.string()), bytes) << entry.name;
        }
        // The link itself is moved aside and still points to the same place, and the list it leads
        // to must not be changed through it.
        if (fs::is_symlink(before)) {
            EXPECT_EQ(fs::read_symlink(kept), folder / "elsewhere" / "Winn") << entry.name;
            EXPECT_EQ(Read((folder / "elsewhere" / "Winn").string()), valid) << entry.name;
        }
        EXPECT_EQ(Read((folder / "Winn.unreadable-1").string()), "kept before") << entry.name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(winn))) << entry.name;
        const auto saved = LoadWinnersFile(winn.string());
        ASSERT_TRUE(saved) << entry.name;
        EXPECT_EQ(saved->WinnerNames[0], "Zoe") << entry.name;
    }
    // A list that reads is simply replaced, and a folder under the name is no file to replace.
    WriteBytes(path, valid);
    ASSERT_TRUE(SaveWinnersFile(path, newer, 77));
    fs::create_directories(dir / "folder" / "Winn");
    EXPECT_FALSE(SaveWinnersFile((dir / "folder" / "Winn").string(), newer, 77));
    for (const fs::path& left : {dir / "Winn.unreadable-1", dir / "folder" / "Winn.unreadable-1"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(left))) << left;
    }
}

// One descriptor left: the save's temporary file takes it, and the list under the name cannot be
// opened to be looked at. It may be a good one, so it is neither kept aside nor replaced.
TEST_F(WinnersFileOnDisk, AListNotReadForWantOfDescriptorsStaysAndTheSaveFails) {
    WriteBytes(path, ValidFile());
    WinnersList newer;
    newer.WinnerNames[0] = "Zoe";
    newer.WinnerScores[0] = 10;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Every descriptor below the lowest free one is taken: a limit one above leaves that one.
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit one = saved;
    // Only the soft limit is lowered, so it can be raised again without special rights.
    one.rlim_cur = static_cast<rlim_t>(lowestFree) + 1;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &one), 0);
    const WinnersSave save = SaveWinnersFile(path, newer, 77);
    // The limit is put back before any check, because reading the file and listing the folder need
    // descriptors too.
    setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_FALSE(save);
    EXPECT_EQ(save.error, std::errc::too_many_files_open) << save.error.message();
    EXPECT_EQ(save.keptAs, "");
    EXPECT_EQ(Read(path), ValidFile());
    // The temporary file had been given the last descriptor, so it did exist for a while and must
    // be gone after the failure.
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename(), "Winn") << "left beside the list: " << entry.path();
    }
}

}  // namespace
}  // namespace orbillo::test
