// The sounds compiled into the program, written out as files at start-up and deleted at the end.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orbillo {

// The stored bytes of the sound of that name and type ("Zuviz", "MIDI"; "JUMP", "Wave"),
// matched without regard to case; empty when there is none.
QByteArray SoundResource(const QString& name, const QString& type);

// The start-up tune's recording (Ogg Vorbis), which is played from memory and never written out.
// Stored as it is, so the bytes are the program's own and nothing is copied.
QByteArray TuneRecording();

// Writes the sound whole as the file at path, in place of whatever stood under that name (a
// link is replaced, not followed). A file that cannot be written is left as it was, and nothing
// is said: the game then runs without that sound.
void ExtractResource(const QString& name, const QString& type, const QString& path);

// Deletes each file by itself, in the order given; a file that is missing, in use or protected
// is passed over.
void DeleteSoundFiles(const QStringList& paths);

}  // namespace orbillo
