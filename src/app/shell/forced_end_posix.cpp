// The forced end's system calls on POSIX: each of them async-signal-safe, since the forced end
// runs in the alarm's signal handler. A file in the lock's folder is reached through the
// descriptor the run holds the folder by, which stays open as long as the forced end may run.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "app/shell/forced_end_system.h"
#include "core/files/held_folder_posix.h"

namespace orbillo::forced_end_system {
namespace {

char gLockFolder[kPathBytes];
std::size_t gLockFolderSize = 0;
// The held lock's folder, or -1: then it is reached by its name.
int gFolder = -1;
int gSpare = -1;

struct Place {
    int folder;
    const char* name;
};

// A file directly in the lock's folder is reached through its descriptor; any other by name.
Place PlaceOf(const char* path) {
    if (gFolder < 0 || gLockFolderSize == 0 ||
        std::strncmp(path, gLockFolder, gLockFolderSize) != 0) {
        return {AT_FDCWD, path};
    }
    const char* name = path + gLockFolderSize;
    if (gLockFolder[gLockFolderSize - 1] != '/') {
        if (*name != '/') return {AT_FDCWD, path};
        ++name;
    }
    if (*name == '\0' || std::strchr(name, '/') != nullptr) return {AT_FDCWD, path};
    return {gFolder, name};
}

}  // namespace

void PrepareLockTest(const char* lockFolder) {
    gFolder = -1;
    gLockFolderSize = 0;
    gLockFolder[0] = '\0';
    const std::size_t size = std::strlen(lockFolder);
    if (size == 0 || size >= kPathBytes) return;
    std::memcpy(gLockFolder, lockFolder, size + 1);
    gLockFolderSize = size;
    gFolder = held_folders::DescriptorOf(lockFolder);
}

void KeepDescriptorSpare() {
    if (gSpare < 0) gSpare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void UseDescriptorSpare() {
    if (gSpare >= 0) ::close(gSpare);
    gSpare = -1;
}

void TemporaryMarks(char marks[6]) {
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    auto id = static_cast<unsigned long>(::getpid());
    for (int i = 5; i >= 0; --i) {
        marks[i] = kDigits[id % 36];
        id /= 36;
    }
}

bool LockFree() {
    const int fd = gFolder >= 0 ? ::openat(gFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                : ::open(gLockFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void Pause() {
    constexpr timespec kMoment{0, 50'000'000};
    nanosleep(&kMoment, nullptr);
}

void Say(const char* text) {
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, std::strlen(text));
}

void Remove(const char* path) {
    const Place place = PlaceOf(path);
    ::unlinkat(place.folder, place.name, 0);
}

void RemoveFolder(const char* path) { ::rmdir(path); }

// As the careful file layer writes: a new file beside the name, on the disk before it is
// renamed over it, so that a cut leaves the old list whole.
bool Save(const char* temporary, const char* path, const char* bytes, std::size_t size) {
    // A temporary of this name can only be left by an earlier forced end of the same process
    // id; the lock says no other run writes here.
    const Place from = PlaceOf(temporary);
    const Place to = PlaceOf(path);
    ::unlinkat(from.folder, from.name, 0);
    const int fd = ::openat(from.folder, from.name,
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bool saved = done == size && ::fsync(fd) == 0;
    saved = ::close(fd) == 0 && saved;
    saved = saved && ::renameat(from.folder, from.name, to.folder, to.name) == 0;
    if (!saved) ::unlinkat(from.folder, from.name, 0);
    return saved;
}

void Leave(int status) { _exit(status); }

}  // namespace orbillo::forced_end_system
