"""What every level shares: the two depots with the markers of the delivery, the scenery
that stands on every level's ground, the weather objects, and the templates of the scene."""

import math

from .geometry import Lcg, ahead_of, hill_height, left_of, look_euler, r3, yaw_of
from .layout import (DELIVERY_TROLLEY, DELIVERY_VEHICLE, DEPOT_A, DEPOT_B, DEPOT_RADIUS, FLAT_BLEND,
                     GROUND_SIZE, ROAD_WIDTH, SHARED_PADS)
from .levels import geometries, level_pads, marker
from .objects import ARROW, WHITE, keyframes, mesh, obj, part

ARROW_EDGE = (0.16, 0.1, 0.02)


def building(name, pos, size, colour, roof_colour, rot=None, front=-1):
    """A solid shed: walls that block, a low pitched roof of sheet metal along its length,
    and on its `front` side (-1 or 1 along its z) a big door with a loading step, windows on
    either side of it."""
    w, h, d = size
    fz = front * (d / 2 + 0.03)
    slope = 15
    rise = d / 2 * math.tan(math.radians(slope))
    slab_y = h + rise / 2 + 0.15
    roof = [part(f"Roof{side}", (0, slab_y, sz * d / 4), (w + 0.8, 0.25, d / 2 / math.cos(
        math.radians(slope)) + 0.5), roof_colour, rot=(sz * slope, 0, 0), material="SheetRoof")
        for side, sz in (("N", 1), ("S", -1))]
    # The gable ends under the roof, in two steps.
    gable = [part(f"Gable{k}", (0, h + t / 2, 0), (w - 0.02, t, depth), colour)
             for k, (t, depth) in enumerate([(rise * 0.34, d * 0.67), (rise * 0.67, d * 0.33)])]
    door = [part("Door", (0, 3.0, fz), (8, 6, 0.08), (0.22, 0.24, 0.26)),
            part("DoorFrame", (0, 6.1, fz), (8.6, 0.3, 0.12), (0.35, 0.36, 0.38)),
            part("LoadingStep", (0, 0.3, front * (d / 2 + 1.5)), (10, 0.6, 3), (0.5, 0.49, 0.46))]
    windows = [part(f"Window{k}", (x, h * 0.62, fz), (2.2, 1.3, 0.06), (0.38, 0.5, 0.58),
                    material="Glass")
               for k, x in enumerate([-w * 0.36, -w * 0.24, w * 0.24, w * 0.36])]
    return obj(name, pos=pos, rot=rot,
               comps=[{"type": "BoxCollider", "size": r3(size), "center": [0, h / 2, 0]}],
               children=[part("Walls", (0, h / 2, 0), size, colour)] + roof + gable + door
               + windows)


