// Everything the forced end reads lies in fixed buffers made ready by the main thread, and is
// published through atomics: the handler may run on any thread, at any instant, even in the
// middle of a publication, and may allocate nothing and take no lock. The list has two buffers,
// so that the one the handler may be reading is never the one being written.
#include "app/shell/forced_end.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace orbillo {
namespace {

constexpr std::size_t kPathBytes = 4096;
// The five sound files; a list the game writes takes under 3 kB.
constexpr int kMostFiles = 5;
constexpr std::size_t kListBytes = 8192;

struct Path {
    char text[kPathBytes];
};

// Copies path when it fits, and says whether it did.
bool Keep(Path& into, std::string_view path) {
    if (path.size() >= kPathBytes) return false;
    std::memcpy(into.text, path.data(), path.size());
    into.text[path.size()] = '\0';
    return true;
}

enum FilesState : int { kNoFiles, kMade, kOwned };

Path gFiles[kMostFiles];
int gFileCount = 0;
Path gPrivateFolder;
Path gLockFolder;
std::atomic<int> gFilesState{kNoFiles};

struct ListSlot {
    Path path;
    Path temporary;
    char bytes[kListBytes];
    std::size_t size;
};
ListSlot gLists[2];
// The slot to save, or -1.
std::atomic<int> gList{-1};
// The forced end has begun: nothing is published any more.
std::atomic<bool> gRunning{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void Say(const char* text) {
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// The lock is the run's when it took it, or when nobody holds it now: then no other run plays
// from the folder, and nothing that stands under the names of the made files is another's. The
// main thread may be taking it at this very moment, so a refusal is looked at again a little
// later.
bool FilesAreOurs(int state) {
    if (state == kOwned || gPrivateFolder.text[0] != '\0') return true;
    const int fd = ::open(gLockFolder.text, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    constexpr timespec kMoment{0, 50'000'000};
    nanosleep(&kMoment, nullptr);
    return gFilesState.load(std::memory_order_acquire) == kOwned;
}

void RemoveMadeFiles() {
    const int state = gFilesState.load(std::memory_order_acquire);
    if (state == kNoFiles || !FilesAreOurs(state)) return;
    for (int i = 0; i < gFileCount; ++i) ::unlink(gFiles[i].text);
    if (gPrivateFolder.text[0] != '\0') ::rmdir(gPrivateFolder.text);
}

// As the careful file layer writes: a new file beside the name, on the disk before it is
// renamed over it, so that a cut leaves the old list whole.
bool SaveList(const ListSlot& list) {
    // A temporary of this name can only be left by an earlier forced end of the same process
    // id; the lock says no other run writes here.
    ::unlink(list.temporary.text);
    const int fd =
        ::open(list.temporary.text, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < list.size) {
        const ssize_t n = ::write(fd, list.bytes + done, list.size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bool saved = done == list.size && ::fsync(fd) == 0;
    saved = ::close(fd) == 0 && saved;
    saved = saved && std::rename(list.temporary.text, list.path.text) == 0;
    if (!saved) ::unlink(list.temporary.text);
    return saved;
}

// The six letters or digits of the temporary's name, from the process id, which no other live
// run has.
void TemporaryMarks(char marks[6]) {
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    auto id = static_cast<unsigned long>(::getpid());
    for (int i = 5; i >= 0; --i) {
        marks[i] = kDigits[id % 36];
        id /= 36;
    }
}

}  // namespace

void ForcedEnd::MadeFiles(const std::vector<std::string>& files, const std::string& privateFolder,
                          const std::string& lockFolder) {
    if (gRunning.load()) return;
    gFilesState.store(kNoFiles, std::memory_order_release);
    gFileCount = 0;
    for (const std::string& file : files) {
        if (gFileCount < kMostFiles && Keep(gFiles[gFileCount], file)) ++gFileCount;
    }
    if (!Keep(gPrivateFolder, privateFolder)) gPrivateFolder.text[0] = '\0';
    if (!Keep(gLockFolder, lockFolder)) gLockFolder.text[0] = '\0';
    gFilesState.store(kMade, std::memory_order_release);
}

void ForcedEnd::Owned() {
    if (gFilesState.load() != kNoFiles) gFilesState.store(kOwned, std::memory_order_release);
}

void ForcedEnd::ListToSave(const std::string& path, std::string_view bytes) {
    if (gRunning.load()) return;
    const int slot = gList.load(std::memory_order_acquire) == 0 ? 1 : 0;
    ListSlot& list = gLists[slot];
    char marks[6];
    TemporaryMarks(marks);
    const std::string temporary = path + "." + std::string(marks, sizeof marks) + ".tmp";
    if (bytes.size() > kListBytes || !Keep(list.path, path) || !Keep(list.temporary, temporary)) {
        NoListToSave();
        return;
    }
    std::memcpy(list.bytes, bytes.data(), bytes.size());
    list.size = bytes.size();
    gList.store(slot, std::memory_order_release);
}

void ForcedEnd::NoListToSave() { gList.store(-1, std::memory_order_release); }

void ForcedEnd::Withdraw() {
    NoListToSave();
    gFilesState.store(kNoFiles, std::memory_order_release);
}

void ForcedEnd::Run(int status) {
    if (gRunning.exchange(true)) _exit(status);
    Say("orbillo: the run did not end in time after the request to end; it ends now\n");
    const int list = gList.load(std::memory_order_acquire);
    if (list >= 0 && !SaveList(gLists[list])) {
        Say("orbillo: the winners list could not be saved\n");
    }
    RemoveMadeFiles();
    _exit(status);
}

}  // namespace orbillo
