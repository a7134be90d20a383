// The fonts' database, made on a thread of its own while the window makes what needs no font.
#pragma once

#include <thread>

namespace orbillo {

class FontsInAdvance {
public:
    // Starts making the database, when a thread can be had; the first of the window's fonts
    // then waits for it, where it would have made it itself.
    FontsInAdvance();
    ~FontsInAdvance();
    FontsInAdvance(const FontsInAdvance&) = delete;
    FontsInAdvance& operator=(const FontsInAdvance&) = delete;

private:
    std::thread maker_;
};

}  // namespace orbillo
