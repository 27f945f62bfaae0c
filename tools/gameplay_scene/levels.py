"""The five level roots: each level's ground and road, its markers, triggers, guide arrows
and cut-scenes."""

import functools
import math
from dataclasses import dataclass

from . import LayoutError
from .geometry import Path2, ahead_of, left_of, r3
from .layout import (ARROW_SPACING, ATTACH_AHEAD, CHARACTER_BESIDE, DELIVERY_VEHICLE, ENTER_BEFORE,
                     FLAT_BLEND, GROUND_RESOLUTION, GROUND_SIZE, HILL_HEIGHT, HILL_SEED, HILL_SIZE,
                     INTRO_BRIEF, INTRO_TITLE, LEVELS, ROAD_WIDTH, SHARED_PADS)
from .objects import (BEACON, DROP_BEACON, GRASS, full_screen, keyframes, label, mesh, obj,
                      part, shot, sound, ui)
from .roadside import roadside, side_pads
from .slots import LEVEL_SLOTS


CRANE_COLOURS = [(0.9, 0.7, 0.1), (0.85, 0.3, 0.1), (0.2, 0.5, 0.8), (0.9, 0.55, 0.1),
                 (0.6, 0.6, 0.62)]
LOAD_LOOK = [(0.62, 0.45, 0.22), (0.15, 0.3, 0.55), (0.5, 0.33, 0.18), (0.55, 0.58, 0.6),
             (0.8, 0.7, 0.1)]
# Who crosses the road in each level's roadside cut-scene: (name, body size, colour, height
# above the road, how many).
CROSSERS = [("Birds", (0.5, 0.25, 0.7), (0.15, 0.15, 0.18), 4.0, 9),
            ("Deer", (0.6, 0.9, 1.5), (0.55, 0.38, 0.2), 0.0, 5),
            ("Cattle", (0.9, 1.2, 2.0), (0.25, 0.2, 0.18), 0.0, 8),
            ("Sheep", (0.7, 0.7, 1.0), (0.92, 0.92, 0.88), 0.0, 12),
            ("Eagles", (0.7, 0.2, 1.6), (0.35, 0.25, 0.15), 7.0, 3)]


@dataclass(frozen=True)
class LevelGeometry:
    """Where a level's things stand along its road: (x, z, yaw) each, and distances along it
    (m)."""

    level: int
    path: Path2       # the road
    s_trolley: float  # the trolley's corner
    s_birds: float    # the roadside cut-scene's corner
    start: tuple      # the vehicle's start
    character: tuple  # where the character waits, beside the start
    trolley: tuple    # where the trolley waits
    attach: tuple     # where the attach point parks the vehicle
    enter: tuple      # the attach point's trigger
    birds: tuple      # the roadside cut-scene's trigger
    drop: tuple       # the depot's drop point, at the end of the road


def level_geometry(L, route):
    path = Path2(route.road)
    s_trolley = path.at[route.trolley]
    s_birds = path.at[route.birds]
    # Where the vehicle stops before the trolley, and where it is parked ahead of it, the road
    # runs due north (see Route).
    for s in (s_trolley - ENTER_BEFORE - 8, s_trolley + ATTACH_AHEAD + 8):
        yaw = path.yaw(s)
        if min(yaw, 360 - yaw) > 1e-6:
            raise LayoutError(f"level {L}: the road heads {yaw:.1f} degrees at {s:.0f} m, not "
                              "north, around the trolley")
    start = path.point(0)
    start_yaw = path.yaw(0)
    beside = left_of(start_yaw, CHARACTER_BESIDE)
    s_attach, s_enter = s_trolley + ATTACH_AHEAD, s_trolley - ENTER_BEFORE
    return LevelGeometry(
        level=L, path=path, s_trolley=s_trolley, s_birds=s_birds,
        start=(start[0], start[1], start_yaw),
        character=(start[0] + beside[0], start[1] + beside[1], start_yaw),
        trolley=(*path.point(s_trolley), path.yaw(s_trolley + 0.01)),
        attach=(*path.point(s_attach), path.yaw(s_attach)),
        enter=(*path.point(s_enter), path.yaw(s_enter)),
        birds=(*path.point(s_birds), path.yaw(s_birds)),
        drop=(*path.point(path.length), path.yaw(path.length)))


