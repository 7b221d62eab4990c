/*
 * Copies bytes from a reader to a stream, directly between descriptors when both ends are files,
 * and otherwise through a buffer of at most 1 MiB. A short copy shows in the returned count.
 */
#include "foundations/Streams.h"

#include "foundations/FdStreamBuf.h"

#include <algorithm>
#include <vector>

std::int64_t CopyBytes(BinaryReader& in, std::ostream& out, std::uint64_t count) {
    // File to file: let the kernel move the bytes.
    auto* file = dynamic_cast<const FileDataSource*>(in.Source().get());
    auto* sink = dynamic_cast<FdStreamBuf*>(out.rdbuf());
    if (file && sink) {
        std::uint64_t want = std::min<std::uint64_t>(count, in.Remaining());
        std::uint64_t done = sink->CopyFromFd(file->Fd(), in.SourceOffset() + in.Tell(), want);
        // The reader is moved by hand, as the direct copy bypassed its Read.
        in.Seek(in.Tell() + done);
        // want is already capped at what the reader has left, so a shortfall here is a failure and
        // not the end of input.
        if (done < want)
            out.setstate(std::ios::badbit);
        return static_cast<std::int64_t>(done);
    }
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
