#!/usr/bin/env python3
"""Expanding a whole 3DO in the editor's tree panel (the lone file opened, its item selected, `*`
pressed, to the tree's next paint) against `stradel tree --expand` of the same file, at several
scales of the demo (the 3DO extracted from its archive: both sides read the file and list every
line of it, and the script checks they list the same number). Each side runs in a fresh
process, once to warm the cache, then interleaved; medians with their spreads, peak memory from
the system (and the editor's resident memory just before `*`, to show what the expansion itself
takes per item). Targets: the editor's time <= 5x the listing's and its peak <= 2x the
listing's at each scale; linear in items: for two files whose items are about twice apart, the
time per item of the larger <= 1.1x the smaller's (twice the items in at most 2.2 times the
time). The first file against the last is printed as well. With --track, the same for a whole
track's member (the track opened with its node tree, as a user opens it), against the listing
of the member alone. Run under xvfb-run:
  xvfb-run -a -s "-screen 0 1600x1200x24" bench/app/tree_expand_all.py \
      D150/demo.3do D300/demo.3do D450/demo.3do D900/demo.3do [--track D900/demo.dat]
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


def count_lines(path):
    lines = 0
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 24), b""):
            lines += block.count(b"\n")
    return lines


def measure(editor, stradel, path, member, repeat, scratch):
    """The editor's expansion against the listing of the same 3DO: a lone file (member None) or
    a track's member."""
    peaks = {"editor": [], "cli": []}
    items = []
    opened = []
    lines = []

    def edit():
        _, peak, out = run([editor, path] + ([member] if member else []))
        fields = out.split()
        items.append(int(fields[3]) - int(fields[2]))
        if not member:
            lines.append(int(fields[3]))  # every item of the panel, its top line included
        opened.append(int(fields[4]))
        peaks["editor"].append(peak)
        return float(fields[1])

    count = [0]

    def listing():
        count[0] += 1  # a new file each run, as the first run writes one
        out = os.path.join(scratch, "tree%d.txt" % count[0])
        seconds, peak, _ = run([stradel, "tree", "--expand", path + (":" + member if member else ""),
                                "-o", out])
        if count[0] == 1:
            lines.append(count_lines(out))
        os.remove(out)
        peaks["cli"].append(peak)
        return seconds

    (e, es), (c, cs) = interleave([edit, listing], repeat)
    return {"editor": e, "editor_spread": es, "cli": c, "cli_spread": cs,
            "editor_peak": max(peaks["editor"]), "cli_peak": max(peaks["cli"]), "items": max(items),
            "editor_opened": min(opened), "editor_lines": None if member else max(lines[1:]),
            "cli_lines": lines[0]}


def report(name, m, equal):
    """Prints one file's figures; whether its targets hold."""
    print("%s: %d items expanded in %.2f s (spread %.0f%%), stradel tree --expand %.2f s "
          "(spread %.0f%%); peak %d MiB against %d MiB"
          % (name, m["items"], m["editor"], 100 * m["editor_spread"], m["cli"],
             100 * m["cli_spread"], m["editor_peak"] // 1024, m["cli_peak"] // 1024))
    ok = True
    if m["editor_lines"] is not None:
        same = m["editor_lines"] == m["cli_lines"]
        print("  lines: the editor's panel %d, the listing %d%s"
              % (m["editor_lines"], m["cli_lines"], "" if same else "  DIFFERENT"))
        ok &= same
    else:
        print("  lines: the listing %d (the track's panel lists more: not equal work)" % m["cli_lines"])
    print("  editor before `*` %d MiB; the expansion %.0f bytes per item"
          % (m["editor_opened"] // 1024,
             1024.0 * (m["editor_peak"] - m["editor_opened"]) / m["items"]))
    for label, ratio, limit in (("time", m["editor"] / m["cli"], 5.0),
                                ("peak memory", m["editor_peak"] / m["cli_peak"], 2.0)):
        over = ratio > limit
        print("  %s: editor / listing = %.2f (limit %.1f)%s"
              % (label, ratio, limit, "  OVER" if over and equal else
                 "  (over; not judged)" if over else ""))
        if equal:
            ok &= not over
    return ok


def growth(small, large):
    return (large["editor"] / large["items"]) / (small["editor"] / small["items"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("files", nargs="+", help="lone 3DO files, smallest first")
    ap.add_argument("--track", action="append", default=[],
                    help="a track whose member is expanded too (a figure of its own)")
    ap.add_argument("--member", default="demo.3do")
    ap.add_argument("--editor", default=os.path.join(HERE, "../../build/bench/tree_expand_all_bench"))
    ap.add_argument("--stradel", default=os.path.join(HERE, "../../build/src/cli/stradel"))
    ap.add_argument("--repeat", type=int, default=3)
    args = ap.parse_args()
    scratch = tempfile.mkdtemp(prefix="stradel-bench-expand-")
    editor, stradel = os.path.abspath(args.editor), os.path.abspath(args.stradel)
    ok = True
    figures = []
    for path in args.files:
        m = measure(editor, stradel, path, None, args.repeat, scratch)
        figures.append(m)
        ok &= report(path, m, True)
    for i, small in enumerate(figures):
        for j in range(i + 1, len(figures)):
            large = figures[j]
            times = large["items"] / small["items"]
            if 1.7 <= times <= 2.3:
                g = growth(small, large)
                print("time per item, %s / %s: %.2f (limit 1.10: %.2fx the items in %.2fx the "
                      "time)%s" % (args.files[j], args.files[i], g, times,
                                   large["editor"] / small["editor"], "" if g <= 1.1 else "  OVER"))
                ok &= g <= 1.1
    if len(figures) > 1:
        small, large = figures[0], figures[-1]
        print("time per item, last / first: %.2f (%.1fx the items in %.1fx the time)"
              % (growth(small, large), large["items"] / small["items"],
                 large["editor"] / small["editor"]))
    for dat in args.track:
        report(dat + " (whole track)",
               measure(editor, stradel, dat, args.member, args.repeat, scratch), False)
    os.rmdir(scratch)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