@functools.cache
def geometries():
    """Every level's geometry, in level order."""
    return tuple(level_geometry(L, route) for L, route in enumerate(LEVELS))


def level_pads(g):
    """The flat ground a level needs besides its road: (x, z, radius)."""
    return [(g.start[0], g.start[1], 14.0), (g.trolley[0], g.trolley[1], 16.0)] + side_pads(g)


def marker(name, id, xzyaw, height):
    x, z, yaw = xzyaw
    return obj(name, id=id, pos=(x, height, z), rot=(0, yaw, 0))


def trigger(name, id, tag, xzyaw, size, children=None):
    x, z, yaw = xzyaw
    return obj(name, id=id, tag=tag, pos=(x, 0, z), rot=(0, yaw, 0), comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": r3(size),
         "center": [0, size[1] / 2, 0]}],
        children=children)


def arrows(name, id, path, s_from, s_to, extra=None, active=None):
    """Guide arrows along the road from s_from to s_to, in driving order, pointing the way:
    one at each bend, where it points into the next straight, and others between them."""
    stops = [s_from] + [c for c in path.at[1:-1] if s_from + 6 < c < s_to - 6] + [s_to]
    places = [s_from]
    for a, b in zip(stops, stops[1:]):
        count = max(1, math.ceil((b - a) / ARROW_SPACING))
        places += [a + (b - a) * k / count for k in range(1, count + 1)]
    children = []
    for k, s in enumerate(places):
        x, z = path.point(s)
        children.append(obj(f"Arrow{k:02d}", template="arrow", pos=(x, 2.6, z),
                            rot=(0, path.yaw(s + 0.01), 0)))
    return obj(name, id=id, active=active, children=children + (extra or []))


def ground(g):
    pads = level_pads(g) + SHARED_PADS
    return obj("Ground", comps=[
        {"type": "TerrainCollider", "size": [GROUND_SIZE, GROUND_SIZE],
         "resolution": GROUND_RESOLUTION,
         "hillHeight": HILL_HEIGHT, "hillSize": HILL_SIZE, "seed": HILL_SEED,
         "pads": [r3(p) for p in pads], "road": [r3(p) for p in g.path.points],
         "roadWidth": ROAD_WIDTH, "flatBlend": FLAT_BLEND},
        mesh("terrain", GRASS)])


def crane_place(g):
    tx, tz, yaw = g.trolley
    right = left_of(yaw, -9.0)
    return (tx + right[0], 0, tz + right[1]), yaw


def crane(L, g):
    """The crane that stands beside the trolley, with the next load waiting at its foot."""
    base, yaw = crane_place(g)
    colour = CRANE_COLOURS[L]
    return obj("Crane", pos=base, rot=(0, yaw, 0),
               comps=[{"type": "BoxCollider", "size": [1.2, 11, 1.2], "center": [0, 5.5, 0]}],
               children=[part("Tower", (0, 5.5, 0), (0.8, 11, 0.8), colour),
                         part("Boom", (-4.5, 11.2, 0), (12, 0.6, 0.6), colour),
                         part("Counterweight", (2.5, 10.8, 0), (1.6, 1.4, 1.2), (0.3, 0.3, 0.3)),
                         part("Cabin", (0.8, 9.8, 0), (1.2, 1.2, 1.2), (0.2, 0.2, 0.22)),
                         part("Stack", (-2.5, 0.5, 0), (1.6, 1.0, 1.6), LOAD_LOOK[L])])


