// The lock is a named mutex whose name is the folder's identity (FolderLockName): every way of
// reaching the folder meets the same object, and the system closes the run's handle when the
// run ends, however it ends, so nothing stale is left. The mutex is never waited for; that it
// exists is the lock. Each SingleInstance asks for it afresh, so two in one process are two
// holders as well: the second finds the object already there.
#include <windows.h>

#include <QtGlobal>

#include "app/shell/folder_lock_name_windows.h"
#include "app/shell/single_instance.h"

namespace orbillo {
namespace {

QString Reason(unsigned long error) { return qt_error_string(static_cast<int>(error)); }

// Whether an object of this name exists that this user may not open: it is another user's run
// that holds the folder, since its object lets nobody else in.
bool HeldByAnotherUser(const std::wstring& name) {
    HANDLE other = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    if (other) {
        CloseHandle(other);
        return true;
    }
    return GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace

struct SingleInstance::Hold {
    explicit Hold(HANDLE object) : mutex(object) {}
    ~Hold() { CloseHandle(mutex); }
    HANDLE mutex;
};

// A folder in use cannot be renamed on Windows: its name is its identity, and a hold adds nothing.
SingleInstance::SingleInstance(const QString& folder, const HeldFolder* held)
    : folder_(folder), held_(held) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::TryAcquire() {
    if (hold_) return Outcome::kHeld;
    failure_.clear();
    unsigned long error = 0;
    const std::wstring name = FolderLockName(folder_.toStdWString(), error);
    if (name.empty()) {
        failure_ = Reason(error);
        return Outcome::kFailed;
    }
    // Not inherited: a program the game started must not keep the folder's lock after it.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    error = GetLastError();
    if (mutex && error == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return Outcome::kHeldElsewhere;
    }
    if (mutex) {
        hold_ = std::make_unique<Hold>(mutex);
        return Outcome::kHeld;
    }
    if (error == ERROR_ACCESS_DENIED && HeldByAnotherUser(name)) return Outcome::kHeldElsewhere;
    failure_ = Reason(error);
    return Outcome::kFailed;
}

}  // namespace orbillo
