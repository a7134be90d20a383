// Whether the game already runs from this program folder: a lock on the folder itself, held
// for the whole run and let go by the system when the run ends, however it ends.
#pragma once

#include <QString>
#include <memory>

namespace orbillo {

class HeldFolder;

class SingleInstance {
public:
    enum class Outcome {
        // This run holds the lock now (or held it already).
        kHeld,
        // Another live run holds it.
        kHeldElsewhere,
        // The folder could not be locked at all (it cannot be opened, no descriptor is left):
        // nothing can tell whether another run plays from it.
        kFailed,
    };

    // The lock of this folder; nothing is taken yet. Given the run's own hold of the folder
    // (held_folder.h), the lock is taken on that, so it is the folder's the run writes in and
    // costs no descriptor more; the hold outlives this.
    explicit SingleInstance(const QString& folder, const HeldFolder* held = nullptr);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Outcome TryAcquire();
    bool Held() const { return hold_ != nullptr; }
    QString Folder() const { return folder_; }
    // Why the last attempt failed, for the player; empty unless it did.
    QString Failure() const { return failure_; }

private:
    // What the system holds for this run while the lock is its own; one kind per platform.
    struct Hold;

    QString folder_;
    const HeldFolder* held_;
    QString failure_;
    std::unique_ptr<Hold> hold_;
};

}  // namespace orbillo
