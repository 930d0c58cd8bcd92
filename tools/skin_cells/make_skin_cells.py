#!/usr/bin/env python3
"""Writes facedetect/data/skin_cells.txt: the 64-level colour cells the face engine treats as skin.

Each cell (r, g, b) holds the colours with R / 4 = r, G / 4 = g, B / 4 = b. The cells are ranked
by a skin-colour model over the chroma ratios G/R and B/R (see data/SOURCES.md): the skin density
at the cell's centre colour, near-grey cells last. Within
each red level the best-ranked cells are kept, as many as the level's count below, subject to the
shape the engine's thresholds were tuned for: level ranges, a few fixed rows, the cells that must
reach each range end, and exactly 7 cells with green above red and 262 with blue above green.

The file holds only the cell indices, ascending, one a line; the build adds the end marker the
engine stops at.

Deterministic: ties go to the lower cell index. Run from anywhere:
    python3 tools/skin_cells/make_skin_cells.py            # writes facedetect/data/skin_cells.txt
    python3 tools/skin_cells/make_skin_cells.py --check    # compares, writes nothing
"""
import functools
import math
import os
import sys

# Skin density over the chroma ratios G/R and B/R, which shading leaves nearly unchanged, so one
# model serves every red level. Two Gaussian components: centre (G/R, B/R), spreads, correlation,
# weight. The first is measured on the colour faces of the development photographs (pink-toned,
# B/R close to G/R); the second covers the yellower and darker skin those faces lack.
COMPONENTS = (
    (0.731, 0.733, 0.105, 0.104, 0.85, 1.0),
    (0.75, 0.55, 0.08, 0.08, 0.5, 0.5),
)
# Near-grey cells (either ratio above this) come last: grey walls and prints are no skin.
NEUTRAL_RATIO = 0.97

COUNTS = {15: 3, 16: 4, 17: 4, 18: 6, 19: 5, 20: 4, 21: 2, 22: 5, 23: 6, 24: 11, 25: 7, 26: 4,
          27: 8, 28: 12, 29: 12, 30: 23, 31: 27, 32: 30, 33: 36, 34: 46, 35: 35, 36: 34, 37: 40,
          38: 40, 39: 34, 40: 35, 41: 43, 42: 54, 43: 61, 44: 72, 45: 73, 46: 75, 47: 89, 48: 96,
          49: 111, 50: 144, 51: 170, 52: 199, 53: 214, 54: 243, 55: 263, 56: 275, 57: 228,
          58: 191, 59: 191, 60: 182, 61: 215, 62: 223, 63: 311}
TOTAL = 4196
GREEN_RANGE = (4, 57)
BLUE_RANGE = (0, 57)
FIXED_ROWS = {15: [(5, 5), (6, 6), (6, 7)], 21: [(7, 7), (8, 7)]}
# Levels whose green and blue ranges are given; each end must be reached by a cell.
SPANS = {40: ((17, 40), (10, 38)), 63: ((25, 57), (12, 51))}
GREEN_ABOVE_RED = 7
BLUE_ABOVE_GREEN = 262


def distance(r, g, b):
    """Minus twice the log skin density at the cell's centre colour; smaller is more skin-like."""
    R, G, B_ = 4 * r + 1.5, 4 * g + 1.5, 4 * b + 1.5
    density = 0.0
    for mg, mb, sg, sb, rho, weight in COMPONENTS:
        u, v = (G / R - mg) / sg, (B_ / R - mb) / sb
        q = (u * u - 2 * rho * u * v + v * v) / (1 - rho * rho)
        density += weight * math.exp(-0.5 * q) / (sg * sb * math.sqrt(1 - rho * rho))
    d = -2 * math.log(max(density, 1e-300))
    if max(G, B_) / R > NEUTRAL_RATIO:
        d += 10000.0
    return d


def index(r, g, b):
    return (r * 64 + g) * 64 + b


