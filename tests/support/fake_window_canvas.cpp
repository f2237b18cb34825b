// The fake canvas is header-only; this unit gives the support library a home.
#include "tests/support/fake_window_canvas.h"
