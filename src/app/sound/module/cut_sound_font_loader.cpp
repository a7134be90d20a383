// The served cuts by name, and the file callbacks that read them.
#include "app/sound/module/cut_sound_font_loader.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace orbillo {
namespace {

struct Served {
    SoundFontCut cut;
    std::string sourcePath;
};

// FluidSynth's callbacks carry no data of ours beyond the name, so the cuts are found by it.
// The loader runs on whichever thread loads a font or a preset's samples.
std::mutex gMutex;
std::map<std::string, std::shared_ptr<const Served>> gServed;
unsigned gNext = 0;

struct OpenCut {
    std::shared_ptr<const Served> served;
    FileSource source;
    std::uint64_t position = 0;

    OpenCut(std::shared_ptr<const Served> s, const std::string& path)
        : served(std::move(s)), source(path) {}
};

void* Open(const char* name) {
    std::shared_ptr<const Served> served;
    {
        const std::lock_guard lock(gMutex);
        const auto found = gServed.find(name ? name : "");
        if (found == gServed.end()) return nullptr;
        served = found->second;
    }
    auto open = std::make_unique<OpenCut>(served, served->sourcePath);
    // The font changed under us since it was cut: it is no longer the file the plan was made of.
    if (!open->source.IsOpen()) return nullptr;
    return open.release();
}

int Read(void* buffer, fluid_long_long_t count, void* handle) {
    auto* open = static_cast<OpenCut*>(handle);
    if (count < 0) return FLUID_FAILED;
    const std::span<char> out(static_cast<char*>(buffer), static_cast<std::size_t>(count));
    if (!open->served->cut.Read(open->source, open->position, out)) return FLUID_FAILED;
    open->position += out.size();
    return FLUID_OK;
}

int Seek(void* handle, fluid_long_long_t offset, int origin) {
    auto* open = static_cast<OpenCut*>(handle);
    const auto size = static_cast<fluid_long_long_t>(open->served->cut.Size());
    fluid_long_long_t base = 0;
    if (origin == SEEK_CUR) base = static_cast<fluid_long_long_t>(open->position);
    if (origin == SEEK_END) base = size;
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) return FLUID_FAILED;
    const fluid_long_long_t target = base + offset;
    if (target < 0 || target > size) return FLUID_FAILED;
    open->position = static_cast<std::uint64_t>(target);
    return FLUID_OK;
}

fluid_long_long_t Tell(void* handle) {
    return static_cast<fluid_long_long_t>(static_cast<OpenCut*>(handle)->position);
}

int Close(void* handle) {
    delete static_cast<OpenCut*>(handle);
    return FLUID_OK;
}

}  // namespace

ServedSoundFontCut::ServedSoundFontCut(SoundFontCut cut, const std::string& sourcePath) {
    auto served = std::make_shared<const Served>(Served{std::move(cut), sourcePath});
    const std::lock_guard lock(gMutex);
    // Not a path: no file of that name may stand in for the cut.
    name_ = "cut soundfont " + std::to_string(++gNext) + " of " + sourcePath;
    gServed.emplace(name_, std::move(served));
}

ServedSoundFontCut::~ServedSoundFontCut() {
    const std::lock_guard lock(gMutex);
    gServed.erase(name_);
}

fluid_sfloader_t* NewCutSoundFontLoader(fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (loader) fluid_sfloader_set_callbacks(loader, Open, Read, Seek, Tell, Close);
    return loader;
}

}  // namespace orbillo
