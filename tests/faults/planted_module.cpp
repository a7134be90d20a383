// A sound module planted where none belongs: loading it leaves a mark, the file that
// ORBILLO_PLANTED_MARK names, and it offers nothing else.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMark() {
    const char* mark = std::getenv("ORBILLO_PLANTED_MARK");
    if (mark) close(open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
}

}  // namespace
