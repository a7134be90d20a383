// The game's sound, played by the sound module: the module is loaded once the window shows, on a
// thread of its own, while the window draws; the files the sounds play are written and deleted
// around the run, and the Music timer drives the tune.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/sound/audio_hooks.h"
#include "app/sound/audio_module.h"
#include "core/sound/sound.h"

namespace orbillo {

// Where the sound goes. The game plays on the system's device as SDL finds it; a test asks for
// no device at all, a device that plays into nothing, or one that writes what it plays into a
// file (16-bit stereo at 44100 Hz, as a speaker would get it).
struct AudioOutput {
    enum class Kind { kSystem, kNone, kSilent, kCapture };
    Kind kind = Kind::kSystem;
    std::string captureFile;
};

// Makes the next device the module opens the given output; the game's own kSystem changes
// nothing. Called on the window's thread before any device opens.
void UseAudioOutput(const AudioOutput& output);

struct ModuleAudioSetup {
    // The module file; empty means beside the program, then at its install place.
    std::string module;
    AudioOutput output;
};

class ModuleAudio final : public QObject, public AudioHooks {
    Q_OBJECT

public:
    // The effects the rules play: until the device is open, the first one asked for waits
    // for it and the others are dropped, as they would be while it played.
    class EffectPlayer final : public Sound {
    public:
        explicit EffectPlayer(ModuleAudio& audio) : audio_(audio) {}
        void PlayEffect(const std::string& file) override;
        void StopEffect() override;
        bool Playing() const;

    private:
        ModuleAudio& audio_;
    };

    explicit ModuleAudio(const ModuleAudioSetup& setup = {}, QObject* parent = nullptr);
    ~ModuleAudio() override;

    EffectPlayer& Effects() { return effects_; }
    QTimer& Music() { return music_; }
    const QString& MusicFile() const { return musicFile_; }
    // The module's loading has ended, with a device or without.
    bool LoadEnded() const { return loadState_ == LoadState::kEnded; }
    bool DeviceOpen() const { return device_ != nullptr; }
    bool TunePlaying() const;

    void StartTune(const std::string& folder) override;
    void WriteEffectFiles(const SoundFiles& files) override;
    void WindowShown() override;
    void StopMusicTimer() override;
    void CloseTuneAndDeleteFiles() override;

public slots:
    // The first tick starts the tune, as soon as the device is open; the second, nine seconds
    // after the tune began, closes it and deletes its file. The tune is not played again in
    // this run.
    void MusicTick();

private:
    enum class LoadState { kNotStarted, kLoading, kEnded };
    // What the loading thread made, for the window's thread to take over.
    struct Background {
        std::unique_ptr<AudioModule> module;
        OrbilloAudio* device = nullptr;
        bool tuneReady = false;
    };

    void StartLoading();
    void TakeLoaded();
    void StartTheTune();
    void CloseTune();
    const OrbilloAudioApi& Api() const { return module_->Api(); }

    ModuleAudioSetup setup_;
    EffectPlayer effects_{*this};
    QTimer music_;
    bool musicStarted_ = false;
    // The first tick came before the device was open.
    bool tuneWaiting_ = false;
    // The close went ahead: nothing starts any more.
    bool musicStopped_ = false;
    QString musicFile_;
    // The recording the tune plays from, read by the device until it is closed.
    QByteArray tuneRecording_;
    SoundFiles files_;

    LoadState loadState_ = LoadState::kNotStarted;
    std::thread loader_;
    Background background_;
    std::unique_ptr<AudioModule> module_;
    OrbilloAudio* device_ = nullptr;
    bool tuneReady_ = false;
    std::optional<std::string> waitingEffect_;
};

}  // namespace orbillo
