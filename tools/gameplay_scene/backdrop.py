"""The menus' backdrop: a valley of its own, far from everything else in the menu scenes,
with a road through it, a depot shed, a windmill, trees, and a logging truck on the road with
the trolley in tow, under clouds and the sun; a camera looks over it, drifting slowly. The
splash, the main menu and the level selection show it behind their words and panels, each
from its own camera."""

import math

from .geometry import Lcg, Path2, hill_height, look_euler, r3, yaw_of
from .layout import FLAT_BLEND, HILL_HEIGHT, HILL_SEED, HILL_SIZE, VEHICLES
from .objects import GRASS, keyframes, mesh, obj, part
from .vehicles import CARGO, TROLLEY_LENGTH, TROLLEY_WHEEL, hub
from .world import building, clouds, sun, windmill

ORIGIN = (0, 0, 2000)  # m: out of sight of the garage's showroom at the main menu's origin
SIZE = 420.0           # m across
ROAD = [(-210, -60), (-90, -20), (-20, 0), (40, 22), (120, 40), (210, 90)]
ROAD_WIDTH = 9.0
TRUCK = 3            # which vehicle of the garage hauls the trolley
TRUCK_AT = 184.0     # m along the road: close before the menu's camera
DEPOT = (62.0, 58.0, 22.0)  # x, z, radius of its yard
MILL = (-70.0, 45.0)
# Where each menu's camera drifts between, and what it looks at.
CAMERAS = {
    "menu": ([(-48, 16, -40), (-36, 13, -52)], (18, 3, 18)),
    "levels": ([(6, 30, -72), (26, 28, -78)], (48, 0, 40)),
    "splash": ([(-64, 3.5, -19), (-60, 3.8, -22)], (-30, 8, -3)),
}


def truck(path):
    """The logging truck standing on the road, the trolley hitched behind it with logs."""
    v = VEHICLES[TRUCK]
    x, z = path.point(TRUCK_AT)
    yaw = path.yaw(TRUCK_AT) + 180  # coming down the road, towards the camera
    parts = [part(p.name, p.pos, p.size, p.colour, rot=p.rot, shape=p.shape,
                  material=p.material) for p in v.body]
    for axle, (ax, ay, az) in enumerate(v.wheels.axles):
        for side, sx in (("L", ax), ("R", -ax)):
            r, w = v.wheels.radius, v.wheels.width
            parts.append(obj(f"Wheel{axle}{side}", pos=(sx, r, az), rot=(0, 0, 90),
                             scale=(2 * r, w, 2 * r),
                             comps=[mesh("cylinder", (0.08, 0.08, 0.08))], children=hub(r, w)))
    tail = min(p.pos[2] - p.size[2] / 2 for p in v.body)
    trolley_z = tail - 3.4
    r = TROLLEY_WHEEL["radius"]
    trolley = [part("Bed", (0, 0.75, 0), (1.8, 0.3, TROLLEY_LENGTH), (0.5, 0.35, 0.2)),
               part("Drawbar", (0, 0.55, 2.05), (0.12, 0.12, 1.1), (0.15, 0.15, 0.15))]
    trolley += [obj(f"Wheel{side}", pos=(sx, r, 0), rot=(0, 0, 90),
                    scale=(2 * r, TROLLEY_WHEEL["width"], 2 * r),
                    comps=[mesh("cylinder", (0.08, 0.08, 0.08))],
                    children=hub(r, TROLLEY_WHEEL["width"]))
                for side, sx in (("L", -1.0), ("R", 1.0))]
    trolley += CARGO[2][1]
    return obj("Truck", pos=(x, 0.02, z), rot=(0, yaw, 0), children=parts + [
        obj("Trolley", pos=(0, 0, trolley_z), children=trolley)])


TEMPLATES = {
    "valleyTree": obj("Tree", children=[
        part("Trunk", (0, 2, 0), (0.5, 4, 0.5), (0.4, 0.28, 0.16), shape="cylinder"),
        part("Crown", (0, 5.3, 0), (4.4, 3.8, 4.4), (0.22, 0.45, 0.18), shape="sphere"),
        part("CrownTop", (-0.4, 6.6, 0.3), (2.8, 2.4, 2.8), (0.28, 0.53, 0.21), shape="sphere")]),
    "valleyPine": obj("Pine", children=[
        part("Trunk", (0, 2.5, 0), (0.4, 5, 0.4), (0.35, 0.24, 0.14), shape="cylinder")] + [
        part(f"Tier{t}", (0, 3.2 + 1.4 * t, 0), (w, 1.8, w), (0.1, 0.3 + 0.03 * t, 0.15),
             shape="sphere")
        for t, w in enumerate([3.8, 2.9, 1.9, 0.8])]),
}


def trees(path):
    """Broadleaves and conifers on the hills, off the road and the yards."""
    rng = Lcg(77)
    items = []
    for _ in range(90):
        x, z = rng.uniform(-SIZE / 2 + 10, SIZE / 2 - 10), rng.uniform(-SIZE / 2 + 10, 160)
        kind = "valleyTree" if rng.next() < 0.55 else "valleyPine"
        if path.distance_to(x, z) < ROAD_WIDTH / 2 + FLAT_BLEND + 3:
            continue
        if any(math.hypot(x - px, z - pz) < pr + FLAT_BLEND for px, pz, pr in pads()):
            continue
        items.append(obj(f"Tree{len(items)}", template=kind, pos=(x, hill_height(x, z) - 0.3, z),
                         rot=(0, rng.uniform(0, 360), 0)))
    return obj("Trees", children=items)


def pads():
    """The flat ground besides the road: the depot's yard and the windmill's foot."""
    return [DEPOT, (MILL[0], MILL[1], 10.0)]


def backdrop(camera):
    """The backdrop with the camera of `camera` ("splash", "menu" or "levels")."""
    path = Path2(ROAD)
    (a, b), look_at = CAMERAS[camera]
    times = [0, 20, 40]
    positions = [a, b, a]
    view = keyframes(times, positions, [look_euler(p, look_at) for p in positions], loop=True)
    dx, dz, dr = DEPOT
    shed_yaw = yaw_of(*(ROAD[4][0] - ROAD[3][0], ROAD[4][1] - ROAD[3][1]))
    ground = obj("Ground", comps=[
        {"type": "TerrainCollider", "size": [SIZE, SIZE], "resolution": 113,
         "hillHeight": HILL_HEIGHT, "hillSize": HILL_SIZE, "seed": HILL_SEED,
         "pads": [r3(p) for p in pads()], "road": [r3(p) for p in ROAD],
         "roadWidth": ROAD_WIDTH, "flatBlend": FLAT_BLEND},
        mesh("terrain", GRASS)])
    return obj("Backdrop", pos=ORIGIN, children=[
        ground,
        obj("Camera", pos=a, comps=[{"type": "CharacterCamera", "target": None,
                                     "fieldOfView": 50}, view]),
        sun("Sun", None, 300, (1.0, 0.95, 0.7), (1.0, 0.94, 0.82), 1.1),
        clouds("Clouds", None, (0.98, 0.98, 1.0), 110, 8, 404, None),
        part("Yard", (dx, 0.012, dz), (2 * dr - 4, 0.02, 2 * dr - 4), (0.5, 0.47, 0.42),
             shape="cylinder", material="Gravel"),
        building("Shed", (dx + 4, 0, dz + 6), (20, 8, 11), (0.62, 0.6, 0.54), (0.4, 0.2, 0.15),
                 rot=(0, shed_yaw, 0), front=-1),
        windmill(MILL, None),
        truck(path),
        trees(path),
    ])
