// Finding and loading the sound module.
#include "app/sound/audio_module.h"

#include "app/sound/module_library.h"

namespace orbillo {

std::vector<std::string> AudioModule::Candidates(const std::string& programFolder) {
    // A program that cannot tell its folder loads no module, least of all the working folder's.
    if (programFolder.empty()) return {};
    const std::string& folder = programFolder;
    return {folder + "/" ORBILLO_AUDIO_MODULE_FILE,
            folder + "/" ORBILLO_AUDIO_MODULE_FROM_PROGRAM "/" ORBILLO_AUDIO_MODULE_FILE};
}

std::unique_ptr<AudioModule> AudioModule::Load(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        // Never closed: the libraries it brings (SDL and the sound servers' clients) keep threads
        // and handlers of their own that must not outlive their code. The loader counts, so a
        // second load in one run finds the first.
        void* handle = module_library::Open(file);
        if (!handle) continue;
        const auto entry =
            reinterpret_cast<OrbilloAudioEntry>(module_library::Entry(handle, ORBILLO_AUDIO_ENTRY));
        const OrbilloAudioApi* api = entry ? entry() : nullptr;
        if (!api || api->abi_version != ORBILLO_AUDIO_ABI_VERSION ||
            api->table_size < sizeof(OrbilloAudioApi)) {
            module_library::Close(handle);
            continue;
        }
        return std::unique_ptr<AudioModule>(new AudioModule(api, file));
    }
    return nullptr;
}

}  // namespace orbillo
