// Finding the stored sounds by name and type, and writing and deleting their files.
#include "app/sound/sound_resources.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <string_view>

#include "core/files/plain_files.h"

// The sounds are compiled into a static library, whose resources the linker keeps only when
// something names them. Q_INIT_RESOURCE must be used outside any namespace.
static void InitSounds() { Q_INIT_RESOURCE(sounds); }

namespace orbillo {
namespace {

// The entry of folder whose name matches name in any case; empty when none does.
QString FindEntry(const QString& folder, const QString& name) {
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return {};
}

}  // namespace

QByteArray SoundResource(const QString& name, const QString& type) {
    InitSounds();
    if (name.isEmpty() || type.isEmpty()) return {};
    const QString typeFolder = FindEntry(QStringLiteral(":/sounds"), type);
    if (typeFolder.isEmpty()) return {};
    const QString path = FindEntry(typeFolder, name);
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QByteArray TuneRecording() {
    InitSounds();
    // A stored resource comes back as the program's own bytes; only a compressed one is copied.
    return QResource(QStringLiteral(":/sounds/OGG/ZUVIZ")).uncompressedData();
}

void ExtractResource(const QString& name, const QString& type, const QString& path) {
    const QByteArray bytes = SoundResource(name, type);
    if (bytes.isEmpty()) return;
    // A new file renamed over the name: a link planted there is replaced, never written
    // through, and a write the system refuses leaves no cut-off sound behind. The run deletes
    // the file again, so it need not reach the disk first.
    ReplaceFile(path.toStdString(),
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                Durability::ForThisRun);
}

void DeleteSoundFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        // A file that was never written has no name. Removed through the file layer, which
        // reaches a held folder by its descriptor, never a folder that took its name since.
        if (!path.isEmpty()) RemoveFile(path.toStdString());
    }
}

}  // namespace orbillo
