#pragma once

#include <dlfcn.h>
#include <initializer_list>

// The leak check runs after the GL driver was unloaded, and could not name what the driver
// keeps for the process: the driver stays loaded, so its own allocations are known by their
// library (and left to tests/app/lsan.supp).
inline void KeepGlDriverLoaded() {
    for (const char* driver : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(driver, RTLD_NOW | RTLD_NODELETE);
}

// A test's main on a real X server, with the driver kept.
#define STRADEL_GL_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char** argv) {                                                          \
        KeepGlDriverLoaded();                                                                  \
        QApplication app(argc, argv);                                                          \
        TestClass test;                                                                        \
        return QTest::qExec(&test, argc, argv);                                                \
    }
