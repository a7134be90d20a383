// The winners file: its number format, reading back what was written, and damaged files.
#include "core/winners/winners_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "core/winners/cp1251.h"
#include "winners_file_on_disk.h"

namespace orbillo::test {
namespace {

// Padding is chosen by digit count: 250 gets three underscores, while 100000 already fills six
// places. A lone digit is the exception and stays bare, so 5 gives "5", not "_____5".
TEST(PadScore, FillsTwoToFiveDigitsToSix) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {10, "____10"},    {250, "___250"},    {1250, "__1250"}, {12345, "_12345"},
        {99999, "_99999"}, {100000, "100000"}, {5, "5"},         {123456, "123456"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(PadScore(n), text) << n;
}

TEST(WinnersOffset, LiesBetweenOneAnd1001) {
    EXPECT_EQ(WinnersOffset(0.0f), 1);
    // This is the largest float below 1, so it checks the top end for a draw that never reaches 1.
    // Both 1 and 1001 are offsets that can occur.
    EXPECT_EQ(WinnersOffset(0.99999994f), 1001);
    EXPECT_EQ(WinnersOffset(0.5f), 501);
}

// Splits on CR LF and drops the separators. A tail without its CR LF is not returned as a line; it
// leaves start short of the file size, which the check after the loop reports.
std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(file.substr(start, end - start));
    }
    // A non-fatal check, because gtest's fatal ones need a function that returns void.
    EXPECT_EQ(start, file.size()) << "every line ends with CR LF, nothing after";
    return lines;
}

TEST(EncodeWinners, WritesCodesPlusOffsetAndTwiceTheOffset) {
    WinnersList list;
    list.WinnerNames[0] = "Ann";
    list.WinnerScores[0] = 1250;
    const auto lines = Lines(EncodeWinners(list, 100));
    ASSERT_EQ(lines.size(), 10u);
    // With offset 100, A is 65 + 100 = 165 and n is 110 + 100 = 210. The 19 unused places hold
    // code 0, written as 100, which makes 22 name fields.
    std::string ann = "165,210,210";
    for (int i = 0; i < 19; ++i) ann += ",100";
    // The score field is 1250 + 100 = 1350. The last field is 2 * 100, from which the reader can
    // recover the offset for the whole row.
    EXPECT_EQ(lines[0], ann + ",1350,200");
    std::string empty;
    // An unused row is still written in full: 22 name places and a score of 0 make 23 fields of
    // 100 before the doubled offset.
    for (int i = 0; i < 23; ++i) empty += "100,";
    EXPECT_EQ(lines[9], empty + "200");
}

TEST(EncodeWinners, CutsLongNamesAndWritesForeignCharactersAsQuestionMarks) {
    WinnersList list;
    list.WinnerNames[0] = std::string(23, 'x');
    list.WinnerNames[1] = "Zoë Ёж";  // ë is not in the Cyrillic set; Ё and ж are
    list.WinnerScores[0] = 7;
    const auto decoded = DecodeWinners(EncodeWinners(list, 7));
    ASSERT_TRUE(decoded);
    // One character over the limit of 22 is dropped, and the shortened name still decodes.
    EXPECT_EQ(decoded->WinnerNames[0], std::string(22, 'x'));
    EXPECT_EQ(decoded->WinnerNames[1], "Zo? Ёж");
    EXPECT_EQ(decoded->WinnerScores[0], 7);
}

