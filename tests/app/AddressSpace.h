#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// The address space this process holds now, which a limit set on top of it leaves room beyond.
inline std::uint64_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::uint64_t kib = 0;
    while (status >> key)
        if (key == "VmSize:" && status >> kib)
            return kib << 10;
    return 0;
}
