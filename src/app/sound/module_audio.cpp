// Writing the sound files, loading the sound module beside the window, the two ticks of the
// tune, and the clean-up at the end of the run.
#include "app/sound/module_audio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <system_error>
#include <vector>

#include "app/shell/program_folder.h"
#include "app/shell/qt_text.h"
#include "app/sound/sound_resources.h"
#include "core/sound/sound_table.h"

namespace orbillo {
namespace {

// The first tick falls due as soon as start-up lets events through; the second cuts the tune
// in its final chord.
constexpr int kFirstTickMs = 1;
constexpr int kTuneMs = 9000;

// The tune's row: the one file of the table that no effect plays.
const SoundFileRow& TuneRow() {
    for (const SoundFileRow& row : kSoundFiles) {
        if (!row.effect) return row;
    }
    return kSoundFiles[0];
}

}  // namespace

// SDL reads its driver and the disk driver's file from the environment when the device opens:
// the one place where they are set, on the window's thread, before a loading thread starts.
// The game itself leaves the environment to the player.
void UseAudioOutput(const AudioOutput& output) {
    switch (output.kind) {
        case AudioOutput::Kind::kSystem:
            return;
        case AudioOutput::Kind::kNone:
            // No driver has this name, so no device opens, as on a machine without sound.
            qputenv("SDL_AUDIODRIVER", "none");
            return;
        case AudioOutput::Kind::kSilent:
            qputenv("SDL_AUDIODRIVER", "dummy");
            return;
        case AudioOutput::Kind::kCapture:
            qputenv("SDL_AUDIODRIVER", "disk");
            qputenv("SDL_DISKAUDIOFILE", QByteArray::fromStdString(output.captureFile));
            return;
    }
}

ModuleAudio::ModuleAudio(const ModuleAudioSetup& setup, QObject* parent)
    : QObject(parent), setup_(setup) {
    UseAudioOutput(setup.output);
    music_.setObjectName(QStringLiteral("Music"));
    music_.setTimerType(Qt::PreciseTimer);
    music_.setInterval(kFirstTickMs);
    connect(&music_, &QTimer::timeout, this, &ModuleAudio::MusicTick);
}

ModuleAudio::~ModuleAudio() {
    if (loader_.joinable()) {
        loader_.join();
        if (!module_) {
            module_ = std::move(background_.module);
            device_ = background_.device;
        }
    }
    if (device_) Api().close(device_);
}

void ModuleAudio::StartTune(const std::string& folder) {
    // Without a folder the file is not written, and never into the working folder instead;
    // the tune plays from the resources all the same.
    if (!folder.empty()) {
        const SoundFileRow& tune = TuneRow();
        musicFile_ = QDir(QString::fromStdString(folder)).filePath(ToQString(tune.file));
        ExtractResource(ToQString(tune.resource), ToQString(tune.type), musicFile_);
    }
    music_.setInterval(kFirstTickMs);
    music_.start();
}

void ModuleAudio::WriteEffectFiles(const SoundFiles& files) {
    files_ = files;
    for (const SoundFileRow& row : kSoundFiles) {
        if (!row.effect) continue;
        ExtractResource(ToQString(row.resource), ToQString(row.type),
                        QString::fromStdString(files.*row.effect));
    }
}

// Loading the sound libraries and opening the device take longer than showing the window does;
// they wait until the window is up, and then take another core.
void ModuleAudio::WindowShown() {
    if (loadState_ != LoadState::kNotStarted) return;
    loadState_ = LoadState::kLoading;
    QTimer::singleShot(0, this, &ModuleAudio::StartLoading);
}

void ModuleAudio::StartLoading() {
    const std::vector<std::string> modules =
        setup_.module.empty() ? AudioModule::Candidates(ProgramFolderPath().toStdString())
                              : std::vector<std::string>{setup_.module};
    // Read first, so the first click of the game is heard as quickly as every later one.
    std::vector<std::string> effects;
    for (const SoundFileRow& row : kSoundFiles) {
        if (row.effect && !(files_.*row.effect).empty()) effects.push_back(files_.*row.effect);
    }
    // The device reads the tune from here for as long as it plays.
    tuneRecording_ = TuneRecording();
    const char* tune = tuneRecording_.constData();
    const auto tuneSize = static_cast<std::size_t>(tuneRecording_.size());
    try {
        loader_ = std::thread([this, modules, effects, tune, tuneSize] {
            Background& made = background_;
            made.module = AudioModule::Load(modules);
            if (made.module) {
                const OrbilloAudioApi& api = made.module->Api();
                made.device = api.open();
                if (made.device) {
                    for (const std::string& file : effects) {
                        api.load_effect(made.device, file.c_str());
                    }
                    made.tuneReady = api.load_tune(made.device, tune, tuneSize) == 1;
                }
                api.leave_thread();
            }
            // The last thing this thread does: what it made is the window thread's from here on.
            QMetaObject::invokeMethod(this, &ModuleAudio::TakeLoaded, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had (too little address space left for its stack): the game goes on
        // without sound, and the tune's file still goes at its time.
        loadState_ = LoadState::kEnded;
        waitingEffect_.reset();
        if (tuneWaiting_) {
            tuneWaiting_ = false;
            StartTheTune();
        }
    }
}

void ModuleAudio::TakeLoaded() {
    loader_.join();
    module_ = std::move(background_.module);
    device_ = background_.device;
    tuneReady_ = background_.tuneReady;
    background_ = {};
    loadState_ = LoadState::kEnded;

    if (waitingEffect_) {
        const std::string file = *waitingEffect_;
        waitingEffect_.reset();
        if (device_) Api().play_effect(device_, file.c_str());
    }
    if (tuneWaiting_) {
        tuneWaiting_ = false;
        StartTheTune();
    }
}

void ModuleAudio::MusicTick() {
    if (!musicStarted_) {
        musicStarted_ = true;
        if (LoadEnded()) {
            StartTheTune();
        } else {
            // Nothing to time until the tune is heard; the loading starts it.
            music_.stop();
            tuneWaiting_ = true;
        }
        return;
    }
    CloseTune();
    DeleteSoundFiles({musicFile_});
    music_.stop();
}

// Counted from when the tune starts, so the wait for the device takes nothing off its end.
// Without a tune the second tick still comes, and deletes the file.
void ModuleAudio::StartTheTune() {
    if (musicStopped_) return;
    if (device_ && tuneReady_) Api().play_tune(device_);
    music_.setInterval(kTuneMs);
    music_.start();
}

void ModuleAudio::CloseTune() {
    tuneReady_ = false;
    if (device_) Api().close_tune(device_);
}

bool ModuleAudio::TunePlaying() const { return device_ && Api().tune_playing(device_) == 1; }

void ModuleAudio::StopMusicTimer() {
    music_.stop();
    musicStopped_ = true;
    tuneWaiting_ = false;
}

void ModuleAudio::CloseTuneAndDeleteFiles() {
    musicStopped_ = true;
    tuneWaiting_ = false;
    CloseTune();
    QStringList made{musicFile_};
    for (const SoundFileRow& row : kSoundFiles) {
        if (row.effect) made << QString::fromStdString(files_.*row.effect);
    }
    DeleteSoundFiles(made);
}

void ModuleAudio::EffectPlayer::PlayEffect(const std::string& file) {
    if (!audio_.LoadEnded()) {
        if (!audio_.waitingEffect_) audio_.waitingEffect_ = file;
        return;
    }
    if (audio_.device_) audio_.Api().play_effect(audio_.device_, file.c_str());
}

void ModuleAudio::EffectPlayer::StopEffect() {
    audio_.waitingEffect_.reset();
    if (audio_.device_) audio_.Api().stop_effect(audio_.device_);
}

bool ModuleAudio::EffectPlayer::Playing() const {
    if (audio_.waitingEffect_) return true;
    return audio_.device_ && audio_.Api().effect_playing(audio_.device_) == 1;
}

}  // namespace orbillo
