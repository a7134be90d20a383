// The end of a run whose main thread cannot end it: a display that never answers, a library
// waiting for ever. What such an end can still do safely is prepared here in advance by the
// main thread, as plain bytes, so that a signal handler can do it with nothing but system calls:
// remove the files the run made (only when they are this run's), save the confirmed list (only
// where the ordinary save would have replaced the file), and leave. The lock goes with the
// process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbillo {

class ForcedEnd {
public:
    // The files start-up makes, before it knows whether the run is the folder's: the forced
    // end removes them only when the lock of lockFolder is this run's or can be taken then.
    // Files in a private folder (not empty) are always this run's; the folder goes with them.
    static void MadeFiles(const std::vector<std::string>& files, const std::string& privateFolder,
                          const std::string& lockFolder);
    // The run holds the lock: what it made is its own.
    static void Owned();
    // The bytes the list file is to hold, should the run be cut short from now on; replaces
    // what was prepared before.
    static void ListToSave(const std::string& path, std::string_view bytes);
    // A confirmed list the forced end could not save as the ordinary end would (Winn a file it
    // cannot keep aside, too long a path): it says so rather than saving it.
    static void ListCannotBeSaved(const std::string& path);
    // At the start of the process, before any library takes descriptors: one kept for the save.
    static void KeepDescriptorSpare();
    // The ordinary end has saved and removed what it had to: nothing is left to do but leave.
    // Once it returns, no forced end reaches a file any more (one under way on another thread
    // is waited for: it ends the process).
    static void Withdraw();

    // Async-signal-safe: does what has been prepared, then tells so on standard error, and ends the
    // process with status.
    [[noreturn]] static void Run(int status);
};

}  // namespace orbillo
