// Everything the forced end reads lies in fixed buffers made ready by the main thread, and is
// published through atomics: the forced end may run on any thread, at any instant, even in the
// middle of a publication, and may allocate nothing and take no lock. The list has two buffers,
// so that the one the forced end may be reading is never the one being written. What it then
// asks of the system is in forced_end_system.h, one file per platform.
#include "app/shell/forced_end.h"

#include <atomic>
#include <cstddef>
#include <cstring>

#include "app/shell/forced_end_system.h"
#include "core/sound/sound_table.h"

namespace orbillo {
namespace {

namespace sys = forced_end_system;

constexpr std::size_t kPathBytes = sys::kPathBytes;
// Every sound file the game makes; a list the game writes takes under 3 kB.
constexpr int kMostFiles = kSoundFileCount;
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
// A list is owed and none can be saved: the file it belongs in.
Path gUnsaved;
std::atomic<bool> gListUnsaved{false};
// The forced end has begun: nothing is published any more.
std::atomic<bool> gRunning{false};
// It reaches no file any more, and only says what it did and leaves.
std::atomic<bool> gFilesLetGo{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// The lock is the run's when it took it, or when nobody holds it now: then no other run plays
// from the folder, and nothing that stands under the names of the made files is another's. The
// main thread may be taking it at this very moment, so a refusal is looked at again a little
// later.
bool FilesAreOurs(int state) {
    if (state == kOwned || gPrivateFolder.text[0] != '\0') return true;
    if (sys::LockFree()) return true;
    sys::Pause();
    return gFilesState.load(std::memory_order_acquire) == kOwned;
}

void RemoveMadeFiles() {
    const int state = gFilesState.load();
    if (state == kNoFiles || !FilesAreOurs(state)) return;
    for (int i = 0; i < gFileCount; ++i) sys::Remove(gFiles[i].text);
    if (gPrivateFolder.text[0] != '\0') sys::RemoveFolder(gPrivateFolder.text);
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
    sys::PrepareLockTest(lockFolder.size() < kPathBytes ? lockFolder.c_str() : "");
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
    sys::TemporaryMarks(marks);
    const std::string temporary = path + "." + std::string(marks, sizeof marks) + ".tmp";
    if (bytes.size() > kListBytes || !Keep(list.path, path) || !Keep(list.temporary, temporary)) {
        ListCannotBeSaved(path);
        return;
    }
    std::memcpy(list.bytes, bytes.data(), bytes.size());
    list.size = bytes.size();
    gList.store(slot, std::memory_order_release);
    gListUnsaved.store(false, std::memory_order_release);
}

void ForcedEnd::ListCannotBeSaved(const std::string& path) {
    if (gRunning.load()) return;
    gList.store(-1, std::memory_order_release);
    gListUnsaved.store(false, std::memory_order_release);
    // Too long a path is told without it.
    if (!Keep(gUnsaved, path)) gUnsaved.text[0] = '\0';
    gListUnsaved.store(true, std::memory_order_release);
}

void ForcedEnd::KeepDescriptorSpare() { sys::KeepDescriptorSpare(); }

void ForcedEnd::Withdraw() {
    // Sequentially consistent, as is the forced end's start: either it has begun and is waited
    // for here until it is done with the files (not with its words, which a pipe nobody reads
    // may hold up), or it sees that nothing is left to do. A forced end on this thread never
    // returns to it.
    gList.store(-1);
    gListUnsaved.store(false);
    gFilesState.store(kNoFiles);
    while (gRunning.load() && !gFilesLetGo.load()) sys::Pause();
}

void ForcedEnd::Run(int status) {
    if (gRunning.exchange(true)) sys::Leave(status);
    // The one descriptor a save or a look at the lock needs, under whatever limit.
    sys::UseDescriptorSpare();
    // What is said comes last: standard error may be a pipe nobody reads, whose write could
    // wait for ever or end the process, and the list and the files must not wait on it.
    const char* unsaved = nullptr;
    const int list = gList.load();
    if (list >= 0) {
        const ListSlot& slot = gLists[list];
        if (!sys::Save(slot.temporary.text, slot.path.text, slot.bytes, slot.size)) {
            unsaved = slot.path.text;
        }
    } else if (gListUnsaved.load()) {
        unsaved = gUnsaved.text;
    }
    RemoveMadeFiles();
    gFilesLetGo.store(true);
    if (unsaved) {
        sys::Say(
            "orbillo: the run did not end in time after the request to end; it ends now, "
            "and the names confirmed in it are lost: the winners list could not be saved");
        if (unsaved[0] != '\0') {
            sys::Say(" to ");
            sys::Say(unsaved);
        }
        sys::Say("\n");
    } else {
        sys::Say("orbillo: the run did not end in time after the request to end; it ends now\n");
    }
    sys::Leave(status);
}

}  // namespace orbillo
