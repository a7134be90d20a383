// The game's sound on SDL2_mixer: the audio device, the effects, and the start-up tune driven by
// the main window's Music timer, with the files they play written and deleted around the run.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <string>

#include "app/sound/audio_hooks.h"
#include "app/sound/sdl_audio_device.h"
#include "app/sound/sdl_effect_player.h"
#include "app/sound/sdl_tune_player.h"

namespace orbillo {

class SdlAudio final : public QObject, public AudioHooks {
    Q_OBJECT

public:
    // Opens the audio device at once; without one the run is silent and nothing else changes.
    explicit SdlAudio(QObject* parent = nullptr);
    ~SdlAudio() override;

    // The effects the rules play.
    SdlEffectPlayer& Effects() { return effects_; }
    SdlTunePlayer& Tune() { return tune_; }
    QTimer& Music() { return music_; }
    bool DeviceOpen() const { return device_.Open(); }
    const QString& MusicFile() const { return musicFile_; }

    void StartTune(const std::string& folder) override;
    void WriteEffectFiles(const SoundFiles& files) override;
    void StopMusicTimer() override;
    void CloseTuneAndDeleteFiles() override;

public slots:
    // The first tick starts the tune, the second, nine seconds on, closes it and deletes its
    // file; the tune is not played again in this run.
    void MusicTick();

private:
    SdlAudioDevice device_;
    SdlEffectPlayer effects_{device_};
    SdlTunePlayer tune_{device_};
    QTimer music_;
    bool musicStarted_ = false;
    QString musicFile_;
    SoundFiles files_;
};

}  // namespace orbillo
