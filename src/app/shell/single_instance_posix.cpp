// The lock is flock on a descriptor of the folder. It belongs to the folder's inode, not to a
// path or a file in some runtime folder: every way of reaching the folder (a link, a bind
// mount, another spelling) and every environment meets the same lock, and the kernel lets it go
// when the holder's last descriptor closes, so a killed run leaves nothing stale. Each
// SingleInstance opens the folder afresh, so two in one process are two holders as well, but for
// the run's own, which locks the descriptor it holds the folder by (core/files/held_folder.h):
// the lock is on the folder the run writes in, even if another has taken its name since. A
// folder held otherwise is opened through its descriptor, to the same end.
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "app/shell/single_instance.h"
#include "core/files/held_folder.h"
#include "core/files/held_folder_posix.h"

namespace orbillo {
namespace {

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

struct SingleInstance::Hold {
    Hold(int descriptor, bool owned) : fd(descriptor), own(owned) {}
    ~Hold() {
        if (own) {
            ::close(fd);
        } else {
            ::flock(fd, LOCK_UN);
        }
    }
    int fd;
    // The descriptor is this lock's own; else the held folder's, which stays open.
    bool own;
};

SingleInstance::SingleInstance(const QString& folder, const HeldFolder* held)
    : folder_(folder), held_(held) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::TryAcquire() {
    if (hold_) return Outcome::kHeld;
    failure_.clear();
    const bool own = !held_ || held_->Handle() < 0;
    const int fd = own ? held_folders::OpenFolder(QFile::encodeName(folder_).toStdString())
                       : static_cast<int>(held_->Handle());
    if (fd < 0) {
        failure_ = Reason(errno);
        return Outcome::kFailed;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        if (own) ::close(fd);
        if (error == EWOULDBLOCK) return Outcome::kHeldElsewhere;
        failure_ = Reason(error);
        return Outcome::kFailed;
    }
    hold_ = std::make_unique<Hold>(fd, own);
    return Outcome::kHeld;
}

}  // namespace orbillo
