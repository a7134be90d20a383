// The lock is flock on a descriptor of the folder. It belongs to the folder's inode, not to a
// path or a file in some runtime folder: every way of reaching the folder (a link, a bind
// mount, another spelling) and every environment meets the same lock, and the kernel lets it go
// when the holder's last descriptor closes, so a killed run leaves nothing stale. Each
// SingleInstance opens the folder afresh, so two in one process are two holders as well.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "app/shell/single_instance.h"

namespace orbillo {
namespace {

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

struct SingleInstance::Hold {
    explicit Hold(int descriptor) : fd(descriptor) {}
    ~Hold() { ::close(fd); }
    int fd;
};

SingleInstance::SingleInstance(const QString& folder) : folder_(folder) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::TryAcquire() {
    if (hold_) return Outcome::kHeld;
    failure_.clear();
    const QByteArray path = QFile::encodeName(folder_);
    int fd;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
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
        ::close(fd);
        if (error == EWOULDBLOCK) return Outcome::kHeldElsewhere;
        failure_ = Reason(error);
        return Outcome::kFailed;
    }
    hold_ = std::make_unique<Hold>(fd);
    return Outcome::kHeld;
}

}  // namespace orbillo
