#!/usr/bin/env python3
"""Demo track benchmark: how long `stradel demo` takes to make the large input the other
benchmarks use (about a million 3DO nodes at --scale 900), against reading that same track back
(`stradel stats`, which parses the whole node tree), and how the time grows with the scale
(a third of the scale should take a third of the time), and `stradel tree --expand` of the track
against `stats`, in time and in peak memory. Prints ratios; exits 1 when one is over its limit."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from interleave import fresh, interleave, quiet, tool_arguments  # noqa: E402

def timed(cmd):
    start = time.perf_counter()
    out = subprocess.run(cmd, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True).stdout
    return time.perf_counter() - start, out

def best(n, fn):
    results = [fn() for _ in range(n)]
    return min(results, key=lambda r: r[0])

def peak_kib(cmd):
    # The tool's own log goes to standard error too, not always ending its line.
    out = subprocess.run(["/usr/bin/time", "-f", "\npeak %M"] + cmd, check=True,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(re.findall(r"^peak (\d+)$", out.stderr, re.M)[-1])

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--scale", type=int, default=900)
    tool_arguments(ap, repeat=3)
    args = ap.parse_args()
    exe = os.path.abspath(args.stradel)
    scratch = tempfile.mkdtemp(prefix="stradel-bench-demo-", dir=args.dir)
    try:
        big = os.path.join(scratch, "big")
        small = os.path.join(scratch, "small")
        make_big, out = best(args.repeat, lambda: timed([exe, "demo", big, "--scale", str(args.scale)]))
        nodes = int(re.search(r"(\d+) 3do nodes", out).group(1))
        third = max(1, args.scale // 3)
        make_small, _ = best(args.repeat, lambda: timed([exe, "demo", small, "--scale", str(third)]))
        read_big, _ = best(args.repeat, lambda: timed([exe, "stats", os.path.join(big, "demo.dat")]))
        size = os.path.getsize(os.path.join(big, "demo.dat"))
        dat = os.path.join(big, "demo.dat")
        listing = os.path.join(scratch, "tree.txt")
        tree_cmd = [exe, "tree", dat, "--expand", "-o", listing]
        stats_cmd = [exe, "stats", dat]
        # Each run writes a new listing: replacing the last run's 905 MB would time the system
        # freeing its cached pages, which `stats` never pays.
        (t_tree, s_tree), (t_stats, s_stats) = interleave(
            [fresh(listing, tree_cmd), lambda: quiet(stats_cmd)], args.repeat)
        m_tree, m_stats = peak_kib(tree_cmd), peak_kib(stats_cmd)

        checks = [
            ("make / read back", make_big / read_big, 3.0),
            ("make at scale %d / (%.2f x make at scale %d)" % (args.scale, args.scale / third, third),
             make_big / (make_small * args.scale / third), 1.5),
            ("tree --expand / stats, time", t_tree / t_stats, 5.0),
            ("tree --expand / stats, peak memory", m_tree / m_stats, 1.5),
        ]
        print("scale %d: %d 3do nodes, archive %.1f MiB, made in %.2f s, read back in %.2f s"
              % (args.scale, nodes, size / (1 << 20), make_big, read_big))
        print("  tree --expand %.2f s (spread %.0f%%), %.0f MiB; stats %.2f s (spread %.0f%%), %.0f MiB"
              " (median of %d interleaved runs after a warm-up of each)"
              % (t_tree, s_tree * 100, m_tree / 1024, t_stats, s_stats * 100, m_stats / 1024, args.repeat))
        failed = False
        for name, ratio, limit in checks:
            ok = ratio <= limit
            failed |= not ok
            print("  %-48s %6.2f  (limit %.2f) %s" % (name, ratio, limit, "ok" if ok else "OVER"))
        return 1 if failed else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

if __name__ == "__main__":
    sys.exit(main())
