// Opening and closing SDL's audio for SDL2_mixer.
#include "app/sound/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>

namespace orbillo {
namespace {

constexpr int kRate = 44100;
// 512 frames at 44.1 kHz, under 12 ms each: an effect waits for the next buffer and then plays
// out through one, so it is heard within about 25 ms of its call.
constexpr int kBufferFrames = 512;

}  // namespace

// The tune is opened on the window's thread, and the soundfont is read whole when it is: the
// small TimGM6mb (6 MB) takes a fraction of a second, where the system's default may be the
// 148 MB FluidR3 that holds the game still for over a second.
std::string SdlAudioDevice::SoundFont() {
    for (const char* path :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) return path;
    }
    return {};
}

SdlAudioDevice::SdlAudioDevice(const std::string& soundFont) {
    // SDL would turn SIGTERM and Ctrl+C into quit events that nobody reads here, and the
    // game would no longer end when the system asks it to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_MID);
    if (!soundFont.empty()) Mix_SetSoundFonts(soundFont.c_str());
    // Channel 0 plays the effects; nothing else is mixed.
    Mix_AllocateChannels(1);
    open_ = true;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace orbillo
