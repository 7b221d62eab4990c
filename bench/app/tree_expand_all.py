#!/usr/bin/env python3
"""Expanding a whole 3DO in the editor's tree panel (select the member, press `*`, to the tree's
next paint) against `stradel tree --expand` of the same member, at two scales of the demo track.
Each side runs in a fresh process, once to warm the cache, then interleaved; medians with their
spreads, peak memory from the system (and the editor's resident memory just before `*`, to show
what the expansion itself takes per item). Targets: the editor's time <= 5x the listing's and its
peak <= 2x the listing's at each scale; time per item at the larger scale <= 1.1x the smaller's
(twice the items in at most 2.2 times the time). Run under xvfb-run:
  xvfb-run -a -s "-screen 0 1600x1200x24" bench/app/tree_expand_all.py DEMO150.dat DEMO900.dat
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from interleave import interleave  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def run(cmd):
    """Wall time, peak resident KiB and standard output of one process."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("failed (%d): %s" % (proc.returncode, " ".join(cmd)))
    return time.perf_counter() - start, usage.ru_maxrss, out.decode()


def measure(editor, stradel, dat, member, repeat, scratch):
    peaks = {"editor": [], "cli": []}
    items = []
    opened = []

    def edit():
        _, peak, out = run([editor, dat, member])
        fields = out.split()
        items.append(int(fields[3]) - int(fields[2]))
        opened.append(int(fields[4]))
        peaks["editor"].append(peak)
        return float(fields[1])

    count = [0]

    def listing():
        count[0] += 1  # a new file each run, as the first run writes one
        path = os.path.join(scratch, "tree%d.txt" % count[0])
        seconds, peak, _ = run([stradel, "tree", "--expand", dat + ":" + member, "-o", path])
        os.remove(path)
        peaks["cli"].append(peak)
        return seconds

    (e, es), (c, cs) = interleave([edit, listing], repeat)
    return {"editor": e, "editor_spread": es, "cli": c, "cli_spread": cs,
            "editor_peak": max(peaks["editor"]), "cli_peak": max(peaks["cli"]), "items": max(items),
            "editor_opened": min(opened)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("small")
    ap.add_argument("large")
    ap.add_argument("--member", default="demo.3do")
    ap.add_argument("--editor", default=os.path.join(HERE, "../../build/bench/tree_expand_all_bench"))
    ap.add_argument("--stradel", default=os.path.join(HERE, "../../build/src/cli/stradel"))
    ap.add_argument("--repeat", type=int, default=3)
    args = ap.parse_args()
    scratch = tempfile.mkdtemp(prefix="stradel-bench-expand-")
    ok = True
    figures = []
    for dat in (args.small, args.large):
        m = measure(os.path.abspath(args.editor), os.path.abspath(args.stradel), dat, args.member,
                    args.repeat, scratch)
        figures.append(m)
        print("%s: %d items expanded in %.2f s (spread %.0f%%), stradel tree --expand %.2f s "
              "(spread %.0f%%); peak %d MiB against %d MiB"
              % (dat, m["items"], m["editor"], 100 * m["editor_spread"], m["cli"],
                 100 * m["cli_spread"], m["editor_peak"] // 1024, m["cli_peak"] // 1024))
        print("  editor before `*` %d MiB; the expansion %.0f bytes per item"
              % (m["editor_opened"] // 1024,
                 1024.0 * (m["editor_peak"] - m["editor_opened"]) / m["items"]))
        for label, ratio, limit in (("time", m["editor"] / m["cli"], 5.0),
                                    ("peak memory", m["editor_peak"] / m["cli_peak"], 2.0)):
            print("  %s: editor / listing = %.2f (limit %.1f)%s"
                  % (label, ratio, limit, "" if ratio <= limit else "  OVER"))
            ok &= ratio <= limit
    small, large = figures
    growth = (large["editor"] / large["items"]) / (small["editor"] / small["items"])
    print("time per item, large / small: %.2f (limit 1.10: %.1fx the items in %.1fx the time)%s"
          % (growth, large["items"] / small["items"], large["editor"] / small["editor"],
             "" if growth <= 1.1 else "  OVER"))
    ok &= growth <= 1.1
    os.rmdir(scratch)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
