// The sound player of a window run without an audio device: each effect is asked for and
// nothing is heard.
#pragma once

#include <string>

#include "core/sound/sound.h"

namespace orbillo {

class SilentSound final : public Sound {
public:
    void PlayEffect(const std::string&) override {}
    void StopEffect() override {}
};

}  // namespace orbillo