TEST(DecodeWinners, ReadsBackWhatWasWrittenUnderAnyOffset) {
    WinnersList list;
    for (int i = 0; i < kWinnerRows; ++i) {
        // Rows 0, 3, 6 and 9 stay empty, so gaps between filled rows must survive. The escaped
        // bytes are the UTF-8 form of one Cyrillic letter, which takes two bytes in memory but one
        // name place in the file.
        list.WinnerNames[i] = i % 3 == 0 ? "" : "Player \xD0\x96 " + std::to_string(i);
        list.WinnerScores[i] = i % 3 == 0 ? 0 : 100000 - 977 * i;
    }
    // A name of blanks alone must come back as it is, neither trimmed nor taken for an empty row.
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
    // Offset 100 brings this score to exactly 2147483647, and offset 101 goes one past it.
    max.WinnerScores[0] = kLimit - 100;
    max.WinnerNames[1] = "Ann";
    max.WinnerScores[1] = 1250;
    lists.push_back({"a best score 100 below the 32-bit limit", max});
    WinnersList top = max;
    // Here offset 1 just reaches the 32-bit limit and offset 2 already passes it.
    top.WinnerScores[0] = kLimit - 1;
    lists.push_back({"the highest score the list holds", top});
    WinnersList full;
    for (int i = 0; i < kWinnerRows; ++i) {
        // Odd rows use code 1, the lowest a name can hold since 0 ends it. Even rows use the
        // letter with code 255, the highest, which takes two bytes in UTF-8: 22 characters are 44
        // bytes, so a length limit counted in bytes would cut them.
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
        // 1 and 1001 are the ends of the offset range. 99, 100 and 101 straddle the point where
        // the first list's best score passes the 32-bit limit.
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
    // The other nine rows are needed because a file of fewer than ten lines is refused.
    for (int i = 1; i < kWinnerRows; ++i) file += line + "0,0\r\n";
    const auto list = DecodeWinners(file);
    ASSERT_TRUE(list);
    // The score is lowered by one rather than the file being refused.
    EXPECT_EQ(list->WinnerScores[0], 2147483646);
    // Once lowered, the score must survive a save even under the largest offset.
    const auto back = DecodeWinners(EncodeWinners(*list, 1001));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->WinnerScores, list->WinnerScores);
}

TEST(DecodeWinners, ACodeOfZeroEndsTheName) {
    // Field 2 decodes to 0 while field 3 does not: a one-character name.
    std::string line = "165,100,210";
    // Three fields above and 19 here fill the 22 name places. The offset is 200 / 2 = 100, so the
    // codes are 65, 0 and 110, and the score is 150 - 100 = 50.
    for (int i = 0; i < 19; ++i) line += ",100";
    line += ",150,200\r\n";
    std::string file = line;
    for (int i = 1; i < kWinnerRows; ++i) file += line;
    const auto list = DecodeWinners(file);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->WinnerNames[0], "A");
    EXPECT_EQ(list->WinnerScores[0], 50);
}

TEST(DecodeWinners, DamagedFilesGiveNothing) {
    const std::string valid = ValidFile();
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
             // The text 1350 must occur in the valid file: if find misses, replace throws
             // std::out_of_range. The substitute is also four characters wide, so the rest of the
             // file keeps its position.
             f.replace(f.find("1350"), 4, "  99");
             return f;
         }()},
        {"a number beyond 32 bits", "99999999999," + valid.substr(4)},
        {"binary noise", std::string("\x01\xff\x00\x7f", 4)},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(DecodeWinners(bytes)) << name;
    // The control case: the undamaged text decodes, so the refusals above come from the damage
    // done to it.
    EXPECT_TRUE(DecodeWinners(valid));
}

TEST_F(WinnersFileOnDisk, SaveReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    WinnersList longer;
    for (int i = 0; i < kWinnerRows; ++i) {
        // Names and scores are as wide as they get here, so a shorter list written over the old
        // bytes in place would leave a tail that the comparison below catches.
        longer.WinnerNames[i] = std::string(kNamePlaces, 'w');
        longer.WinnerScores[i] = 2000000000 - i;
    }
    { std::ofstream(path, std::ios::binary) << EncodeWinners(longer, 1001); }
    WinnersList list;
    list.WinnerNames[2] = "Bo";
    list.WinnerScores[2] = 30;
    ASSERT_TRUE(SaveWinnersFile(path, list, 42));
    EXPECT_EQ(Read(path), EncodeWinners(list, 42));
    // One entry in the folder means the list alone, with no temporary beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    const auto back = LoadWinnersFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->WinnerNames[2], "Bo");
}