def props(pos, yaw):
    """What stands about a depot's yard: stacked crates on pallets, oil drums, a fuel tank."""
    crates = [part(f"Crate{k}", (x, y, z), (1.2, 1.2, 1.2), (0.55, 0.4, 0.24), material="Planks")
              for k, (x, y, z) in enumerate([(0, 0.75, 0), (1.3, 0.75, 0.1), (0.6, 1.95, 0),
                                             (-1.4, 0.75, -0.2)])]
    drums = [part(f"Drum{k}", (4 + 0.7 * (k % 2), 0.45, -1 + 0.75 * (k // 2)), (0.6, 0.9, 0.6),
                  colour, shape="cylinder")
             for k, colour in enumerate([(0.7, 0.15, 0.1), (0.15, 0.3, 0.6), (0.7, 0.15, 0.1)])]
    tank = [part("Tank", (-5, 1.3, 0), (2.2, 4.4, 2.2), (0.85, 0.86, 0.82), rot=(90, 0, 0),
                 shape="cylinder"),
            part("TankLegs", (-5, 0.3, 0), (1.6, 0.6, 3.4), (0.3, 0.3, 0.32))]
    return obj("Props", pos=pos, rot=(0, yaw, 0), children=[
        part("Pallet", (0.3, 0.08, 0), (3.2, 0.16, 1.4), (0.6, 0.48, 0.3))] + crates + drums
        + tank)


def runs_round(posts):
    """The runs of neighbouring posts round a circle ((x, z) each), broken at every gap
    (None)."""
    if None not in posts:
        return [posts + posts[:1]]
    start = posts.index(None)
    runs, run = [], []
    for post in posts[start + 1:] + posts[:start + 1]:
        if post is None:
            runs.append(run)
            run = []
        else:
            run.append(post)
    return [r for r in runs if len(r) > 1]


def fence_rails(name, posts, height, colour):
    """Rails from each post to the next along `posts` ((x, z) each, in order)."""
    rails = []
    for k, ((ax, az), (bx, bz)) in enumerate(zip(posts, posts[1:])):
        length = math.hypot(bx - ax, bz - az)
        for level, y in (("Low", height * 0.4), ("High", height * 0.85)):
            rails.append(part(f"{name}{k}{level}", ((ax + bx) / 2, y, (az + bz) / 2),
                              (0.1, 0.14, length), colour, rot=(0, yaw_of(bx - ax, bz - az), 0),
                              material="Planks"))
    return rails


def parking_bay(name, xzyaw, length):
    x, z, yaw = xzyaw
    return obj(name, pos=(x, 0.03, z), rot=(0, yaw, 0), children=[
        part("LineL", (-1.8, 0, 0), (0.15, 0.02, length), WHITE),
        part("LineR", (1.8, 0, 0), (0.15, 0.02, length), WHITE)])


def depot(name, centre, slot, shed_side, sign_colour, sign_id):
    """A depot: its gravel yard, a warehouse beside the parking bays (on the side no road
    comes from) with its door to them, the bays with the markers of the delivery, a sign,
    crates and drums, and a fence of posts and rails with a gap for each road."""
    cx, cz = centre
    vx, vz, vyaw = DELIVERY_VEHICLE[slot]
    ahead = ahead_of(vyaw, 10)
    side = left_of(vyaw, 14 * shed_side)
    shed_pos = (vx + side[0], 0, vz + side[1])
    sign_pos = (vx + ahead[0] - side[0] * 0.5, 0, vz + ahead[1] - side[1] * 0.5)
    back = ahead_of(vyaw, -16)
    props_pos = (vx + side[0] * 0.7 + back[0], 0, vz + side[1] * 0.7 + back[1])
    children = [
        part("Yard", (cx, 0.012, cz), (2 * DEPOT_RADIUS - 6, 0.02, 2 * DEPOT_RADIUS - 6),
             (0.5, 0.47, 0.42), shape="cylinder", material="Gravel"),
        # Its long side runs along the parked vehicle.
        building("Warehouse", shed_pos, (24, 9, 12), (0.62, 0.6, 0.54), (0.4, 0.2, 0.15),
                 rot=(0, vyaw - 90, 0), front=-shed_side),
        parking_bay("VehicleBayLines", DELIVERY_VEHICLE[slot], 10),
        parking_bay("TrolleyBayLines", DELIVERY_TROLLEY[slot], 4),
        marker("VehicleBay", f"vehicleBay{slot}", DELIVERY_VEHICLE[slot], 0.25),
        marker("TrolleyBay", f"trolleyBay{slot}", DELIVERY_TROLLEY[slot], 0.0),
        obj("Sign", id=sign_id, pos=sign_pos, rot=(0, vyaw + 180, 0), children=[
            part("PostL", (-2, 2, 0), (0.2, 4, 0.2), (0.3, 0.3, 0.3), shape="cylinder"),
            part("PostR", (2, 2, 0), (0.2, 4, 0.2), (0.3, 0.3, 0.3), shape="cylinder"),
            part("Board", (0, 4.2, 0), (5, 1.4, 0.15), sign_colour),
            part("Stripe", (0, 4.2, -0.09), (4.4, 0.3, 0.04), (0.95, 0.95, 0.9))]),
        props(props_pos, vyaw),
    ]
    roads = [g.path for g in geometries()]
    posts = []
    for k in range(24):
        a = math.radians(15 * k)
        fx, fz = cx + math.sin(a) * (DEPOT_RADIUS - 2), cz + math.cos(a) * (DEPOT_RADIUS - 2)
        if any(road.distance_to(fx, fz) < ROAD_WIDTH for road in roads):
            posts.append(None)  # the gate of a road
            continue
        posts.append((fx, fz))
        children.append(part(f"FencePost{k}", (fx, 0.8, fz), (0.25, 1.6, 0.25),
                             (0.45, 0.32, 0.2), shape="cylinder"))
    for k, run in enumerate(runs_round(posts)):
        children += fence_rails(f"Rail{k}_", run, 1.6, (0.5, 0.36, 0.22))
    return obj(name, children=children)


SUN_FROM = (0.45, 0.62, -0.64)  # the way to the sun: south-east and high, behind a driver


def sun(name, id, height, colour, light, intensity, active=None):
    """The weather's sun or glow in the sky, and the light it casts on everything below."""
    x, y, z = (c * height / SUN_FROM[1] for c in SUN_FROM)
    return obj(name, id=id, active=active, pos=(x, y, z), rot=look_euler((x, y, z), (0, 0, 0)),
               scale=(40, 40, 40), comps=[
                   mesh("sphere", colour),
                   {"type": "Light", "kind": "directional", "color": r3(light),
                    "intensity": intensity}])


def windmill(at=SHARED_PADS[2][:2], id="windmill"):
    x, z = at
    turning = keyframes([0, 2, 4], rotations=[(0, 0, 0), (0, 0, 180), (0, 0, 360)], loop=True)
    return obj("Windmill", id=id, pos=(x, 0, z), children=[
        part("Tower", (0, 7, 0), (2.2, 14, 2.2), (0.85, 0.85, 0.82), shape="cylinder"),
        part("Cap", (0, 14.5, 0), (2.6, 1.4, 2.6), (0.5, 0.2, 0.15)),
        obj("Rotor", pos=(0, 14.5, 1.5), comps=[turning],
            children=[part(f"Blade{k}", (0, 0, 0), (0.6, 9, 0.08), (0.9, 0.9, 0.88),
                           rot=(0, 0, 45 + 90 * k))
                      for k in range(4)])])


def tractor():
    x, z, r = SHARED_PADS[3]
    loop = [(x + r * 0.6 * math.sin(math.radians(a)), 0, z + r * 0.6 * math.cos(math.radians(a)))
            for a in range(0, 361, 45)]
    turns = [(0, (a + 90) % 360, 0) for a in range(0, 361, 45)]
    # Unwrap the headings so that the tractor turns the short way round each corner.
    for k in range(1, len(turns)):
        while turns[k][1] < turns[k - 1][1]:
            turns[k] = (0, turns[k][1] + 360, 0)
    tyre = (0.08, 0.08, 0.08)
    rounds = keyframes([k * 4.0 for k in range(len(loop))], loop, turns, loop=True)
    return obj("Tractor", id="tractor", children=[
        part("Field", (x, 0.02, z), (2 * r - 4, 0.04, 2 * r - 4), (0.55, 0.45, 0.2),
             shape="cylinder"),
        obj("Machine", comps=[rounds], children=[
            part("Body", (0, 1.2, 0), (1.6, 1.0, 3.0), (0.2, 0.55, 0.2)),
            part("Cab", (0, 2.2, -0.5), (1.4, 1.2, 1.4), (0.2, 0.55, 0.2)),
            part("BigWheelL", (-0.9, 0.8, -0.8), (1.6, 0.4, 1.6), tyre, rot=(0, 0, 90),
                 shape="cylinder"),
            part("BigWheelR", (0.9, 0.8, -0.8), (1.6, 0.4, 1.6), tyre, rot=(0, 0, 90),
                 shape="cylinder"),
            part("FrontWheels", (0, 0.45, 1.0), (2.0, 0.9, 0.9), tyre, shape="cylinder",
                 rot=(0, 0, 90))])])


def flag():
    vx, vz, vyaw = DELIVERY_VEHICLE[1]
    side = left_of(vyaw, -12)
    waving = keyframes([0, 0.8, 1.6], rotations=[(0, -12, 0), (0, 12, 0), (0, -12, 0)], loop=True)
    return obj("DepotFlag", id="depotFlag", pos=(vx + side[0], 0, vz + side[1]), children=[
        part("Pole", (0, 4, 0), (0.15, 8, 0.15), (0.8, 0.8, 0.8), shape="cylinder"),
        obj("Cloth", pos=(0, 7.3, 0), comps=[waving],
            children=[part("Flag", (0.9, 0, 0), (1.8, 1.1, 0.04), (0.1, 0.35, 0.8))])])


def clouds(name, id, colour, height, count, seed, active):
    """Heaps of cloud: each a few billows of about one size piled side by side and on top of
    one another, lit from above and greyer below like any solid, so that they stand out from
    the sky painted behind them."""
    rng = Lcg(seed)
    heaps = []
    for k in range(count):
        x, z = rng.uniform(-280, 280), rng.uniform(-280, 280)
        y = height + rng.uniform(-8, 8)
        w = rng.uniform(36, 60)
        # (across, up, along, size) of each billow, as parts of the heap's width.
        billows = [(0, 0, 0, 0.5), (-0.3, -0.06, 0.05, 0.38), (0.32, -0.05, -0.04, 0.36),
                   (0.05, -0.04, 0.28, 0.32), (-0.08, 0.16, -0.06, 0.32)]
        parts = [part(f"Billow{b}", (bx * w, by * w, bz * w), (s * w, s * w * 0.62, s * w * 0.85),
                      colour, shape="sphere")
                 for b, (bx, by, bz, s) in enumerate(billows)]
        heaps.append(obj(f"Cloud{k}", pos=(x, y, z), rot=(0, rng.uniform(0, 360), 0),
                         children=parts))
    drift = keyframes([0, 60, 120], [(0, 0, 0), (40, 0, 15), (0, 0, 0)], loop=True)
    return obj(name, id=id, active=active, children=[
        obj("Drift", comps=[drift], children=heaps)])


def streaks(name, id, colour, size, fall, seconds, count, seed, active):
    """Rain or blown dust close to a camera: particles that fall (or blow) through its view,
    each drawn `size` across and as long as its streak."""
    speed = math.hypot(*fall) / seconds
    return obj(name, id=id, active=active, pos=(0, 0, 8), comps=[{
        "type": "ParticleEmitter", "count": count * 10, "lifetime": seconds,
        "box": [14, 6, 12], "velocity": r3((fall[0] / seconds, fall[1] / seconds, 0)),
        "size": min(size), "endSize": min(size), "color": r3(colour), "endColor": r3(colour),
        "stretch": round(max(size) / speed, 4), "seed": seed}])


def weather_near_camera(prefix, seed):
    """The three weathers as seen close up: pollen on a fine day, blown dust in the storm,
    rain streaks in the rain."""
    return [
        streaks("Pollen", f"{prefix}Day", (1.0, 0.97, 0.75, 0.8), (0.06, 0.06, 0.06), (1.5, 0.6),
                6.0, 14, seed, True),
        streaks("BlowingDust", f"{prefix}Storm", (0.65, 0.52, 0.35, 0.6), (0.8, 0.05, 0.05),
                (16, -1), 0.8, 30, seed + 1, False),
        streaks("Rain", f"{prefix}Rain", (0.7, 0.8, 0.95, 0.6), (0.02, 0.7, 0.02), (0.4, -8), 0.5,
                40, seed + 2, False),
    ]


def swallows():
    circling = keyframes([0, 4, 8, 12],
                         rotations=[(0, 0, 0), (0, 120, 0), (0, 240, 0), (0, 360, 0)], loop=True)
    return obj("Swallows", id="groundDay", children=[
        obj("Circle", pos=(DEPOT_A[0], 18, DEPOT_A[1]), comps=[circling],
            children=[part(f"Swallow{k}", (math.sin(k) * 12, k % 3, math.cos(k) * 12),
                           (0.6, 0.08, 0.3), (0.1, 0.1, 0.12))
                      for k in range(6)])])


def tumbleweeds():
    """Across the flat yards of the depots, where nothing stands in their way."""
    weeds = []
    for k, (c, dz) in enumerate([(DEPOT_A, -18), (DEPOT_A, 20), (DEPOT_B, -16), (DEPOT_B, 14)]):
        start, end = (c[0] - 25, 0.6, c[1] + dz), (c[0] + 25, 0.6, c[1] + dz + 6)
        weeds.append(obj(f"Tumbleweed{k}", pos=start, comps=[
            keyframes([0, 4], [start, end], [(0, 0, 0), (0, 0, -720)], loop=True)],
            children=[part("Ball", (0, 0, 0), (1.2, 1.2, 1.2), (0.55, 0.45, 0.25),
                           shape="sphere")]))
    return obj("Tumbleweeds", id="groundStorm", active=False, children=weeds)


def puddles():
    places = [(DEPOT_A, -10, 8), (DEPOT_A, 12, -6), (DEPOT_B, 8, 10), (DEPOT_B, -12, -4),
              (DEPOT_A, -2, -14), (DEPOT_B, 0, 16)]
    return obj("Puddles", id="groundRain", active=False, children=[
        part(f"Puddle{k}", (c[0] + dx, 0.05, c[1] + dz), (4 + k % 3, 0.02, 3),
             (0.3, 0.38, 0.5, 0.8), shape="cylinder")
        for k, (c, dx, dz) in enumerate(places)])


def world():
    return obj("World", id="world", children=[
        depot("NorthDepot", DEPOT_A, 0, 1, (0.85, 0.2, 0.15), "depotSignA"),
        depot("SouthDepot", DEPOT_B, 1, -1, (0.15, 0.4, 0.8), "depotSignB"),
        windmill(),
        tractor(),
        flag(),
        # Turns whichever sky the weather has put up.
        obj("SkyTurner", comps=[{"type": "skyBox", "rotationSpeed": 2, "repeatRate": 0.02}]),
        obj("Weather", children=[
            sun("Sun", "sunDay", 300, (1.0, 0.95, 0.7), (1.0, 0.94, 0.82), 1.1),
            sun("StormGlow", "sunStorm", 200, (0.55, 0.45, 0.35), (0.9, 0.72, 0.55), 0.55,
                active=False),
            sun("RainGlow", "sunRain", 240, (0.7, 0.72, 0.75), (0.75, 0.8, 0.9), 0.6,
                active=False),
            clouds("FairClouds", "skyDay", (0.98, 0.98, 1.0), 120, 10, 101, True),
            clouds("StormClouds", "skyStorm", (0.34, 0.31, 0.29), 75, 18, 102, False),
            clouds("RainClouds", "skyRain", (0.55, 0.57, 0.61), 90, 16, 103, False),
            swallows(),
            tumbleweeds(),
            puddles(),
        ]),
    ])


def scenery():
    """The environment copied into the scene when it loads: trees and rocks on the hills,
    kept clear of every level's road and pads so that no level finds them in its way."""
    roads = [g.path for g in geometries()]
    pads = SHARED_PADS + [p for g in geometries() for p in level_pads(g)]
    clear_of_road = ROAD_WIDTH / 2 + FLAT_BLEND + 4
    rng = Lcg(2024)
    items = []
    step = 26.0
    n = int(GROUND_SIZE // step)
    for i in range(n):
        for j in range(n):
            x = -GROUND_SIZE / 2 + 20 + i * step + rng.uniform(-9, 9)
            z = -GROUND_SIZE / 2 + 20 + j * step + rng.uniform(-9, 9)
            kind = rng.next()
            if abs(x) > 300 or abs(z) > 300 or kind > 0.42:
                continue
            if any(road.distance_to(x, z) < clear_of_road for road in roads):
                continue
            if any(math.hypot(x - px, z - pz) < pr + FLAT_BLEND + 3 for px, pz, pr in pads):
                continue
            y = hill_height(x, z) - 0.3
            turn = rng.uniform(0, 360)
            template = "tree" if kind < 0.22 else "pine" if kind < 0.36 else "rock"
            items.append(obj(f"{template.capitalize()}{len(items)}", template=template,
                             pos=(x, y, z), rot=(0, turn, 0)))
    return obj("Templates", active=False, children=[
        obj("Environment", id="environment", children=items)])


TEMPLATES = {
    # A broadleaf: a trunk with a crown of three heaped billows in two greens.
    "tree": obj("Tree", comps=[{"type": "CapsuleCollider", "radius": 0.35, "height": 5,
                                "center": [0, 2.5, 0]}],
                children=[part("Trunk", (0, 2, 0), (0.5, 4, 0.5), (0.4, 0.28, 0.16),
                               shape="cylinder"),
                          part("Crown", (0, 5.3, 0), (4.2, 3.6, 4.2), (0.22, 0.45, 0.18),
                               shape="sphere"),
                          part("CrownSide", (0.9, 4.7, 0.6), (2.8, 2.4, 2.8), (0.27, 0.5, 0.2),
                               shape="sphere"),
                          part("CrownTop", (-0.5, 6.6, -0.3), (2.6, 2.2, 2.6), (0.3, 0.55, 0.22),
                               shape="sphere")]),
    # A conifer: tiers narrowing to its tip.
    "pine": obj("Pine", comps=[{"type": "CapsuleCollider", "radius": 0.3, "height": 6,
                                "center": [0, 3, 0]}],
                children=[part("Trunk", (0, 2.5, 0), (0.4, 5, 0.4), (0.35, 0.24, 0.14),
                               shape="cylinder"),
                          part("Lower", (0, 3.2, 0), (3.8, 1.8, 3.8), (0.1, 0.3, 0.15),
                               shape="sphere"),
                          part("Middle", (0, 4.6, 0), (2.9, 1.7, 2.9), (0.11, 0.33, 0.16),
                               shape="sphere"),
                          part("Upper", (0, 5.9, 0), (1.9, 1.7, 1.9), (0.12, 0.36, 0.17),
                               shape="sphere"),
                          part("Tip", (0, 7.0, 0), (0.8, 1.4, 0.8), (0.13, 0.38, 0.18),
                               shape="sphere")]),
    "rock": obj("Rock", comps=[{"type": "BoxCollider", "size": [2.4, 1.4, 2.0],
                                "center": [0, 0.7, 0]}],
                children=[part("Stone", (0, 0.6, 0), (3.0, 1.8, 2.5), (0.48, 0.46, 0.44),
                               shape="sphere"),
                          part("Chip", (1.3, 0.3, 0.7), (1.3, 0.8, 1.1), (0.42, 0.41, 0.4),
                               shape="sphere")]),
    # A guide arrow: a glowing arrow tilted up towards the driver behind it, edged in dark
    # so that it stays clear against a bright sky.
    "arrow": obj("Arrow", children=[
        obj("Chevron", rot=(-35, 0, 0), children=[
            part("Shaft", (0, 0, -0.45), (0.6, 0.22, 1.5), ARROW, material="ArrowGlow"),
            part("Head", (0, 0, 0.4), (1.2, 0.22, 1.2), ARROW, rot=(0, 45, 0),
                 material="ArrowGlow"),
            part("ShaftEdge", (0, -0.05, -0.5), (0.85, 0.16, 1.7), ARROW_EDGE),
            part("HeadEdge", (0, -0.05, 0.4), (1.5, 0.16, 1.5), ARROW_EDGE, rot=(0, 45, 0))])]),
}
