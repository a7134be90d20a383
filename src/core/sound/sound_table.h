// Every file the game writes for its sounds, one row each: its name, the resource it is made
// from, and what plays it. Writing them, loading the effects, deleting them, clearing what a
// killed run left and the forced end's list are all made from this table; a new sound is a row
// here, its asset in assets/sounds.qrc and, for an effect, its member of SoundFiles. The
// uninstaller's list of them (assets/windows/orbillo.nsi) is written out by hand.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/sound/sound.h"

namespace orbillo {

struct SoundFileRow {
    // The file's name in the folder the sounds are written to.
    std::string_view file;
    // The resource it is made from, looked up as TYPE/NAME whatever the case.
    std::string_view type;
    std::string_view resource;
    // Where the rules find an effect's file; none for the tune's, which the game writes but
    // plays from its recording.
    std::string SoundFiles::*effect = nullptr;
    // What plays it.
    std::string_view playedBy;
};

inline constexpr std::array<SoundFileRow, 5> kSoundFiles = {{
    {"Zuviz.mid", "MIDI", "Zuviz", nullptr, "the tune at start-up"},
    {"J.wav", "Wave", "JUMP", &SoundFiles::SoundFileJ,
     "a ball picked up, its bounce and its landing; Sound turned on while a ball bounces"},
    {"N.wav", "Wave", "NONO", &SoundFiles::SoundFileN,
     "a refused move, a refused close, the notice of a second run"},
    {"D.wav", "Wave", "DISAPPEAR", &SoundFiles::SoundFileD, "a line that vanishes"},
    {"C.wav", "Wave", "CONGR", &SoundFiles::SoundFileC,
     "the fanfare of a place in the winners list and of the congratulation"},
}};
inline constexpr int kSoundFileCount = static_cast<int>(kSoundFiles.size());

}  // namespace orbillo
