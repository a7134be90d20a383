// The module is a DLL, loaded by its full path. The libraries it links (SDL2, the Ogg Vorbis
// ones) are looked for in its own folder and in the system's, never in the current folder or
// along PATH, where anybody's DLL of the same name may lie.
#include <windows.h>

#include <QString>

#include "app/sound/module_library.h"

namespace orbillo::module_library {

void* Open(const std::string& file) {
    // The loader takes backslashes only.
    std::wstring path = QString::fromStdString(file).toStdWString();
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return LoadLibraryExW(path.c_str(), nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

void* Entry(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void Close(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace orbillo::module_library
