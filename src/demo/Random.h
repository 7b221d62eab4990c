#pragma once

#include <cstdint>

// A small generator whose sequence is fixed by its seed on every platform and compiler (the
// standard distributions are not), so that a demo track is the same bytes everywhere.
class DemoRandom {
public:
    explicit DemoRandom(std::uint64_t seed) : m_State(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Uniform in [0, n); n > 0.
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }
    // A generator of its own for one part of the demo, so that adding draws to one part leaves
    // the others as they were.
    DemoRandom Fork(std::uint64_t salt) const {
        return DemoRandom(m_State ^ (salt * 0xD6E8FEB86659FD93ull));
    }

private:
    std::uint64_t m_State;
};
