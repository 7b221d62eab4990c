#!/usr/bin/env python3
"""Export benchmark: `stradel export-model` of the scale-900 demo's 3DO (about a million nodes)
to .glb against `stradel tree --expand` of the same member, interleaved (target: export <= 3 x
the listing). Prints the ratio; exits 1 when it is over its limit."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from interleave import fresh, interleave, tool_arguments  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--scale", type=int, default=900)
    tool_arguments(ap, repeat=3)
    args = ap.parse_args()
    exe = os.path.abspath(args.stradel)
    scratch = tempfile.mkdtemp(prefix="stradel-bench-bridge-", dir=args.dir)
    try:
        subprocess.run([exe, "demo", scratch, "--scale", str(args.scale)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        member = os.path.join(scratch, "demo.dat") + ":demo.3do"
        glb = os.path.join(scratch, "demo.glb")
        listing = os.path.join(scratch, "tree.txt")
        export = fresh(glb, [exe, "export-model", member, "-o", glb])
        tree = fresh(listing, [exe, "tree", member, "--expand", "-o", listing])
        (t_export, s_export), (t_tree, s_tree) = interleave([export, tree], args.repeat)
        ratio, limit = t_export / t_tree, 3.0
        print("scale %d: export-model to .glb %.2f s (spread %.0f%%, %.1f MiB), tree --expand "
              "%.2f s (spread %.0f%%, %.1f MiB), median of %d interleaved runs after a warm-up"
              % (args.scale, t_export, s_export * 100, os.path.getsize(glb) / (1 << 20), t_tree,
                 s_tree * 100, os.path.getsize(listing) / (1 << 20), args.repeat))
        ok = ratio <= limit
        print("  %-48s %6.2f  (limit %.2f) %s" % ("export-model .glb / tree --expand", ratio, limit,
                                               "ok" if ok else "OVER"))
        return 0 if ok else 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
