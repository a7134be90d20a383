// On Linux the twins are the system's own, from fonts-liberation, which the package depends on.
#include "app/shell/font_twins.h"

namespace orbillo {

void ProvideFontTwins() {}

}  // namespace orbillo
