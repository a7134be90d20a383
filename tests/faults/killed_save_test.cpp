// The program killed at any moment of saving the winners list leaves the old list or the new
// one, whole, under the file's name, and at most a temporary that the next run removes: a helper
// saves two lists in turn and is killed at random.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "core/files/plain_files.h"
#include "winners_lists.h"

namespace {

namespace fs = std::filesystem;
using namespace orbillo;
using namespace orbillo::test;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KilledSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/orbillo-killed-save-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        winn = folder / "Winn";
    }
    void TearDown() override { fs::remove_all(folder); }

    // Starts the helper and returns once it has saved at least once; -1 when it could not.
    pid_t StartSaving() {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return -1;
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            execl(ORBILLO_SAVE_LOOP, ORBILLO_SAVE_LOOP, winn.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        char byte = 0;
        const bool saved = pid > 0 && read(pipeFds[0], &byte, 1) == 1;
        close(pipeFds[0]);
        if (!saved && pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        return pid;
    }

    fs::path folder;
    fs::path winn;
};

TEST_F(KilledSaveTest, LeavesTheOldOrTheNewListWhole) {
    ASSERT_TRUE(SaveWinnersFile(winn.string(), ListA(), 3));
    // A copy the player made, under a name as short as a temporary's.
    ASSERT_TRUE(SaveWinnersFile((folder / "Winn.backup").string(), ListB(), 5));
    // A fixed seed: a failure comes back on the next run.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int leftovers = 0;
    for (int round = 0; round < 150; ++round) {
        const pid_t pid = StartSaving();
        ASSERT_GT(pid, 0) << "the helper did not start saving";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Killed by us, not ended on its own by a failing save.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the helper ended itself";

        const std::optional<WinnersList> list = DecodeWinners(ReadAll(winn));
        ASSERT_TRUE(list.has_value()) << "round " << round << ": Winn does not decode";
        EXPECT_TRUE(Same(*list, ListA()) || Same(*list, ListB()))
            << "round " << round << ": Winn holds a mix of the two lists";

        // A save cut short may leave its temporary file beside Winn, never in its place, and
        // the next run, holding the folder, removes every one of them.
        leftovers += RemoveStaleTemporaries(folder.string(), {"Winn"});
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "Winn" || name == "Winn.backup")
                << "round " << round << ": a stray file " << name;
        }
        EXPECT_TRUE(fs::exists(folder / "Winn.backup")) << "the player's own copy went";
    }
    // How many kills fell inside a save, for whoever reads the log; it depends on the machine.
    std::printf("%d of 150 kills left a temporary file behind\n", leftovers);
}

}  // namespace