def crane_loading(L, g):
    """The attach point's cut-scene: the crane swings the cargo onto the trolley; the camera
    watches from the far side of the road."""
    tx, tz, yaw = g.trolley
    seconds = LEVEL_SLOTS[L].loading_seconds
    base, _ = crane_place(g)
    # The hook moves in the crane's own space: it lifts a load off the stack at the crane's
    # foot, swings it over the trolley (9 m to the crane's left) and sets it down there.
    hook_path = [(-2.5, 2.2, 0), (-2.5, 9, 0), (-9, 9, 0), (-9, 2.6, 0)]
    hook_times = [0, seconds * 0.25, seconds * 0.55, seconds * 0.85]
    side = left_of(yaw, 16.0)
    back = ahead_of(yaw, -12.0)
    camera_from = (tx + side[0] + back[0], 6.0, tz + side[1] + back[1])
    camera_to = (tx + side[0] * 0.8 - back[0] * 0.3, 5.0, tz + side[1] * 0.8 - back[1] * 0.3)
    target = (tx, 1.5, tz)
    return obj("LoadingCutScene", id=f"loading{L}", active=False, children=[
        obj("CraneHook", pos=base, rot=(0, yaw, 0), children=[
            obj("Hook", comps=[keyframes(hook_times, hook_path)], children=[
                part("Cable", (0, 1.0, 0), (0.05, 2.0, 0.05), (0.1, 0.1, 0.1)),
                part("Load", (0, -0.4, 0), (1.4, 0.8, 1.4), LOAD_LOOK[L])])]),
        shot("Shot", [0, seconds], [camera_from, camera_to], target),
        sound("Motor", "cutscene", None, play_on_awake=True, volume=0.7)])


