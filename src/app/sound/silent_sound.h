// The sound player the window uses until real effects are wired in: it plays nothing.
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
