// The game's own controls told to Qt's accessibility, which reads every other widget itself.
#pragma once

namespace orbillo {

// Once per process; later calls do nothing.
void InstallAccessibleFactory();

}  // namespace orbillo