def ranges(r):
    return SPANS.get(r, (GREEN_RANGE, BLUE_RANGE))


@functools.lru_cache(maxsize=None)
def candidates(r):
    (g0, g1), (b0, b1) = ranges(r)
    return tuple(sorted((distance(r, g, b), index(r, g, b), g, b)
                        for g in range(g0, g1 + 1) for b in range(b0, b1 + 1)))


def best_where(r, test):
    return next(c for c in candidates(r) if test(c[2], c[3]))


def choose():
    chosen = {}   # level -> set of (g, b)
    forced = {}   # level -> set of (g, b) that must stay
    for r, rows in FIXED_ROWS.items():
        chosen[r] = set(rows)
        forced[r] = set(rows)
    free_levels = [r for r in COUNTS if r not in FIXED_ROWS]
    for r in free_levels:
        forced[r] = set()
    for r, ((g0, g1), (b0, b1)) in SPANS.items():
        for test in (lambda g, b: g == g0, lambda g, b: g == g1,
                     lambda g, b: b == b0, lambda g, b: b == b1):
            c = best_where(r, test)
            forced[r].add((c[2], c[3]))
    # Global range ends not reached by the spans: put each on the level where it ranks best.
    for test in (lambda g, b: g == GREEN_RANGE[0], lambda g, b: b == BLUE_RANGE[0],
                 lambda g, b: b == BLUE_RANGE[1]):
        best = min((best_where(r, test), r) for r in free_levels if r not in SPANS)
        forced[best[1]].add((best[0][2], best[0][3]))
    for r in free_levels:
        picked = set(forced[r])
        for c in candidates(r):
            if len(picked) >= COUNTS[r]:
                break
            picked.add((c[2], c[3]))
        chosen[r] = picked

    def flags(r, g, b):
        return (g > r, b > g)

    def count(which):
        return sum(1 for r in chosen for g, b in chosen[r] if flags(r, g, b)[which])

    # Swap cells within a level, cheapest first, until both exception counts are exact. A swap
    # changes one flag and keeps the other.
    for which, target in ((0, GREEN_ABOVE_RED), (1, BLUE_ABOVE_GREEN)):
        while count(which) != target:
            want_in = count(which) < target
            best = None
            for r in free_levels:
                outs = [c for c in candidates(r) if (c[2], c[3]) in chosen[r]
                        and (c[2], c[3]) not in forced[r] and flags(r, c[2], c[3])[which] != want_in]
                # Best unchosen cell with the wanted flag, for each value of the other flag.
                ins = {}
                for c in candidates(r):
                    f = flags(r, c[2], c[3])
                    if (c[2], c[3]) not in chosen[r] and f[which] == want_in and f[1 - which] not in ins:
                        ins[f[1 - which]] = c
                for o in outs:
                    i = ins.get(flags(r, o[2], o[3])[1 - which])
                    if i is None:
                        continue
                    cost = (i[0] - o[0], i[1], o[1])
                    if best is None or cost < best[0]:
                        best = (cost, r, o, i)
            if best is None:
                sys.exit("no swap can reach the exception counts")
            _, r, o, i = best
            chosen[r].remove((o[2], o[3]))
            chosen[r].add((i[2], i[3]))
    return sorted(index(r, g, b) for r in chosen for g, b in chosen[r])


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.exit("usage: make_skin_cells.py [--check]")
    cells = choose()
    assert len(cells) == TOTAL
    text = "".join("%d\n" % c for c in cells)
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    path = os.path.join(root, "facedetect", "data", "skin_cells.txt")
    if check:
        with open(path, newline="\n") as f:
            if f.read() != text:
                sys.exit("%s differs from what the model gives" % path)
        print("%s matches the model (%d cells)" % (path, len(cells)))
        return
    with open(path, "w", newline="\n") as out:
        out.write(text)
    print("wrote %d cells to %s" % (len(cells), path))


if __name__ == "__main__":
    main()