TEST_F(WinnersFileOnDisk, MissingOrDamagedFilesLoadAsNothingAndStayUntouched) {
    EXPECT_FALSE(LoadWinnersFile(path));
    { std::ofstream(path, std::ios::binary) << "12,13\r\n"; }
    EXPECT_FALSE(LoadWinnersFile(path));
    // A failed load must not repair, empty or remove the file.
    EXPECT_EQ(Read(path), "12,13\r\n");
}

// Start-up tells a list it read, and nothing at all, from an entry it could not read. After the
// latter the save keeps aside whatever stands there, even a list that reads by then: the one the
// run showed in its place was never its successor.
TEST_F(WinnersFileOnDisk, WhatStartUpCouldNotReadIsKeptAsideWhateverItBecame) {
    const struct {
        const char* name;
        std::function<void(const fs::path& winn)> make;
        bool list;
        bool unread;
    } cases[] = {
        {"nothing", [](const fs::path&) {}, false, false},
        {"a list", [](const fs::path& winn) { WriteBytes(winn, ValidFile()); }, true, false},
        {"a damaged list", [](const fs::path& winn) { WriteBytes(winn, "12,13\r\n"); }, false,
         true},
        {"a folder", [](const fs::path& winn) { fs::create_directories(winn); }, false, true},
    };
    for (const auto& c : cases) {
        // Each case has a folder of its own, so what one case makes cannot be found by the next.
        // Only the parent is created, as the first case needs the name itself to be free.
        const fs::path winn = dir / c.name / "Winn";
        fs::create_directories(winn.parent_path());
        c.make(winn);
        const WinnersRead read = ReadWinnersFile(winn.string());
        EXPECT_EQ(read.list.has_value(), c.list) << c.name;
        EXPECT_EQ(read.unread, c.unread) << c.name;
    }
    // An empty path counts as nothing there, not as an entry that could not be read.
    EXPECT_FALSE(ReadWinnersFile("").unread);

    WriteBytes(path, ValidFile());
    WinnersList newer;
    newer.WinnerNames[0] = "Zoe";
    newer.WinnerScores[0] = 10;
    // The file is readable by now, but the caller passes on what start-up found, and that decides:
    // the old list is moved aside instead of simply being replaced.
    const WinnersSave save = SaveWinnersFile(path, newer, 77, FoundAtStart::Unread);
    ASSERT_TRUE(save) << save.error.message();
    EXPECT_EQ(save.keptAs, path + ".unreadable-1");
    EXPECT_EQ(Read(save.keptAs), ValidFile());
    EXPECT_EQ(Read(path), EncodeWinners(newer, 77));
    // Nothing there by the save: nothing to keep.
    fs::remove(path);
    fs::remove(save.keptAs);
    // The same flag with no file present still saves, and the empty keptAs tells the caller that
    // no copy was made.
    const WinnersSave intoNothing = SaveWinnersFile(path, newer, 77, FoundAtStart::Unread);
    ASSERT_TRUE(intoNothing) << intoNothing.error.message();
    EXPECT_EQ(intoNothing.keptAs, "");
}

TEST_F(WinnersFileOnDisk, EveryListTheGameCanHoldIsSavedAndLoadedBack) {
    for (const EdgeList& edge : EdgeLists()) {
        // The largest offset gives the widest fields, up to 255 + 1001 = 1256 for a code, so the
        // fullest list must also fit within the size that loading accepts. Each pass replaces the
        // list saved by the one before.
        ASSERT_TRUE(SaveWinnersFile(path, edge.list, 1001)) << edge.name;
        const auto back = LoadWinnersFile(path);
        ASSERT_TRUE(back) << edge.name;
        EXPECT_EQ(back->WinnerNames, edge.list.WinnerNames) << edge.name;
        EXPECT_EQ(back->WinnerScores, edge.list.WinnerScores) << edge.name;
    }
}

}  // namespace
}  // namespace orbillo::test
