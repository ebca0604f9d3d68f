#!/usr/bin/env python3
"""Surveys noise-table seeds for the landscape they give the show's first camera.

For each seed that generate.py accepts, the terrain is rebuilt from the table and looked at from
the first camera: the ground under the eye, the highest elevation angle of the ground across the
view (sky needs it low), the shares of the view that see water and land, the tree count and how
many trees stand in view, the ground under the fires and the height range.

Usage: survey.py FIRST LAST   (seeds FIRST..LAST; one line per accepted seed)
"""

import math
import multiprocessing
import sys

import generate as g

EYE = (-7.0, 0.68, 5.0)
YAW = math.atan2(-0.7071, 0.7071)  # the view direction (0.7071, 0, -0.7071) in the xz plane
HALF_FOV_Y = math.radians(22.5)
HALF_FOV_X = math.atan(math.tan(HALF_FOV_Y) * 1920.0 / 1080.0)
WATER = 0.2
FIRES = [(-6.5215116, 0.68, 2.2776842), (-6.3215117, 0.78000003, 2.5776842), (-6.7215114, 0.73, 2.7776842)]
COLUMNS, ROWS = 76, 151
STEP = 0.2


def grid(table):
    """Heights of the terrain vertices, accumulated as the C++ accumulates them."""
    heights = []
    z = g.f32(80.0)
    while z <= 110.0:
        row = []
        x = g.f32(80.0)
        while x <= 95.0:
            row.append(g.terrain_height(g.turbulence(table, g.noise_x(x), g.noise_z(z))))
            x = g.f32(x + g.f32(STEP))
        heights.append(row)
        z = g.f32(z + g.f32(STEP))
    return heights


def ground(heights, x, z):
    """Bilinear terrain height at world (x, z), or None off the terrain."""
    u, v = (x + 7.0) / STEP, (z + 15.0) / STEP
    if not (0 <= u < COLUMNS - 1 and 0 <= v < ROWS - 1):
        return None
    c, r = int(u), int(v)
    fu, fv = u - c, v - r
    top = heights[r][c] * (1 - fu) + heights[r][c + 1] * fu
    bottom = heights[r + 1][c] * (1 - fu) + heights[r + 1][c + 1] * fu
    return top * (1 - fv) + bottom * fv


def view(heights):
    """Per view column: the highest ground elevation angle and what the lower half sees."""
    highest, water, land = [], 0, 0
    columns = 48
    for i in range(columns):
        yaw = YAW + HALF_FOV_X * (2.0 * (i + 0.5) / columns - 1.0)
        dx, dz = math.cos(yaw), math.sin(yaw)
        top = -math.pi / 2
        for k in range(1, 400):
            d = k * 0.1
            h = ground(heights, EYE[0] + dx * d, EYE[2] + dz * d)
            if h is not None and h > WATER:
                top = max(top, math.atan2(h - EYE[1], d))
        highest.append(top)
        # What lies straight ahead just below the horizon: land if the ray meets ground above water.
        hit = False
        for k in range(1, 400):
            d = k * 0.1
            h = ground(heights, EYE[0] + dx * d, EYE[2] + dz * d)
            if h is not None and h > WATER and math.atan2(h - EYE[1], d) > -0.05:
                hit = True
                break
        land += hit
        water += not hit
    return highest, water / columns, land / columns


def trees_in_view(trees):
    seen = 0
    for x, h, z in trees:
        dx, dz = x - EYE[0], z - EYE[2]
        off = math.atan2(dz, dx) - YAW
        off = (off + math.pi) % (2 * math.pi) - math.pi
        if abs(off) < HALF_FOV_X and math.hypot(dx, dz) < 25.0:
            seen += 1
    return seen


def trees(table):
    kept = []
    step = g.f32(1.2)
    x = g.f32(80.0)
    while x <= 95.0:
        z = g.f32(80.0)
        while z <= 110.0:
            h = g.terrain_height(g.turbulence(table, g.noise_x(x), g.noise_z(z)))
            if 0.25 < h < 1.6:
                kept.append((g.f32(x - 87.0), h, g.f32(z - 95.0)))
            z = g.f32(z + step)
        x = g.f32(x + step)
    return kept


def survey(seed):
    built = g.build(seed)
    if built is None:
        return None
    table = built[0]
    g.check(*built)
    heights = grid(table)
    highest, water, land = view(heights)
    kept = trees(table)
    flat = [h for row in heights for h in row]
    fires = [ground(heights, x, z) for x, _, z in FIRES]
    # The view's upper part is sky where the ground stays under this elevation (a fifth of the
    # half height above the horizon).
    sky_limit = math.atan(0.2 * math.tan(HALF_FOV_Y))
    sky = sum(a < sky_limit for a in highest) / len(highest)
    return ("seed %3d eye-ground %6.3f max-elev %5.1f sky %.2f water %.2f land %.2f trees %3d in-view %3d "
            "fire-ground %s heights %.4f..%.4f" % (
                seed, ground(heights, EYE[0] + 1e-4, EYE[2]), math.degrees(max(highest)), sky, water, land,
                len(kept), trees_in_view(kept), " ".join("%.2f" % f for f in fires), min(flat), max(flat)))


def main():
    first, last = int(sys.argv[1]), int(sys.argv[2])
    with multiprocessing.Pool() as pool:
        for line in pool.imap(survey, range(first, last + 1)):
            if line is not None:
                print(line, flush=True)


if __name__ == "__main__":
    main()
