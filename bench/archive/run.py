#!/usr/bin/env python3
"""Archive benchmark: unpack and build of a 1 GiB, 2,000-member archive, side by side with the
plain file copies that bound them (cp -r of the same bytes, cat of the Temp files), plus the
cost of opening an archive against one of the same directory with tiny members, and the peak
memory of each stradel run. Prints ratios; lower is better."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from interleave import interleave  # noqa: E402

def run(cmd, cwd=None):
    start = time.perf_counter()
    subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start

def peak_kib(cmd, cwd=None):
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, cwd=cwd, check=True,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(out.stderr.strip().splitlines()[-1])

def make_project(folder, count, size):
    temp = os.path.join(folder, "Temp")
    os.makedirs(temp)
    names = []
    chunk = os.urandom(1 << 20)
    for i in range(count):
        name = "m%04d.bin" % i
        names.append(name)
        with open(os.path.join(temp, name), "wb") as f:
            left = size
            while left > 0:
                n = min(left, len(chunk))
                f.write(chunk[(i * 4099) % 4096:][:n] if n < len(chunk) - 4096 else chunk[:n])
                left -= n
    with open(os.path.join(temp, "bench.pck"), "wb") as f:
        f.write(("bench.dat\r\n%d\r\n" % count).encode() + b"".join(n.encode() + b"\r\n" for n in names))
    return temp, names

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--stradel", default=os.path.join(os.path.dirname(__file__), "../../build/src/cli/stradel"))
    ap.add_argument("--size-mib", type=int, default=1024)
    ap.add_argument("--members", type=int, default=2000)
    ap.add_argument("--repeat", type=int, default=5)
    ap.add_argument("--dir", default=None, help="scratch folder (default: a new temporary one)")
    args = ap.parse_args()
    exe = os.path.abspath(args.stradel)
    scratch = tempfile.mkdtemp(prefix="stradel-bench-", dir=args.dir)
    try:
        member_size = args.size_mib * (1 << 20) // args.members
        track = os.path.join(scratch, "track")
        temp, names = make_project(track, args.members, member_size)
        pck = os.path.join(temp, "bench.pck")
        archive = os.path.join(track, "bench.dat")
        run([exe, "build", pck])  # warm the cache and make the archive
        print("archive: %d members, %.0f MiB" % (args.members, os.path.getsize(archive) / (1 << 20)))

        # Both write a new file: replacing a large file first frees its blocks, which is not
        # what is measured here.
        catted = os.path.join(scratch, "cat.out")
        def build():
            os.remove(archive)
            return run([exe, "build", pck])
        def cat():
            if os.path.exists(catted):
                os.remove(catted)
            start = time.perf_counter()
            with open(catted, "wb") as out:
                subprocess.run(["cat"] + names, cwd=temp, check=True, stdout=out)
            return time.perf_counter() - start
        (t_build, s_build), (t_cat, s_cat) = interleave([build, cat], args.repeat)

        # Unpack a copy of the archive in its own folder, against cp -r of the Temp folder.
        other = os.path.join(scratch, "other")
        os.makedirs(other)
        shutil.copy(archive, os.path.join(other, "bench.dat"))
        def unpack():
            shutil.rmtree(os.path.join(other, "Temp"), ignore_errors=True)
            return run([exe, "unpack", os.path.join(other, "bench.dat")])
        def copy():
            dest = os.path.join(scratch, "copy")
            shutil.rmtree(dest, ignore_errors=True)
            return run(["cp", "-r", temp, dest])
        (t_unpack, s_unpack), (t_cp, s_cp) = interleave([unpack, copy], args.repeat)

        # Opening reads only the directory: same directory, tiny members.
        small = os.path.join(scratch, "small")
        small_temp, _ = make_project(small, args.members, 16)
        run([exe, "build", os.path.join(small_temp, "bench.pck")])
        (t_open_big, s_open_big), (t_open_small, s_open_small) = interleave(
            [lambda: run([exe, "info", archive]),
             lambda: run([exe, "info", os.path.join(small, "bench.dat")])], args.repeat)

        shutil.rmtree(os.path.join(other, "Temp"), ignore_errors=True)
        mem_unpack = peak_kib([exe, "unpack", os.path.join(other, "bench.dat")])
        os.remove(archive)
        mem_build = peak_kib([exe, "build", pck])

        print("median of %d interleaved runs after a warm-up of each; spread = (max - min) / median"
              % args.repeat)
        print("%-34s %8s %8s %8s %8s %15s" % ("", "stradel", "bound", "ratio", "target", "spread"))
        print("%-34s %7.2fs %7.2fs %8.2f %8s %6.0f%% %6.0f%%" % ("unpack vs cp -r", t_unpack, t_cp, t_unpack / t_cp,
                                                               "<= 1.3", s_unpack * 100, s_cp * 100))
        print("%-34s %7.2fs %7.2fs %8.2f %8s %6.0f%% %6.0f%%" % ("build vs cat", t_build, t_cat, t_build / t_cat,
                                                               "<= 1.3", s_build * 100, s_cat * 100))
        print("%-34s %7.3fs %7.3fs %8.2f %8s %6.0f%% %6.0f%%" % ("open 1 GiB vs open tiny members", t_open_big,
                                                               t_open_small, t_open_big / t_open_small, "~ 1",
                                                               s_open_big * 100, s_open_small * 100))
        print("%-34s %6.1fMiB %6dMiB %8.2f %8s" % ("peak memory, unpack", mem_unpack / 1024, 64, mem_unpack / 1024 / 64, "<= 1"))
        print("%-34s %6.1fMiB %6dMiB %8.2f %8s" % ("peak memory, build", mem_build / 1024, 64, mem_build / 1024 / 64, "<= 1"))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

if __name__ == "__main__":
    sys.exit(main())
