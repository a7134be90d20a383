// The game's own files, read and written with care. Only a regular file is read, never through
// a link, never waiting on a pipe or a device, and never more than a bound. A file is written as
// a new file beside its name and renamed over it: a link planted under the name is replaced, not
// followed, and a write cut short leaves the old file whole.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// windows.h spells its own ReplaceFile as a macro for ReplaceFileA or ReplaceFileW: included
// before this header, the name below is the game's again. (Included after it, a call of the
// game's ReplaceFile fails to compile, never to link.)
#ifdef ReplaceFile
#undef ReplaceFile
#endif

namespace orbillo {

struct FileRead {
    // Empty when the file was read whole. Otherwise why not: no_such_file_or_directory when
    // nothing stands under the name, is_a_directory, too_many_symbolic_link_levels for a link,
    // invalid_argument for a pipe, a device or a socket, file_too_large beyond the bound, or
    // what the system said.
    std::error_code error;
    std::string bytes;

    bool Missing() const { return error == std::errc::no_such_file_or_directory; }
};

// The whole of the regular file at path, when it holds at most maxBytes.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Whether a read failed for want of what the system lends (descriptors, memory), or was cut
// short by it, which says nothing of the file itself: another try may read it whole. On Windows
// a file that another program holds without sharing it counts as well.
bool LackedResources(const std::error_code& error);

// How long a patient read goes on trying, in all: a scanner, a backup or a cloud client holds a
// file for a moment, and a lack of descriptors or memory passes as soon.
inline constexpr std::chrono::milliseconds kReadPatience{1500};

// What waits between two tries of a patient read: the calling thread sleeps.
using ReadPause = void (*)(std::chrono::milliseconds wait);
void SleepFor(std::chrono::milliseconds wait);

// As ReadRegularFile, but a read that LackedResources is tried again after growing pauses, until
// it reads or the pauses have waited kReadPatience; any other outcome is returned at once.
FileRead ReadRegularFilePatiently(const std::string& path, std::size_t maxBytes,
                                  ReadPause pause = SleepFor);

// Whether a file must reach the disk before it takes its name: a list that outlives the run
// must, a file the run deletes again need not.
enum class Durability { Lasting, ForThisRun };

// A file on its way to its name: its bytes go into a temporary "NAME.XXXXXX.tmp" in the same
// folder, which Commit renames over the name. Dropped without a Commit, the temporary goes.
class NewFile {
public:
    NewFile(std::string path, Durability durability);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Appends bytes; after the first failure nothing more is written.
    void Write(std::string_view bytes);
    // The first failure so far: making the temporary or writing to it.
    const std::error_code& Error() const { return error_; }
    // Ends the write and renames the file over its name. On failure the name keeps what it
    // had, and the failure is returned.
    std::error_code Commit();

private:
    void Discard();

    std::string path_;
    std::string temporary_;
    Durability durability_;
    // The open temporary: a descriptor on POSIX, a HANDLE on Windows; -1 when none is open.
    std::intptr_t handle_ = -1;
    std::error_code error_;
};

// The file at path holds exactly bytes afterwards, or, on failure, what it held before.
std::error_code ReplaceFile(const std::string& path, std::string_view bytes, Durability durability);

// Gives whatever stands under path (not a folder) a second name beside it, path + "." + label +
// "-N" with the lowest N from 1 that is not taken, never writing over anything; keptAs is set
// to it. Afterwards the entry may still be under path as well, ready to be replaced.
std::error_code KeepAside(const std::string& path, std::string_view label, std::string& keptAs);

// Whether anything stands under the name, a dangling link included.
bool EntryExists(const std::string& path);
bool IsFolder(const std::string& path);

// Removes the file (or link) under the name; a folder stays.
std::error_code RemoveFile(const std::string& path);

// Whether the file name can be written in folder: a temporary of that name is made there and
// removed again. A folder that says it is writable may still refuse (a read-only mount, a
// kernel folder), so it is tried.
bool CanWriteIn(const std::string& folder, std::string_view name);

// Removes from folder the temporaries of these file names that writes cut short left behind
// (the program killed in the middle), and returns how many went. Only a run that owns the
// folder may call it, since another run's write in progress looks the same.
int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string_view>& names);

// A write beyond the file-size limit must fail as a write, not end the process.
void IgnoreFileSizeSignal();

}  // namespace orbillo
