"""Positions and turns in the level's plane, routes as polylines, the engine's hills, and a
fixed random sequence."""

import math

from .layout import HILL_HEIGHT, HILL_SEED, HILL_SIZE


def num(x):
    x = round(float(x), 3)
    return int(x) if x == int(x) else x


def r3(v):
    return [num(x) for x in v]


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz)) % 360.0


def look_euler(frm, to):
    """Euler degrees (pitch, yaw, 0) of a camera at `frm` looking at `to`."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return (math.degrees(math.atan2(-dy, math.hypot(dx, dz))), yaw_of(dx, dz), 0.0)


def left_of(yaw_deg, distance):
    a = math.radians(yaw_deg)
    return (-math.cos(a) * distance, math.sin(a) * distance)


def ahead_of(yaw_deg, distance):
    a = math.radians(yaw_deg)
    return (math.sin(a) * distance, math.cos(a) * distance)


class Path2:
    """A polyline in (x, z) with positions by distance along it."""

    def __init__(self, points):
        self.points = [(float(x), float(z)) for x, z in points]
        self.at = [0.0]
        for (ax, az), (bx, bz) in zip(self.points, self.points[1:]):
            self.at.append(self.at[-1] + math.hypot(bx - ax, bz - az))

    @property
    def length(self):
        return self.at[-1]

    def _segment(self, s):
        s = min(max(s, 0.0), self.length)
        for i in range(1, len(self.points)):
            if s <= self.at[i] or i == len(self.points) - 1:
                return i - 1, s - self.at[i - 1]
        return len(self.points) - 2, 0.0

    def point(self, s):
        i, t = self._segment(s)
        (ax, az), (bx, bz) = self.points[i], self.points[i + 1]
        seg = self.at[i + 1] - self.at[i]
        f = t / seg if seg > 0 else 0.0
        return ax + (bx - ax) * f, az + (bz - az) * f

    def yaw(self, s):
        i, _ = self._segment(s)
        (ax, az), (bx, bz) = self.points[i], self.points[i + 1]
        return yaw_of(bx - ax, bz - az)

    def distance_to(self, x, z):
        best = float("inf")
        for (ax, az), (bx, bz) in zip(self.points, self.points[1:]):
            dx, dz = bx - ax, bz - az
            l2 = dx * dx + dz * dz
            t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / l2)) if l2 > 0 else 0.0
            best = min(best, math.hypot(x - (ax + t * dx), z - (az + t * dz)))
        return best


# The engine's hills, for placing scenery where the ground is not flattened: the same value
# noise of the seed, three octaves (see TerrainCollider). Both are held to the heights of
# tests/assets/physics/terrain_heights.json.
def _lattice(x, z, seed):
    m = 0xFFFFFFFF
    h = ((x & m) * 374761393 + (z & m) * 668265263 + (seed & m) * 2246822519) & m
    h = ((h ^ (h >> 13)) * 1274126177) & m
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0x1000000)


def _smooth(t):
    return t * t * (3 - 2 * t)


def _value_noise(x, z, seed):
    fx, fz = math.floor(x), math.floor(z)
    ix, iz = int(fx), int(fz)
    u, v = _smooth(x - fx), _smooth(z - fz)
    a, b = _lattice(ix, iz, seed), _lattice(ix + 1, iz, seed)
    c, d = _lattice(ix, iz + 1, seed), _lattice(ix + 1, iz + 1, seed)
    top, bottom = a + (b - a) * u, c + (d - c) * u
    return top + (bottom - top) * v


def hill_height(x, z):
    s = HILL_SIZE
    n = (_value_noise(x / s, z / s, HILL_SEED)
         + 0.5 * _value_noise(2 * x / s, 2 * z / s, HILL_SEED + 1)
         + 0.25 * _value_noise(4 * x / s, 4 * z / s, HILL_SEED + 2)) / 1.75
    return HILL_HEIGHT * n


class Lcg:
    """A small fixed random sequence, so that the scene comes out the same on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()
