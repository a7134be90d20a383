// Writing the sound files, the two ticks of the tune, and the clean-up at the end of the run.
#include "app/sound/sdl_audio.h"

#include <QDir>
#include <QFile>

#include "app/sound/sound_resources.h"

namespace orbillo {
namespace {

// The first tick falls due as soon as start-up lets events through; the second cuts the tune
// in its final chord.
constexpr int kFirstTickMs = 1;
constexpr int kTuneMs = 9000;

}  // namespace

SdlAudio::SdlAudio(QObject* parent) : QObject(parent) {
    music_.setObjectName(QStringLiteral("Music"));
    music_.setTimerType(Qt::PreciseTimer);
    music_.setInterval(kFirstTickMs);
    connect(&music_, &QTimer::timeout, this, &SdlAudio::MusicTick);
}

SdlAudio::~SdlAudio() = default;

void SdlAudio::StartTune(const std::string& folder) {
    musicFile_ = QDir(QString::fromStdString(folder)).filePath(QStringLiteral("Zuviz.mid"));
    ExtractResource(QStringLiteral("Zuviz"), QStringLiteral("MIDI"), musicFile_);
    music_.setInterval(kFirstTickMs);
    music_.start();
}

void SdlAudio::WriteEffectFiles(const SoundFiles& files) {
    files_ = files;
    const QString wave = QStringLiteral("Wave");
    ExtractResource(QStringLiteral("JUMP"), wave, QString::fromStdString(files.SoundFileJ));
    ExtractResource(QStringLiteral("NONO"), wave, QString::fromStdString(files.SoundFileN));
    ExtractResource(QStringLiteral("DISAPPEAR"), wave, QString::fromStdString(files.SoundFileD));
    ExtractResource(QStringLiteral("CONGR"), wave, QString::fromStdString(files.SoundFileC));
    // Read them now, so the first click of the game is heard as quickly as every later one.
    effects_.Preload({files.SoundFileJ, files.SoundFileN, files.SoundFileD, files.SoundFileC});
}

void SdlAudio::MusicTick() {
    if (!musicStarted_) {
        tune_.OpenAndPlay(musicFile_.toStdString());
        // Counted from when the tune is heard: reading the soundfont takes a good part of a
        // second, which would otherwise come off the tune's end.
        music_.setInterval(kTuneMs);
        musicStarted_ = true;
        return;
    }
    tune_.Close();
    QFile::remove(musicFile_);
    music_.stop();
}

void SdlAudio::StopMusicTimer() { music_.stop(); }

void SdlAudio::CloseTuneAndDeleteFiles() {
    tune_.Close();
    DeleteSoundFiles({musicFile_, QString::fromStdString(files_.SoundFileC),
                      QString::fromStdString(files_.SoundFileD),
                      QString::fromStdString(files_.SoundFileJ),
                      QString::fromStdString(files_.SoundFileN)});
}

}  // namespace orbillo
