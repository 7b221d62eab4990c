"""Timing two sides of a comparison fairly: each side runs once to warm the cache, then the sides
alternate (A, B, A, B ...), so that a change of load on the machine falls on both."""

import os
import statistics
import subprocess
import time


def interleave(sides, repeat):
    """sides: functions returning seconds. Returns, per side, (median, spread), the spread being
    (max - min) / median."""
    for side in sides:
        side()
    times = [[] for _ in sides]
    for _ in range(repeat):
        for i, side in enumerate(sides):
            times[i].append(side())
    out = []
    for t in times:
        median = statistics.median(t)
        out.append((median, (max(t) - min(t)) / median if median > 0 else 0.0))
    return out


def quiet(cmd):
    """Seconds one run of cmd takes, its output dropped; a failing run raises."""
    start = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def fresh(path, cmd):
    """A side that runs cmd quietly writing a new file at path each time, as the first run does
    (replacing the last one would also time the system freeing its cached pages)."""
    def run():
        if os.path.exists(path):
            os.remove(path)
        return quiet(cmd)
    return run


def tool_arguments(ap, repeat):
    """The options every script timing the built `stradel` takes: the tool, the number of
    interleaved runs, the scratch folder."""
    ap.add_argument("--stradel", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                      "../build/src/cli/stradel"))
    ap.add_argument("--repeat", type=int, default=repeat)
    ap.add_argument("--dir", default=None, help="scratch folder (default: a new temporary one)")
