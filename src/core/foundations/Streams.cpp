#include "foundations/Streams.h"

#include <algorithm>
#include <vector>

std::int64_t CopyBytes(BinaryReader& in, std::ostream& out, std::uint64_t count) {
    constexpr std::size_t kChunk = 1 << 20;
    std::vector<char> buf(static_cast<std::size_t>(std::min<std::uint64_t>(count, kChunk)));
    std::int64_t done = 0;
    while (count > 0) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count, buf.size()));
        std::size_t got = in.Read(buf.data(), want);
        if (got == 0)
            break;
        out.write(buf.data(), static_cast<std::streamsize>(got));
        if (!out)
            break;
        done += static_cast<std::int64_t>(got);
        count -= got;
    }
    return done;
}
