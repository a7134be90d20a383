// Whether the game already runs from this program folder: a lock file keyed by the folder,
// held for the whole run, and taken over when the run that held it has died.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace orbillo {

class SingleInstance {
public:
    // The lock for this path; nothing is taken yet.
    explicit SingleInstance(const QString& lockPath);

    // False while another live run holds the lock; true when this run now holds it, also
    // when it was left by a run that crashed, and true as well when the lock cannot be made
    // at all: a folder that cannot be written tells nothing of other runs, and the game is
    // not kept from starting for it.
    bool TryAcquire();
    bool Held() const { return lock_->isLocked(); }
    QString Path() const { return path_; }

    // The lock of the program folder, in the user's runtime folder (or the temporary folder).
    // The files a run makes and saves are the folder's, so every program file in it (a copy, a
    // link) shares the lock, whatever path leads there; a copy in another folder is another
    // game.
    static QString DefaultLockPath(const QString& programFolder);

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace orbillo
