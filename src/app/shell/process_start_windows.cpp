// Before Qt starts on Windows: only the requests to end are taken. Qt's windows platform is the
// one there is, and the system raises no signal for a write beyond a size limit.
#include "app/shell/process_start.h"
#include "app/shell/termination_signals.h"

namespace orbillo {

bool PrepareProcess(int, char*[]) {
    TakeTerminationSignals();
    return true;
}

}  // namespace orbillo
