#!/usr/bin/env python3
"""Archive benchmark: unpack and build of a 1 GiB, 2,000-member archive of random bytes and of
the demo track at scale 900 (whose main 3DO, TRK and cameras parse), side by side with the plain
file copies that bound them (cp -r of the same bytes, cat of the Temp files), plus the cost of
opening an archive against one of the same directory with tiny members, and the peak memory of
each stradel run. Prints ratios; lower is better."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from interleave import interleave, tool_arguments  # noqa: E402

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

def unpack_and_build(exe, scratch, label, track, archive, repeat):
    """Unpack of `archive` (in `track`) against cp -r of the Temp folder it makes, and build of
    that project against cat of its members into a new file; both sides write a new file or
    folder each run. Returns the rows to print."""
    base = os.path.splitext(os.path.basename(archive))[0]
    temp = os.path.join(track, "Temp")
    pck = os.path.join(temp, base + ".pck")
    shutil.rmtree(temp, ignore_errors=True)
    run([exe, "unpack", archive])  # makes the project whose files both sides copy
    with open(pck, "rb") as f:
        names = [n.decode() for n in f.read().split(b"\r\n")[2:] if n]

    # Unpack a copy of the archive in its own folder, against cp -r of the Temp folder.
    other = os.path.join(scratch, label + "-other")
    os.makedirs(other)
    shutil.copy(archive, os.path.join(other, os.path.basename(archive)))
    copy_of = os.path.join(other, os.path.basename(archive))
    def unpack():
        shutil.rmtree(os.path.join(other, "Temp"), ignore_errors=True)
        return run([exe, "unpack", copy_of])
    def copy():
        dest = os.path.join(scratch, label + "-copy")
        shutil.rmtree(dest, ignore_errors=True)
        return run(["cp", "-r", temp, dest])
    unpacked = interleave([unpack, copy], repeat)

    # Both write a new file: replacing a large file first frees its blocks, which is not
    # what is measured here.
    built = os.path.join(track, base + ".dat")
    catted = os.path.join(scratch, label + "-cat.out")
    def build():
        if os.path.exists(built):
            os.remove(built)
        return run([exe, "build", pck])
    def cat():
        if os.path.exists(catted):
            os.remove(catted)
        start = time.perf_counter()
        with open(catted, "wb") as out:
            subprocess.run(["cat"] + names, cwd=temp, check=True, stdout=out)
        return time.perf_counter() - start
    builds = interleave([build, cat], repeat)

    shutil.rmtree(os.path.join(other, "Temp"), ignore_errors=True)
    mem_unpack = peak_kib([exe, "unpack", copy_of])
    os.remove(built)
    mem_build = peak_kib([exe, "build", pck])
    return [("unpack vs cp -r", unpacked, 1.3 if label == "random" else 1.5),
            ("build vs cat", builds, 1.3 if label == "random" else 1.5),
            ("peak memory, unpack", mem_unpack), ("peak memory, build", mem_build)]


def print_rows(title, rows):
    print(title)
    for row in rows:
        if len(row) == 3:
            name, ((t_a, s_a), (t_b, s_b)), limit = row
            ratio = t_a / t_b
            print("  %-34s %7.3fs %7.3fs %8.2f %8s %6.0f%% %6.0f%% %s"
                  % (name, t_a, t_b, ratio, "<= %.1f" % limit, s_a * 100, s_b * 100,
                     "ok" if ratio <= limit else "OVER"))
        else:
            name, kib = row
            print("  %-34s %6.1fMiB %6dMiB %8.2f %8s %s"
                  % (name, kib / 1024, 64, kib / 1024 / 64, "<= 1", "ok" if kib <= 64 * 1024 else "OVER"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--size-mib", type=int, default=1024)
    ap.add_argument("--members", type=int, default=2000)
    ap.add_argument("--demo-scale", type=int, default=900,
                    help="scale of the demo track unpacked and built too (0: leave it out)")
    tool_arguments(ap, repeat=5)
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
        print("random archive: %d members of random bytes, %.0f MiB"
              % (args.members, os.path.getsize(archive) / (1 << 20)))
        random_rows = unpack_and_build(exe, scratch, "random", track, archive, args.repeat)

        # Opening reads only the directory: same directory, tiny members.
        small = os.path.join(scratch, "small")
        small_temp, _ = make_project(small, args.members, 16)
        run([exe, "build", os.path.join(small_temp, "bench.pck")])
        opens = interleave(
            [lambda: run([exe, "info", archive]),
             lambda: run([exe, "info", os.path.join(small, "bench.dat")])], args.repeat)

        demo_rows = None
        if args.demo_scale > 0:
            # A real track: members that parse (the main 3DO, TRK and cameras), which unpack
            # and build must copy without reading.
            demo = os.path.join(scratch, "demo")
            subprocess.run([exe, "demo", demo, "--scale", str(args.demo_scale)], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            demo_dat = os.path.join(demo, "demo.dat")
            print("demo track at scale %d: %.0f MiB" % (args.demo_scale,
                                                        os.path.getsize(demo_dat) / (1 << 20)))
            demo_rows = unpack_and_build(exe, scratch, "demo", demo, demo_dat, args.repeat)

        print("median of %d interleaved runs after a warm-up of each; spread = (max - min) / median"
              % args.repeat)
        print("  %-34s %8s %8s %8s %8s %15s" % ("", "stradel", "bound", "ratio", "target", "spread"))
        print_rows("random archive", random_rows)
        (t_big, s_big), (t_small, s_small) = opens
        print("  %-34s %7.3fs %7.3fs %8.2f %8s %6.0f%% %6.0f%%"
              % ("open 1 GiB vs open tiny members", t_big, t_small, t_big / t_small, "~ 1",
                 s_big * 100, s_small * 100))
        if demo_rows:
            print_rows("demo track, scale %d" % args.demo_scale, demo_rows)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

if __name__ == "__main__":
    sys.exit(main())
