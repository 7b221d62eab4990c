// Reads and writes a generated variant-0 3DO of about a million nodes and reports, in one run,
// the times against a plain read of the same bytes, the node rates and the peak memory.
#include "foundations/BinaryReader.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// PRIM data written children first, as the system's writer lays it out.
class Prim {
public:
    Prim() { I32(0); }
    std::int32_t Begin(std::int32_t code) {
        auto at = static_cast<std::int32_t>(m_Data.size());
        I32(code);
        ++m_Nodes;
        return at;
    }
    void I32(std::int32_t v) {
        std::uint8_t b[4];
        std::memcpy(b, &v, 4);
        m_Data.insert(m_Data.end(), b, b + 4);
    }
    void F32(float f) {
        std::int32_t v;
        std::memcpy(&v, &f, 4);
        I32(v);
    }
    void SetRoot(std::int32_t at) { std::memcpy(m_Data.data(), &at, 4); }

    std::vector<std::uint8_t> m_Data;
    std::int64_t m_Nodes = 0;
};

std::int32_t Quad(Prim& p, int seed, int points) {
    std::int32_t at = p.Begin(0x81F);
    p.I32(0);
    p.I32(seed & 0xFFFFFF);
    p.I32(4);
    const float uv[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    for (float f : uv)
        p.F32(f);
    for (int i = 0; i < 4; ++i)
        p.I32((seed * 4 + i) % points);
    return at;
}

std::int32_t Group(Prim& p, const std::vector<std::int32_t>& children) {
    std::int32_t at = p.Begin(4);
    p.I32(static_cast<std::int32_t>(children.size()));
    for (std::int32_t c : children)
        p.I32(c);
    return at;
}

// Polygons under texture selectors, grouped under a plane selector; distance switches choose
// between two such cells and a subtree shared by ten switches.
std::vector<std::uint8_t> Generate(std::int64_t targetNodes, std::int64_t& nodes) {
    const int points = 20000;
    Prim p;
    int seed = 0;
    std::vector<std::int32_t> groups;
    std::vector<std::int32_t> switches;
    std::int32_t shared = -1;
    auto cell = [&] {
        std::vector<std::int32_t> selectors;
        for (int i = 0; i < 8; ++i) {
            std::int32_t quad = Quad(p, seed++, points);
            std::int32_t sel = p.Begin(5);
            p.I32(quad);
            p.I32(1);
            p.I32((seed % 4) * 8);
            selectors.push_back(sel);
        }
        if (shared != -1)
            selectors.push_back(shared);
        std::int32_t group = Group(p, selectors);
        std::int32_t six = p.Begin(6);
        p.I32(seed % 64);
        p.I32(group);
        return six;
    };
    while (p.m_Nodes < targetNodes) {
        if (switches.size() % 10 == 0) {
            std::vector<std::int32_t> quads;
            for (int i = 0; i < 4; ++i)
                quads.push_back(Quad(p, seed++, points));
            shared = Group(p, quads);
        }
        std::int32_t near = cell();
        std::int32_t far = cell();
        std::int32_t sw = p.Begin(0x11);
        p.I32(0);
        p.I32(0);
        p.I32(0);
        p.I32(3);
        p.F32(100.0f);
        p.I32(near);
        p.F32(400.0f);
        p.I32(far);
        p.F32(1000.0f);
        p.I32(shared);
        switches.push_back(sw);
        if (switches.size() == 900) {
            groups.push_back(Group(p, switches));
            switches.clear();
        }
    }
    if (!switches.empty())
        groups.push_back(Group(p, switches));
    p.SetRoot(Group(p, groups));
    nodes = p.m_Nodes;

    std::vector<std::uint8_t> file;
    auto put = [&](const void* d, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(d);
        file.insert(file.end(), b, b + n);
    };
    auto i32 = [&](std::int32_t v) { put(&v, 4); };
    auto chunk = [&](const char* tag, const std::vector<std::uint8_t>& data) {
        put(tag, 4);
        i32(0);
        i32(static_cast<std::int32_t>(data.size()));
        put(data.data(), data.size());
        while (file.size() % 4 != 0)
            file.push_back(0x20);
    };
    put("4OD3", 4);
    i32(0);
    i32(0);
    std::vector<std::uint8_t> xyzs;
    for (int i = 0; i < points; ++i) {
        float v[4] = {0, static_cast<float>(i % 200), static_cast<float>(i / 200), 0.5f};
        const auto* b = reinterpret_cast<const std::uint8_t*>(v);
        xyzs.insert(xyzs.end(), b, b + 16);
    }
    chunk("SZYX", xyzs);
    std::string names = std::string("road\0grass\0wall\0fence\0", 23) + "\xFF";
    chunk("NRTS", std::vector<std::uint8_t>(names.begin(), names.end()));
    chunk("MIRP", p.m_Data);
    auto body = static_cast<std::int32_t>(file.size() - 12);
    std::memcpy(file.data() + 8, &body, 4);
    return file;
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

long MaxRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Peak memory of reading the file, measured in a fresh process of this program so that the
// generator's buffers do not count; returns the growth in bytes, or -1.
long long ReadPeakBytes(const char* self, const std::string& path) {
    std::string command = std::string("'") + self + "' --peak '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    long long grown = -1;
    if (std::fscanf(pipe, "%lld", &grown) != 1)
        grown = -1;
    pclose(pipe);
    return grown;
}

int PeakChild(const std::string& path) {
    std::ostringstream quiet;
    ScopedLogs logs(quiet);
    long before = MaxRssKb();
    {
        C3do file;
        file.LoadFromPath(path);
    }
    std::printf("%lld\n", (MaxRssKb() - before) * 1024LL);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--peak")
        return PeakChild(argv[2]);
    std::int64_t target = argc > 1 ? std::atoll(argv[1]) : 1000000;
    if (argc == 3 && std::string(argv[1]) == "--generate") {
        // Keeps the input for profiling: model3do_bench --peak PATH reads it once.
        std::int64_t n = 0;
        std::vector<std::uint8_t> bytes = Generate(1000000, n);
        std::ofstream(argv[2], std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return 0;
    }
    std::ostringstream quiet;
    ScopedLogs logs(quiet);

    std::int64_t nodes = 0;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("stradel-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "big.3do").string();
    {
        std::vector<std::uint8_t> bytes = Generate(target, nodes);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    double size = static_cast<double>(std::filesystem::file_size(path));

    const int runs = 3;
    double plain = 1e9, readT = 1e9, writeT = 1e9;
    for (int r = 0; r < runs; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        {
            std::ifstream in(path, std::ios::binary);
            std::vector<char> bytes(static_cast<std::size_t>(size));
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        plain = std::min(plain, Seconds(t0));

        C3do file;
        t0 = std::chrono::steady_clock::now();
        file.LoadFromPath(path);
        readT = std::min(readT, Seconds(t0));
        if (file.m_Repository.Count() != static_cast<std::size_t>(nodes)) {
            std::cerr << "read " << file.m_Repository.Count() << " nodes of " << nodes << "\n";
            return 1;
        }
        t0 = std::chrono::steady_clock::now();
        {
            std::ofstream out((dir / "out.3do").string(), std::ios::binary);
            file.WriteToStream(out);
        }
        writeT = std::min(writeT, Seconds(t0));
    }
    long long peak = ReadPeakBytes(argv[0], path);
    std::filesystem::remove_all(dir);

    double readRate = nodes / readT / 1e6, writeRate = nodes / writeT / 1e6;
    double readRatio = readT / plain, memRatio = peak / size;
    bool ok = readRate >= 5 && writeRate >= 5 && readRatio <= 10 && peak > 0 && memRatio <= 8;
    std::printf("model3do: %lld nodes, file %.1f MB (best of %d runs)\n",
                static_cast<long long>(nodes), size / 1e6, runs);
    std::printf("  %-12s %8.3f s\n", "byte read", plain);
    std::printf("  %-12s %8.3f s  %6.2f M nodes/s (>= 5)  %5.2fx byte read (<= 10)\n", "3DO read",
                readT, readRate, readRatio);
    std::printf("  %-12s %8.3f s  %6.2f M nodes/s (>= 5)\n", "3DO write", writeT, writeRate);
    std::printf("  %-12s %8.1f MB %5.2fx file size (<= 8)\n", "peak memory", peak / 1e6, memRatio);
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
