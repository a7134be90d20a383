// The forced end in a child process, as the alarm's handler runs it: what it removes and saves
// depends on whose lock the folder is under and on what was made ready, and it always ends the
// process with the status it was given.
#include "app/shell/forced_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/held_folder.h"

namespace orbillo {
namespace {

namespace fs = std::filesystem;

// How the folder's lock stands when the forced end runs. For kOwned the child only declares
// ownership through ForcedEnd::Owned() and no flock is taken; for kHeldElsewhere the parent really
// holds one.
enum class Lock { kOwned, kFree, kHeldElsewhere };

struct Case {
    const char* name;
    Lock lock;
    bool privateFolder;
    // The list made ready, and whether Winn is a folder it cannot replace.
    bool list;
    bool winnIsFolder;
    // The ordinary end ran first.
    bool withdrawn;
    bool filesGo;
    bool listSaved;
    // Standard error is a pipe whose reader has gone, and a write to it ends the process.
    bool stderrGone;
    // Every descriptor under the limit is taken when the forced end comes.
    bool descriptorsTaken = false;
    // The list is owed but was not made ready: Winn is a file it could not keep aside.
    bool listCannotBeSaved = false;
    // The folder is held, then renamed, and a copy put under its name.
    bool swapped = false;
    // What standard error must hold, when it is looked at.
    const char* says = nullptr;
};

const Case kCases[] = {
    {"OwnedFilesGoAndTheListIsSaved", Lock::kOwned, false, true, false, false, true, true, false},
    {"FilesOfAFolderNobodyHoldsGo", Lock::kFree, false, false, false, false, true, false, false},
    {"FilesOfAFolderAnotherRunHoldsStay", Lock::kHeldElsewhere, false, false, false, false, false,
     false, false},
    {"APrivateFolderGoesWhoeverHoldsTheLock", Lock::kHeldElsewhere, true, false, false, false, true,
     false, false},
    {"AfterTheOrdinaryEndNothingIsDone", Lock::kOwned, false, true, false, true, false, false,
     false},
    {"AListThatCannotTakeItsNameLeavesWhatStands", Lock::kOwned, false, true, true, false, true,
     false, false, false, false, false, "the winners list could not be saved to "},
    {"AStandardErrorNobodyReadsIsWrittenAfterTheSave", Lock::kOwned, false, true, false, false,
     true, true, true},
    {"WithEveryDescriptorTakenTheListIsSaved", Lock::kOwned, false, true, false, false, true, true,
     false, true, false, false, "it ends now\n"},
    {"AListThatCannotBeSavedIsToldWithItsFile", Lock::kOwned, false, false, false, false, true,
     false, false, false, true, false, "the winners list could not be saved to "},
    {"ASwappedFolderIsNeverWrittenAndTheHeldOneIs", Lock::kOwned, false, true, false, false, true,
     true, false, false, false, true, "it ends now\n"},
};

class ForcedEndTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/orbillo-forced-end.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // Closing the descriptor also releases the flock; -1 means the case took none.
        if (holder_ >= 0) close(holder_);
        fs::remove_all(folder_);
    }

    // A file that cannot be opened reads as empty, so a vanished Winn matches neither "old list"
    // nor "new list".
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    fs::path folder_;
    int holder_ = -1;
};

TEST_P(ForcedEndTest, DoesWhatIsItsOwnAndEnds) {
    const Case& c = GetParam();
    const fs::path soundFolder = c.privateFolder ? folder_ / "private" : folder_;
    fs::create_directories(soundFolder);
    std::vector<std::string> files;
    for (const char* name : {"Zuviz.mid", "J.wav", "N.wav", "D.wav", "C.wav"}) {
        files.push_back(soundFolder / name);
        std::ofstream(files.back()) << "made";
    }
    const fs::path winn = folder_ / "Winn";
    if (c.winnIsFolder) {
        fs::create_directory(winn);
    } else {
        std::ofstream(winn) << "old list";
    }
    if (c.lock == Lock::kHeldElsewhere) {
        holder_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(flock(holder_, LOCK_EX | LOCK_NB), 0);
    }
    const fs::path said = folder_.string() + ".said";
    const fs::path moved = folder_.string() + ".moved";

    constexpr int kStatus = 3;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ForcedEnd::KeepDescriptorSpare();
        if (c.says) {
            const int out = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out < 0 || dup2(out, STDERR_FILENO) < 0) _exit(100);
        }
        std::optional<HeldFolder> held;
        if (c.swapped) {
            held.emplace(folder_.string());
            // Nothing the run made goes with the copy: its files are the other run's.
            if (rename(folder_.c_str(), moved.c_str()) != 0) _exit(101);
            fs::create_directory(folder_);
            for (const char* name : {"Winn", "C.wav"}) std::ofstream(folder_ / name) << "copy";
        }
        if (c.stderrGone) {
            int ends[2];
            if (pipe(ends) != 0) _exit(100);
            close(ends[0]);
            dup2(ends[1], STDERR_FILENO);
            std::signal(SIGPIPE, SIG_DFL);
        }
        ForcedEnd::MadeFiles(files, c.privateFolder ? soundFolder.string() : std::string(),
                             folder_.string());
        if (c.lock == Lock::kOwned) ForcedEnd::Owned();
        if (c.list) ForcedEnd::ListToSave(winn, "new list");
        if (c.listCannotBeSaved) ForcedEnd::ListCannotBeSaved(winn);
        if (c.withdrawn) ForcedEnd::Withdraw();
        if (c.descriptorsTaken) {
            constexpr rlim_t kFew = 64;
            const rlimit few{kFew, kFew};
            if (setrlimit(RLIMIT_NOFILE, &few) != 0) _exit(102);
            while (open("/dev/null", O_RDONLY) >= 0) {
            }
        }
        ForcedEnd::Run(kStatus);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.stderrGone) {
        // Its first word to standard error ended it, after everything else.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    } else {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kStatus);
    }

    if (c.says) {
        const std::string text = Read(said);
        fs::remove(said);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // The file is named where the save failed.
        if (!c.listSaved) {
            EXPECT_NE(text.find(winn.string()), std::string::npos) << text;
        }
    }
    if (c.swapped) {
        // The copy under the folder's name is untouched; the run's own folder is checked below.
        EXPECT_EQ(Read(folder_ / "Winn"), "copy");
        EXPECT_EQ(Read(folder_ / "C.wav"), "copy");
        fs::remove_all(folder_);
        fs::rename(moved, folder_);
    }
    for (const std::string& file : files) EXPECT_EQ(!fs::exists(file), c.filesGo) << file;
    if (c.privateFolder) {
        EXPECT_FALSE(fs::exists(soundFolder));
    }
    if (c.winnIsFolder) {
        EXPECT_TRUE(fs::is_directory(winn));
    } else {
        EXPECT_EQ(Read(winn), c.listSaved ? "new list" : "old list");
    }
    // No temporary of the save is left beside the list.
    for (const auto& entry : fs::directory_iterator(folder_)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

// The case name becomes part of the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ForcedEndTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace orbillo
