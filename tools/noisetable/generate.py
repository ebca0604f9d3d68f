#!/usr/bin/env python3
"""Writes scene/NoiseTableData.cpp: the 128 x 128 noise table of the landscape.

The table is drawn once from a seeded generator, uniform over (0, 1), and then made to hold a few
fixed values and figures: the values kept at fixed places, the extremes, the mean, one value-noise
sample and the heights of the first three tree candidates. The noise functions are mirrored here
in single precision, operation by operation, so the figures hold exactly in the C++ build.

Usage: generate.py [output path]   (default: scene/NoiseTableData.cpp beside this tool's repo)
"""

import math
import os
import random
import struct
import sys

SIZE = 128
LENGTH = SIZE * SIZE
# A seed whose draw admits every figure below (see build) and whose landscape leaves the first
# camera above the ground with open sky ahead of it (see survey.py).
SEED = 4385

SMALLEST = 4.45183e-05
LARGEST = 0.9999801
MEAN = 0.498
OCTAVES = 9

# Values kept at fixed places (index: value).
FIXED = {
    0: 0.032771483, 1: 0.53173363, 2: 0.7286713, 3: 0.56370986,
    4: 0.6525231, 5: 0.2697138, 6: 0.021635052, 7: 0.30346715,
    1 * SIZE + 0: 0.56834334,
    LENGTH - 1: 0.47780335,
}
VALUE_NOISE_HALF = 0.44747567  # valueNoise(0.5, 0.5)
FIRST_TURBULENCE = 0.58452785  # turbulence at the first terrain vertex
TREE_HEIGHTS = [0.8137655, 0.5288458, 0.46173668]  # first three candidates, z = 80, 81.2, 82.4


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def bits(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def from_bits(pattern):
    return struct.unpack("<f", struct.pack("<I", pattern))[0]


def interpolate(t, b, a):
    return f32(f32(f32(1.0 - t) * a) + f32(t * b))


def cell(x, y):
    """Fractions and the four table indices (c11, c10, c01, c00) of a sample."""
    fx = f32(x - math.trunc(x))
    fy = f32(y - math.trunc(y))
    ix = math.trunc(x) & (SIZE - 1)
    iy = math.trunc(y) & (SIZE - 1)
    ix0 = (ix - 1) & (SIZE - 1)
    iy0 = (iy - 1) & (SIZE - 1)
    return fx, fy, (ix * SIZE + iy, ix * SIZE + iy0, ix0 * SIZE + iy, ix0 * SIZE + iy0)


def value_noise(table, x, y):
    fx, fy, (i11, i10, i01, i00) = cell(x, y)
    return interpolate(fy, interpolate(fx, table[i11], table[i01]),
                       interpolate(fx, table[i10], table[i00]))


def samples(x, y, octaves):
    d = 1 << octaves
    while d >= 1:
        yield float(d), f32(x / d), f32(y / d)
        d //= 2


def turbulence(table, x, y, octaves=OCTAVES):
    total = 0.0
    for scale, sx, sy in samples(x, y, octaves):
        total = f32(total + f32(value_noise(table, sx, sy) * scale))
    return f32(total / float(1 << (octaves + 1)))


def turbulence_weights(x, y, octaves=OCTAVES):
    """The table weights of turbulence, read as the linear function it approximates."""
    weights = {}
    divisor = float(1 << (octaves + 1))
    for scale, sx, sy in samples(x, y, octaves):
        fx, fy, (i11, i10, i01, i00) = cell(sx, sy)
        for index, w in ((i11, fx * fy), (i10, fx * (1 - fy)),
                         (i01, (1 - fx) * fy), (i00, (1 - fx) * (1 - fy))):
            weights[index] = weights.get(index, 0.0) + w * scale / divisor
    return weights


def terrain_height(v):
    return f32(f32(v * 18.5) - 10.0)


def noise_x(x):
    return f32(f32(x * 2500.0) / 150.0)


def noise_z(z):
    return f32(f32(f32(z * 3250.0) / 150.0) + 400.0)


def solve(matrix, rhs):
    """Gaussian elimination with partial pivoting on a small square system."""
    n = len(rhs)
    a = [row[:] + [rhs[i]] for i, row in enumerate(matrix)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(n):
            if r != col:
                factor = a[r][col] / a[col][col]
                a[r] = [vr - factor * vc for vr, vc in zip(a[r], a[col])]
    return [a[i][n] / a[i][i] for i in range(n)]


def lowest_reaching(table, index, figure, target):
    """Sets table[index] to the lowest float in (SMALLEST, LARGEST) at which the figure, which
    grows with that element, reaches target; returns whether it hits it exactly."""
    low, high = bits(f32(SMALLEST)) + 1, bits(f32(LARGEST)) - 1
    while low < high:
        middle = (low + high) // 2
        table[index] = from_bits(middle)
        if figure(table) >= target:
            high = middle
        else:
            low = middle + 1
    table[index] = from_bits(low)
    return figure(table) == target


def height_target(height):
    """The single-precision turbulence nearest (height + 10) / 18.5 that gives exactly height."""
    wanted = f32(height)
    guess = bits(f32((height + 10.0) / 18.5))
    for offset in sorted(range(-64, 65), key=abs):
        candidate = from_bits(guess + offset)
        if terrain_height(candidate) == wanted:
            return candidate
    raise SystemExit("no turbulence gives height %r" % height)


def build(seed):
    rng = random.Random(seed)
    low, high = f32(SMALLEST), f32(LARGEST)
    table = []
    while len(table) < LENGTH:
        value = f32(rng.uniform(low, high))
        if low < value < high:
            table.append(value)
    fixed = set(FIXED)
    for index, value in FIXED.items():
        table[index] = f32(value)

    # valueNoise(0.5, 0.5) reads (0, 0), (0, 127), (127, 0) and (127, 127): the first and last
    # are fixed above, (0, 127) stays as drawn and (127, 0) is solved for.
    half = lambda t: value_noise(t, 0.5, 0.5)
    if not lowest_reaching(table, 127 * SIZE, half, f32(VALUE_NOISE_HALF)):
        return None
    fixed |= {127, 127 * SIZE}

    # The three tree candidates at x = 80 (the first is the first terrain vertex).
    step = f32(1.2)
    zs = [f32(80.0)]
    while len(zs) < len(TREE_HEIGHTS):
        zs.append(f32(zs[-1] + step))
    points = [(noise_x(80.0), noise_z(z)) for z in zs]
    targets = [f32(FIRST_TURBULENCE)] + [height_target(h) for h in TREE_HEIGHTS[1:]]
    if terrain_height(targets[0]) != f32(TREE_HEIGHTS[0]):
        return None
    weights = [turbulence_weights(x, y) for x, y in points]
    free = sorted(set().union(*weights) - fixed)

    # Least-norm change of the free elements that moves all three figures onto their targets.
    for _ in range(3):
        rows = [[w.get(i, 0.0) for i in free] for w in weights]
        misses = [t - turbulence(table, x, y) for t, (x, y) in zip(targets, points)]
        gram = [[sum(a * b for a, b in zip(r1, r2)) for r2 in rows] for r1 in rows]
        factors = solve(gram, misses)
        for column, index in enumerate(free):
            change = sum(f * rows[k][column] for k, f in enumerate(factors))
            table[index] = f32(table[index] + change)
            if not low < table[index] < high:
                return None

    # The last float steps: for each figure, an element that no other figure reads.
    for k, (x, y) in enumerate(points):
        others = set().union(*(w for j, w in enumerate(weights) if j != k))
        own = [i for i in free if i in weights[k] and i not in others]
        index = max(own, key=lambda i: weights[k][i])
        figure = lambda t, x=x, y=y: turbulence(t, x, y)
        if not lowest_reaching(table, index, figure, targets[k]):
            return None
    fixed |= set().union(*weights)

    # The extremes go to places that no figure reads.
    places = [i for i in range(LENGTH) if i not in fixed]
    smallest_at, largest_at = rng.sample(places, 2)
    table[smallest_at], table[largest_at] = low, high

    if abs(sum(table) / LENGTH - MEAN) >= 0.0005:
        return None
    return table, zs


def check(table, zs):
    assert len(table) == LENGTH
    assert min(table) == f32(SMALLEST) and max(table) == f32(LARGEST)
    assert all(f32(SMALLEST) <= v <= f32(LARGEST) for v in table)
    for index, value in FIXED.items():
        assert table[index] == f32(value)
    assert value_noise(table, 1.0, 1.0) == f32(FIXED[0])
    assert value_noise(table, 0.5, 0.5) == f32(VALUE_NOISE_HALF)
    assert turbulence(table, noise_x(80.0), noise_z(80.0)) == f32(FIRST_TURBULENCE)
    for z, height in zip(zs, TREE_HEIGHTS):
        assert terrain_height(turbulence(table, noise_x(80.0), noise_z(z))) == f32(height)


def literal(value):
    """Shortest decimal that a compiler reads back as exactly this float."""
    for digits in range(6, 10):
        text = "%.*g" % (digits, value)
        parsed = float(text)
        if f32(parsed) == value:
            # Read through a double, the text rounds as read directly unless it hits a tie.
            if parsed != value:
                other = from_bits(bits(value) + (1 if parsed > value else -1))
                assert parsed != (value + other) / 2
            if "e" not in text and "." not in text:
                text += ".0"
            return text + "f"
    raise AssertionError(value)


def write(path, table):
    lines = [
        "// The stored noise table. Generated by tools/noisetable/generate.py; do not edit.",
        '#include "scene/NoiseTable.h"',
        "",
        "const float NOISE_TABLE_DATA[NOISE_TABLE_LENGTH] = {",
    ]
    for start in range(0, LENGTH, 8):
        lines.append("    " + ", ".join(literal(v) for v in table[start:start + 8]) + ",")
    lines.append("};")
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "scene", "NoiseTableData.cpp")
    built = build(SEED)
    if built is None:
        raise SystemExit("seed %d does not give a table with the wanted figures" % SEED)
    check(*built)
    write(path, built[0])


if __name__ == "__main__":
    main()
