// The single-instance lock on top of QLockFile, which writes the holder's process id into the
// file and counts a lock whose process is gone as stale.
#include "app/shell/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orbillo {

SingleInstance::SingleInstance(const QString& lockPath)
    : path_(lockPath), lock_(std::make_unique<QLockFile>(lockPath)) {
    // A live run holds the lock however long it plays; only a dead holder makes it stale.
    lock_->setStaleLockTime(0);
}

bool SingleInstance::TryAcquire() {
    if (lock_->isLocked()) return true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (lock_->tryLock(0)) return true;
    return lock_->error() != QLockFile::LockFailedError;
}

QString SingleInstance::DefaultLockPath(const QString& programFolder) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    const QFileInfo info(programFolder);
    const QString canonical = info.canonicalFilePath();
    const QString keyPath =
        canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    const QByteArray key =
        QCryptographicHash::hash(keyPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(folder).filePath(QStringLiteral("orbillo-%1.lock").arg(QString::fromLatin1(key)));
}

}  // namespace orbillo
