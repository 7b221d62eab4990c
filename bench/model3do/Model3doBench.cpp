// Reads and writes a generated variant-0 3DO of about a million nodes (or a given file: the
// demo track's 3DO) and reports, in one run, the read times against a plain read of the same
// bytes (warm, and the first read in a fresh process), the node rates, the node memory, Save
// All against a plain write of the same bytes, the cost of entering as many new nodes as the
// editor makes them, and the peak memory.
#include "foundations/BinaryReader.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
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

// Into one buffer kept across runs: a fresh one of this size is sometimes mapped anew by the
// allocator, and its page faults then cost five times the read (the ratio flipped 3x / 17x).
double PlainRead(const std::string& path, std::vector<char>& bytes) {
    auto t0 = std::chrono::steady_clock::now();
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Seconds(t0);
}

// As the editor makes nodes: each a new object entered at the next free position, so the
// positions are consecutive. Returns the seconds, or -1 when a node is not found again.
double InsertNewNodes(std::int64_t count) {
    C3do file;
    auto t0 = std::chrono::steady_clock::now();
    for (std::int32_t at = 0; at < count; ++at) {
        auto* node = new NodeFour(0, nullptr);
        node->SetFile(&file);
        file.m_Repository.Add(node, at);
    }
    double t = Seconds(t0);
    for (std::int32_t at = 0; at < count; at += 1009)
        if (!file.m_Repository.Find(at))
            return -1;
    return t;
}

struct Figure {
    double median;
    double spread;
};

Figure Summary(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, median > 0 ? (v.back() - v.front()) / median : 0};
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

