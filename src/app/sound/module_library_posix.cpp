// The module is a shared object, loaded with dlopen: its symbols stay its own (RTLD_LOCAL), and
// every reference is resolved at once, so a module that cannot run fails here and not in play.
#include <dlfcn.h>

#include "app/sound/module_library.h"

namespace orbillo::module_library {

void* Open(const std::string& file) { return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* Entry(void* library, const char* name) { return dlsym(library, name); }

void Close(void* library) { dlclose(library); }

}  // namespace orbillo::module_library