def crossing(L, g):
    """The roadside cut-scene: animals cross the road ahead of the stopped vehicle."""
    bx, bz, yaw = g.birds
    name, size, colour, height, count = CROSSERS[L]
    seconds = LEVEL_SLOTS[L].crossing_seconds
    ahead = ahead_of(yaw, 14.0)
    centre = (bx + ahead[0], height, bz + ahead[1])
    # The herd walks from 30 m left of the road to 30 m right of it, facing that way.
    herd = []
    for k in range(count):
        dx = (k % 3) * 1.8 - 1.8 + (0.6 if k // 3 % 2 else 0)
        dz = (k // 3) * 2.2 - (count // 3) * 1.1
        members = [part("Body", (0, size[1] / 2 + (0.6 if height == 0 else 0), 0), size, colour)]
        if height == 0:
            members.append(part("Head", (0, size[1] + 0.6, size[2] / 2 + 0.2), (0.4, 0.4, 0.5),
                                colour))
            members += [part(f"Leg{j}", (sx * size[0] * 0.35, 0.3, sz * size[2] * 0.35),
                             (0.12, 0.6, 0.12), colour)
                        for j, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
        else:
            members.append(part("Wings", (0, size[1] / 2, 0), (size[2] * 2.2, 0.06, size[2] * 0.5),
                                colour))
        one = name[:-1] if name.endswith('s') else name
        herd.append(obj(f"{one}{k}", pos=(dx, 0, dz), children=members))
    across = [(-30, 0, 0), (30, 0, 0)]
    camera_back = ahead_of(yaw, -10.0)
    camera_side = left_of(yaw, 5.0)
    camera = [(bx + camera_back[0] + camera_side[0], 4.0, bz + camera_back[1] + camera_side[1]),
              (bx + camera_back[0] - camera_side[0], 3.0, bz + camera_back[1] - camera_side[1])]
    return obj("CrossingCutScene", id=f"crossing{L}", active=False, children=[
        obj(name, pos=centre, rot=(0, yaw, 0), children=[
            obj("Herd", rot=(0, 90, 0),
                comps=[keyframes([0, seconds], [(p[0], p[1], p[2]) for p in across])],
                children=herd)]),
        shot("Shot", [0, seconds], camera, [(centre[0], 1.5 + height, centre[2])] * 2),
        sound("Calls", "birds", None, play_on_awake=True, loop=True, volume=0.8)])


def fireworks(L, depot):
    """The destination's celebration: rockets rise and burst over the parked vehicle."""
    x, z, yaw = DELIVERY_VEHICLE[depot]
    colours = [(1, 0.3, 0.2), (0.3, 0.8, 1), (1, 0.9, 0.2), (0.6, 1, 0.4), (1, 0.4, 0.9)]
    rockets = []
    for k in range(4):
        ox, oz = (k - 1.5) * 7.0, 20.0 + (k % 2) * 5.0
        burst = 9.0 + 1.5 * k  # m: in view of the chase camera behind the parked vehicle
        # Each shell bursts at the top of its climb, throwing its stars out all at once; they
        # fall, trail and fade while the next shell climbs. The first bursts as the
        # celebration starts.
        stars = {"type": "ParticleEmitter", "count": 70, "lifetime": 3.0, "burst": True,
                 "box": [0.5, 0.5, 0.5], "spread": [9, 9, 9], "gravity": 2.5, "size": 0.5,
                 "endSize": 0.15, "color": r3(colours[(L + k) % 5] + (1.0,)),
                 "endColor": r3(colours[(L + k + 2) % 5] + (0.0,)), "stretch": 0.06,
                 "seed": 40 + 7 * L + k}
        rockets.append(obj(f"Rocket{k}", pos=(ox, 0, oz), children=[
            obj("Shell", comps=[mesh("cylinder", (0.9, 0.9, 0.9)),
                                keyframes([0, 0.05, 1.8, 3.0],
                                          [(0, burst, 0), (0, -5, 0), (0, 0, 0), (0, burst, 0)],
                                          loop=True)],
                scale=(0.2, 0.8, 0.2)),
            obj("Burst", pos=(0, burst, 0), comps=[stars])]))
    banner = [part("BannerLeft", (-6, 3, 6), (0.2, 6, 0.2), (0.9, 0.9, 0.9), shape="cylinder"),
              part("BannerRight", (6, 3, 6), (0.2, 6, 0.2), (0.9, 0.9, 0.9), shape="cylinder"),
              part("Banner", (0, 5.2, 6), (12, 1.4, 0.1), colours[L])]
    return obj("Celebration", id=f"celebration{L}", active=False, pos=(x, 0, z), rot=(0, yaw, 0),
               children=rockets + banner + [
                   sound("Bang", "thunder", None, play_on_awake=True, volume=0.6)])


def intro(g):
    """Level 1's opening: a flight along the whole route with the level's title."""
    path = g.path
    s_points = [0, g.s_trolley, g.s_birds, path.length]
    heights = [35, 28, 30, 45]
    times = [0, 10, 20, 31]
    positions, looks = [], []
    for s, h in zip(s_points, heights):
        x, z = path.point(s)
        back = ahead_of(path.yaw(s), -25)
        positions.append((x + back[0], h, z + back[1]))
        ax, az = path.point(min(s + 40, path.length))
        looks.append((ax, 0, az))
    caption = full_screen("IntroCaption", id="introCaption", children=[
        ui("TopBar", (0.5, 0), (0.5, 0), (0, 0), (1280, 90), colour=(0, 0, 0, 1)),
        ui("BottomBar", (0.5, 1), (0.5, 1), (0, 0), (1280, 90), colour=(0, 0, 0, 1)),
        label("Title", (0.5, 1), (0.5, 1), (0, -112), (900, 60), INTRO_TITLE, font=44,
              colour=(0.95, 0.8, 0.3)),
        label("Brief", (0.5, 1), (0.5, 1), (0, -22), (1000, 44), INTRO_BRIEF, font=24)])
    return obj("Intro", id="intro", active=False, children=[
        shot("Shot", times, positions, looks),
        caption,
        sound("Theme", "cutscene", None, play_on_awake=True, loop=True)])


def cave_place(g):
    path = g.path
    s = (g.s_trolley + g.s_birds) / 2
    x, z = path.point(s)
    yaw = path.yaw(s)
    cave = left_of(yaw, 22)
    return (x + cave[0], z + cave[1]), yaw


def cave(g):
    (x, z), yaw = cave_place(g)
    return obj("Cave", pos=(x, 0, z), rot=(0, yaw, 0),
               comps=[{"type": "BoxCollider", "size": [8, 4, 5], "center": [0, 2, 0]}],
               children=[part("Rock", (0, 2.5, 0), (9, 5, 6), (0.3, 0.28, 0.26), shape="sphere"),
                         part("Mouth", (4.3, 1.6, 0), (0.6, 2.4, 3.2), (0.02, 0.02, 0.02))])


def bats(g):
    """The bats that fly out of the cave and over the road on the first level."""
    (x, z), yaw = cave_place(g)
    flock = [obj(f"Bat{k}", pos=((k % 4) * 1.2 - 1.8, (k // 4) * 0.8, (k % 3) * 1.0), children=[
        part("Body", (0, 0, 0), (0.25, 0.2, 0.35), (0.08, 0.06, 0.08), shape="sphere"),
        part("Wings", (0, 0.05, 0), (0.9, 0.04, 0.3), (0.1, 0.08, 0.1))]) for k in range(12)]
    return obj("Bats", id="bats", active=False, pos=(x, 0, z), rot=(0, yaw, 0), children=[
        obj("Flock", pos=(4, 2.5, 0), comps=[keyframes(
            [0, 2, 4, 6], [(0, 0, 0), (22, 5, -6), (44, 8, 4), (70, 14, 0)],
            rotations=[(0, 90, 0)] * 4, loop=True)],
            children=flock),
        sound("Screech", "bats", None, play_on_awake=True, loop=True)])


def warning_sign(name, distance_before, path_s, path):
    s = max(0.0, path_s - distance_before)
    x, z = path.point(s)
    yaw = path.yaw(s)
    side = left_of(yaw, -(ROAD_WIDTH / 2 + 1.5))
    return obj(name, pos=(x + side[0], 0, z + side[1]), rot=(0, yaw + 180, 0), children=[
        part("Post", (0, 1.2, 0), (0.12, 2.4, 0.12), (0.5, 0.5, 0.5), shape="cylinder"),
        part("Board", (0, 2.5, 0), (1.2, 1.0, 0.06), (0.95, 0.75, 0.1)),
        part("Mark", (0, 2.5, -0.04), (0.2, 0.6, 0.02), (0.1, 0.1, 0.1))])


def level(L, route, g):
    path = g.path
    drop = trigger("DropPoint", f"drop{L}", "pick", g.drop, (14, 4, 10), children=[
        part("Column", (0, 6, 0), (8, 12, 8), DROP_BEACON, shape="cylinder")])
    s_after_attach = g.s_trolley + ATTACH_AHEAD + 12
    trolley_x, trolley_z, _ = g.trolley
    children = [
        ground(g),
        marker("Start", f"start{L}", g.start, 0.25),
        marker("CharacterStart", f"characterStart{L}", g.character, 0.3),
        marker("TrolleyStart", f"trolleyStart{L}", g.trolley, 0.0),
        marker("AttachPoint", f"attach{L}", g.attach, 0.25),
        trigger("AttachTrigger", f"enter{L}", "enter", g.enter, (ROAD_WIDTH + 6, 5, 3)),
        obj("AttachBeacon", id=f"beacon{L}", pos=(trolley_x, 6, trolley_z), scale=(6, 12, 6),
            comps=[mesh("cylinder", BEACON)]),
        arrows("ArrowsToTrolley", f"arrows{L}", path, 20, g.s_trolley - ENTER_BEFORE),
        # The drop point goes live with the second leg's arrows: the depot takes no delivery
        # before the trolley has been picked up.
        arrows("ArrowsToDepot", f"arrowsToDepot{L}", path, s_after_attach, path.length - 6,
               extra=[drop], active=False),
        trigger("CrossingTrigger", f"birds{L}", "BIRDS", g.birds, (ROAD_WIDTH + 6, 5, 4)),
        warning_sign("CrossingSign", 40, g.s_birds, path),
        crane(L, g),
        crane_loading(L, g),
        crossing(L, g),
        fireworks(L, route.depot),
    ]
    children.append(roadside(L, g, cave_s=(g.s_trolley + g.s_birds) / 2 if L == 0 else None))
    if L == 0:
        children += [intro(g), cave(g), bats(g)]
    return obj(f"Level{L}", id=f"level{L}", active=False, children=children)