// The process's resident bytes, once the allocator has handed back what it can.
long long ResidentBytes() {
    malloc_trim(0);
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// A user's first open: this process has read nothing before. Prints the read's seconds and
// the node memory: the resident memory the process gives back when the file's nodes are
// destroyed (the nodes and their arrays; not the file's bytes, its point table, nor the
// repository's position tables, which keep their capacity for the next read).
int ReadChild(const std::string& path) {
    std::ostringstream quiet;
    ScopedLogs logs(quiet);
    C3do file;
    auto t0 = std::chrono::steady_clock::now();
    file.LoadFromPath(path);
    double t = Seconds(t0);
    long long held = ResidentBytes();
    file.m_Repository.Clear();
    std::printf("%.6f %lld %zu\n", t, held - ResidentBytes(), file.m_Repository.Count());
    return 0;
}

struct FreshRead {
    double seconds = -1;
    long long nodeBytes = -1;
};

FreshRead RunReadChild(const char* self, const std::string& path) {
    std::string command = std::string("'") + self + "' --read '" + path + "'";
    FreshRead r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    std::size_t count = 0;
    if (std::fscanf(pipe, "%lf %lld %zu", &r.seconds, &r.nodeBytes, &count) != 3)
        r = FreshRead{};
    pclose(pipe);
    return r;
}

// A plain write of `bytes` over an existing file, as a save replaces its file.
double PlainWrite(const std::string& path, const std::vector<char>& bytes) {
    auto t0 = std::chrono::steady_clock::now();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return -1;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return Seconds(t0);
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
    if (argc == 3 && std::string(argv[1]) == "--read")
        return ReadChild(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--generate") {
        // Keeps the input for profiling: model3do_bench --peak PATH reads it once.
        std::int64_t n = 0;
        std::vector<std::uint8_t> bytes = Generate(1000000, n);
        std::ofstream(argv[2], std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return 0;
    }
    // model3do_bench --file PATH [RUNS]: a given file (the demo track's 3DO) in place of the
    // generated one.
    std::string given;
    int arg = 1;
    if (argc > 2 && std::string(argv[1]) == "--file") {
        given = argv[2];
        arg = 3;
    }
    std::int64_t target = given.empty() && argc > arg ? std::atoll(argv[arg++]) : 1000000;
    const int runs = std::max(1, argc > arg ? std::atoi(argv[arg]) : 5);
    std::ostringstream quiet;
    ScopedLogs logs(quiet);

    std::int64_t nodes = 0;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("stradel-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "big.3do").string();
    if (given.empty()) {
        std::vector<std::uint8_t> bytes = Generate(target, nodes);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    } else {
        std::filesystem::copy_file(given, path);
        C3do file;
        file.LoadFromPath(path);
        nodes = static_cast<std::int64_t>(file.m_Repository.Count());
    }
    double size = static_cast<double>(std::filesystem::file_size(path));

    // Each side is run once to warm the cache and the allocator, then the sides alternate;
    // each figure is the median of its runs, with the spread (max - min) / median.
    std::vector<double> plain, readT, writeT, insertT, saveT, plainWriteT, freshT, freshPlain;
    long long nodeBytes = -1;
    std::vector<char> plainBuffer(static_cast<std::size_t>(size));
    const std::string saved = (dir / "saved.3do").string();
    const std::string written = (dir / "written.3do").string();
    for (int r = -1; r < runs; ++r) {
        double t = PlainRead(path, plainBuffer);
        if (r >= 0)
            plain.push_back(t);

        C3do file;
        auto t0 = std::chrono::steady_clock::now();
        file.LoadFromPath(path);
        t = Seconds(t0);
        if (r >= 0)
            readT.push_back(t);
        if (file.m_Repository.Count() != static_cast<std::size_t>(nodes)) {
            std::cerr << "read " << file.m_Repository.Count() << " nodes of " << nodes << "\n";
            return 1;
        }
        t0 = std::chrono::steady_clock::now();
        {
            std::ofstream out((dir / "out.3do").string(), std::ios::binary);
            file.WriteToStream(out);
        }
        t = Seconds(t0);
        if (r >= 0)
            writeT.push_back(t);

        // Save All of the file (its Temp file written anew, renamed over the last one) against
        // a plain write of as many bytes over an existing file.
        t0 = std::chrono::steady_clock::now();
        if (!file.SaveAs(&saved)) {
            std::cerr << "the save failed\n";
            return 1;
        }
        t = Seconds(t0);
        if (r >= 0)
            saveT.push_back(t);
        t = PlainWrite(written, plainBuffer);
        if (r >= 0)
            plainWriteT.push_back(t);

        t = InsertNewNodes(nodes);
        if (t < 0) {
            std::cerr << "inserted nodes are not found again\n";
            return 1;
        }
        if (r >= 0)
            insertT.push_back(t);
    }
    // A user's first open, in a fresh process each time, against the warm plain read.
    for (int r = -1; r < runs; ++r) {
        FreshRead fresh = RunReadChild(argv[0], path);
        if (fresh.seconds < 0) {
            std::cerr << "the fresh read failed\n";
            return 1;
        }
        double t = PlainRead(path, plainBuffer);
        if (r >= 0) {
            freshT.push_back(fresh.seconds);
            freshPlain.push_back(t);
            nodeBytes = std::max(nodeBytes, fresh.nodeBytes);
        }
    }
    long long peak = ReadPeakBytes(argv[0], path);
    std::filesystem::remove_all(dir);

    Figure byte = Summary(plain), read = Summary(readT), write = Summary(writeT),
           insert = Summary(insertT), save = Summary(saveT), plainWrite = Summary(plainWriteT),
           fresh = Summary(freshT), freshByte = Summary(freshPlain);
    double readRate = nodes / read.median / 1e6, writeRate = nodes / write.median / 1e6;
    double readRatio = read.median / byte.median, memRatio = peak / size;
    double insertRatio = insert.median / read.median;
    double freshRatio = fresh.median / freshByte.median, nodeRatio = nodeBytes / size;
    double saveRatio = save.median / plainWrite.median;
    bool ok = readRate >= 5 && writeRate >= 5 && readRatio <= 10 && peak > 0 && memRatio <= 8 &&
              insertRatio <= 2 && freshRatio <= 10 && nodeBytes > 0 && nodeRatio <= 2 &&
              saveRatio <= 3;
    std::printf("model3do: %s, %lld nodes, file %.1f MB (median of %d interleaved runs after a "
                "warm-up of each; spread = (max - min) / median)\n",
                given.empty() ? "generated" : given.c_str(), static_cast<long long>(nodes),
                size / 1e6, runs);
    std::printf("  %-12s %8.3f s  spread %3.0f%%\n", "byte read", byte.median, byte.spread * 100);
    std::printf("  %-12s %8.3f s  spread %3.0f%%  %6.2f M nodes/s (>= 5)  %5.2fx byte read "
                "(<= 10)\n",
                "3DO read", read.median, read.spread * 100, readRate, readRatio);
    std::printf("  %-12s %8.3f s  spread %3.0f%%  against byte read %.3f s spread %3.0f%%: "
                "%5.2fx (<= 10)\n",
                "fresh read", fresh.median, fresh.spread * 100, freshByte.median,
                freshByte.spread * 100, freshRatio);
    std::printf("  %-12s %8.1f MB %5.2fx file size (<= 2)\n", "node memory", nodeBytes / 1e6,
                nodeRatio);
    std::printf("  %-12s %8.3f s  spread %3.0f%%  %6.2f M nodes/s (>= 5)\n", "3DO write",
                write.median, write.spread * 100, writeRate);
    std::printf("  %-12s %8.3f s  spread %3.0f%%  against plain write %.3f s spread %3.0f%%: "
                "%5.2fx (<= 3)\n",
                "Save All", save.median, save.spread * 100, plainWrite.median,
                plainWrite.spread * 100, saveRatio);
    std::printf("  %-12s %8.3f s  spread %3.0f%%  %5.2fx 3DO read (<= 2)\n", "insert new",
                insert.median, insert.spread * 100, insertRatio);
    std::printf("  %-12s %8.1f MB %5.2fx file size (<= 8)\n", "peak memory", peak / 1e6, memRatio);
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
