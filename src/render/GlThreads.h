#pragma once

#include <cstdlib>
#include <sys/resource.h>

// The software GL renderer draws with worker threads, and waits for each one it asked for:
// under an address-space limit a worker's stack may not be had, and the wait never ends (in
// drawing or when the context goes). With a limit set, the renderer is told to draw on the
// calling thread only. Call before the first GL context is made; a value the user set wins.
inline void KeepGlOnOneThreadUnderMemoryLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    ::setenv("LP_NUM_THREADS", "0", 0);
}
