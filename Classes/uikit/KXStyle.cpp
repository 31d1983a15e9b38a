// kx_uikit needs at least one source file before the widgets land.
#include "uikit/KXStyle.h"
