// The winners file: its number format, reading back what was written, and damaged files.
#include "core/winners/winners_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/winners/cp1251.h"

namespace orbillo::test {
namespace {

namespace fs = std::filesystem;

TEST(PadScore, FillsTwoToFiveDigitsToSix) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {10, "____10"},    {250, "___250"},    {1250, "__1250"}, {12345, "_12345"},
        {99999, "_99999"}, {100000, "100000"}, {5, "5"},         {123456, "123456"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(PadScore(n), text) << n;
}

TEST(WinnersOffset, LiesBetweenOneAnd1001) {
    EXPECT_EQ(WinnersOffset(0.0f), 1);
    EXPECT_EQ(WinnersOffset(0.99999994f), 1001);
    EXPECT_EQ(WinnersOffset(0.5f), 501);
}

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
    std::string ann = "165,210,210";
    for (int i = 0; i < 19; ++i) ann += ",100";
    EXPECT_EQ(lines[0], ann + ",1350,200");
    std::string empty;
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
    EXPECT_EQ(decoded->WinnerNames[0], std::string(22, 'x'));
    EXPECT_EQ(decoded->WinnerNames[1], "Zo? Ёж");
    EXPECT_EQ(decoded->WinnerScores[0], 7);
}

TEST(DecodeWinners, ReadsBackWhatWasWrittenUnderAnyOffset) {
    WinnersList list;
    for (int i = 0; i < kWinnerRows; ++i) {
        list.WinnerNames[i] = i % 3 == 0 ? "" : "Player \xD0\x96 " + std::to_string(i);
        list.WinnerScores[i] = i % 3 == 0 ? 0 : 100000 - 977 * i;
    }
    list.WinnerNames[5] = "   ";
    for (const std::int32_t k : {1, 2, 500, 1001}) {
        const auto back = DecodeWinners(EncodeWinners(list, k));
        ASSERT_TRUE(back) << k;
        EXPECT_EQ(back->WinnerNames, list.WinnerNames) << k;
        EXPECT_EQ(back->WinnerScores, list.WinnerScores) << k;
    }
}

TEST(DecodeWinners, ACodeOfZeroEndsTheName) {
    // Field 2 decodes to 0 while field 3 does not: a one-character name.
    std::string line = "165,100,210";
    for (int i = 0; i < 19; ++i) line += ",100";
    line += ",150,200\r\n";
    std::string file = line;
    for (int i = 1; i < kWinnerRows; ++i) file += line;
    const auto list = DecodeWinners(file);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->WinnerNames[0], "A");
    EXPECT_EQ(list->WinnerScores[0], 50);
}

std::string ValidFile() {
    WinnersList list;
    list.WinnerNames[0] = "Ann";
    list.WinnerScores[0] = 1250;
    return EncodeWinners(list, 100);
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
             f.replace(f.find("1350"), 4, "  99");
             return f;
         }()},
        {"a number beyond 32 bits", "99999999999," + valid.substr(4)},
        {"binary noise", std::string("\x01\xff\x00\x7f", 4)},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(DecodeWinners(bytes)) << name;
    EXPECT_TRUE(DecodeWinners(valid));
}

class WinnersFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("orbillo-winners-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "Winn").string();
    }
    void TearDown() override {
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
    WinnersList list;
    list.WinnerNames[2] = "Bo";
    list.WinnerScores[2] = 30;
    { std::ofstream(path) << std::string(5000, '9'); }
    ASSERT_TRUE(SaveWinnersFile(path, list, 42));
    EXPECT_EQ(Read(path), EncodeWinners(list, 42));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    const auto back = LoadWinnersFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->WinnerNames[2], "Bo");
}

TEST_F(WinnersFileOnDisk, AFailedSaveKeepsTheOldFileAndSaysSo) {
    if (geteuid() == 0) {
        // Root writes anywhere; a missing folder fails for everyone.
        EXPECT_FALSE(SaveWinnersFile((dir / "missing" / "Winn").string(), {}, 5));
        return;
    }
    const std::string old = ValidFile();
    { std::ofstream(path, std::ios::binary) << old; }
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

}  // namespace
}  // namespace orbillo::test
