"""Timing two sides of a comparison fairly: each side runs once to warm the cache, then the sides
alternate (A, B, A, B ...), so that a change of load on the machine falls on both."""

import statistics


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
