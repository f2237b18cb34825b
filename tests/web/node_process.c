// Under node each test program is its own process: getpid gives its real number, so that
// scratch folders named after it do not collide between programs running side by side.
#include <emscripten.h>
#include <unistd.h>

EM_JS(int, KorvaneNodeProcessId, (void), { return process.pid; });

pid_t getpid(void) { return KorvaneNodeProcessId(); }
