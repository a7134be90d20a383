// On Windows the C runtime opens the standard streams in text mode, which writes "\n" as "\r\n"
// and reads "\r\n" as "\n": binary mode leaves the bytes alone.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>

#include "sim/byte_streams.h"

namespace orbillo::sim {

void UseStandardStreamsAsBytes() {
    for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

}  // namespace orbillo::sim
