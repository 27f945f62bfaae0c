"""What lines each route besides its markers and cut-scenes: coins and pick-ups on the road,
mud and the windscreen splash on the first two levels, the bat cave's trigger on the first,
the river and the cliff edge beside the road, the farm dog with its ball and the farm track
with its traffic hold. Later levels put the river and the cliff closer to the road and
scatter more coins."""

import math

from .geometry import ahead_of, left_of, r3, yaw_of
from .layout import ATTACH_AHEAD, ENTER_BEFORE, ROAD_WIDTH
from .objects import keyframes, mesh, obj, part, sound
from .slots import LEVEL_SLOTS

COIN = (1.0, 0.8, 0.15)
COIN_FACE = (0.85, 0.55, 0.08)
MUD = (0.3, 0.21, 0.1)
WATER = (0.18, 0.38, 0.6, 0.85)
ROCK = (0.42, 0.4, 0.37)
COIN_SPACING = [60, 55, 50, 45, 40]     # m along the road between coins, by level
HAZARD_OFFSET = [17, 15, 14, 13, 12]    # m from the road's centre to the hazards' near edge
MUD_LENGTH = 12.0                       # m of road
YARD_BESIDE = 30.0                      # m from the road's centre to the farm yard's middle
YARD_RADIUS = 12.0
TRACK_BESIDE = 34.0                     # m from the road's centre to the farm track's gate line
TRACK_HALF_LENGTH = 15.0                # m along the road either way from the gate
TRACK_WIDTH = 5.0                       # m from the gate line towards the road
FENCE_CLEAR = 5.0                       # m from the track to the paddock fence


def across(name, tag, path, s, length, children=None, id=None, height=4.0):
    """A trigger volume across the whole road at distance s, `length` m along it."""
    x, z = path.point(s)
    return obj(name, id=id, tag=tag, pos=(x, 0, z), rot=(0, path.yaw(s), 0), comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [ROAD_WIDTH + 2, height, length],
         "center": [0, height / 2, 0]}], children=children)


def beside(path, s, distance):
    """(x, z) `distance` m to the left of the road at s (negative: to the right)."""
    x, z = path.point(s)
    d = left_of(path.yaw(s), distance)
    return x + d[0], z + d[1]


def coin(name, tag, path, s, lateral):
    """A coin standing on its edge and turning over the road, in a soft glow. Taking it hides
    its first two children: the coin and the glow."""
    x, z = beside(path, s, lateral)
    return obj(name, tag=tag, pos=(x, 0, z), comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [2.5, 3, 2.5], "center": [0, 1.5, 0]},
        {"type": "AudioSource", "clip": "coin", "loop": False, "playOnAwake": False,
         "volume": 1.0}],
        children=[
            obj("Disc", pos=(0, 1.5, 0), rot=(90, 0, 0), scale=(1.2, 0.16, 1.2), comps=[
                mesh("cylinder", COIN, material="Gold"),
                keyframes([0, 1, 2], rotations=[(90, 0, 0), (90, 180, 0), (90, 360, 0)],
                          loop=True)],
                children=[part("Face", (0, 0, 0), (0.8, 0.2, 0.8), COIN_FACE, shape="cylinder")]),
            part("Glow", (0, 1.5, 0), (1.9, 1.9, 1.9), (1.0, 0.9, 0.4, 0.22), shape="sphere")])


def keep_clear(s, busy, margin=15.0):
    return all(abs(s - b) > margin for b in busy)


def coins(L, g, busy):
    """Coins along the road, off the stops; the last one before the depot is "Coinlast"."""
    path = g.path
    spots = []
    s = 35.0
    while s < path.length - 30:
        if keep_clear(s, busy):
            spots.append(s)
        s += COIN_SPACING[L]
    children = [coin(f"Coin{k:02d}", "Coin", path, s, 1.5 if k % 2 else -1.5)
                for k, s in enumerate(spots[:-1])]
    children.append(coin("CoinLast", "Coinlast", path, spots[-1], 0))
    return obj("Coins", children=children)


def on_straight(path, s, clear=15.0):
    """The first distance from s on that is `clear` m from every corner, where a driver keeps
    to the road instead of cutting across."""
    corners = path.at[1:-1]
    while any(abs(s - c) < clear for c in corners):
        s += 1.0
    return s


def pickup_places(g):
    return [on_straight(g.path, g.s_trolley + ATTACH_AHEAD + 30),
            on_straight(g.path, g.s_birds + 45)]


def pickups(L, g):
    """Coin pick-ups a vehicle collects by driving through them."""
    path = g.path
    children = []
    for k, s in enumerate(pickup_places(g)):
        x, z = path.point(s)
        ref = f"pickup{L}_{k}"
        children.append(obj(f"Pickup{k}", pos=(x, 0, z), rot=(0, path.yaw(s), 0), comps=[
            {"type": "BoxCollider", "isTrigger": True, "size": [ROAD_WIDTH, 3, 2],
             "center": [0, 1.5, 0]},
            {"type": "cons", "Coins": f"#{ref}Coin", "Particles": f"#{ref}Sparks",
             "sound": f"#{ref}Sound"}],
            children=[
                obj("Coin", id=f"{ref}Coin", children=[
                    part(f"Stack{j}", (dx, 0.6, 0), (0.8, 0.5, 0.8), COIN, shape="cylinder")
                    for j, dx in enumerate([-2.5, 0, 2.5])]),
                obj("Sparks", id=f"{ref}Sparks", active=False, pos=(0, 0.8, 0), comps=[{
                    "type": "ParticleEmitter", "count": 60, "lifetime": 0.9,
                    "box": [ROAD_WIDTH - 2, 0.6, 1], "velocity": [0, 4, 0],
                    "spread": [1.5, 1.5, 1.5],
                    "gravity": 4, "size": 0.25, "endSize": 0.05, "color": [1, 0.95, 0.5, 1],
                    "endColor": [1, 0.7, 0.2, 0], "seed": 60 + 2 * L + k}]),
                sound("Sound", "coin", f"{ref}Sound")]))
    return obj("Pickups", children=children)


def mud(g):
    """A stretch of wet mud across the road, its edges uneven, churned into ruts, with pools
    of water standing in it."""
    path = g.path
    s = 55.0
    slabs = [part("Mud", (0, 0.04, 0), (ROAD_WIDTH + 1, 0.05, MUD_LENGTH), MUD, material="WetMud"),
             part("SpillL", (-ROAD_WIDTH / 2, 0.02, 1.0), (3.2, 0.03, MUD_LENGTH * 0.7), MUD,
                  rot=(0, 12, 0), material="WetMud"),
             part("SpillR", (ROAD_WIDTH / 2, 0.02, -0.8), (3.0, 0.03, MUD_LENGTH * 0.6), MUD,
                  rot=(0, -9, 0), material="WetMud")]
    ruts = [part(f"Rut{side}", (sx * 1.1, 0.07, 0), (0.6, 0.02, MUD_LENGTH - 1), (0.2, 0.13, 0.06))
            for side, sx in (("L", -1), ("R", 1))]
    places = [(-2.6, -3, 1.6, 2.6, 20), (2.4, 2.5, 2.0, 1.4, -15), (0.2, -0.5, 1.0, 1.6, 35)]
    pools = [part(f"Pool{k}", (x, 0.095, z), (w, 0.02, d), (0.25, 0.22, 0.17, 0.8),
                  rot=(0, turn, 0))
             for k, (x, z, w, d, turn) in enumerate(places)]
    return across("MudPatch", "mud", path, s, MUD_LENGTH, height=2.0,
                  children=slabs + ruts + pools), s


def splash(g):
    """The deep puddle that throws mud onto the windscreen."""
    path = g.path
    s = g.s_birds + 25
    return across("Puddle", "GUP", path, s, 3.0, children=[
        part("Water", (0, 0.05, 0), (ROAD_WIDTH, 0.04, 3.0), (0.32, 0.24, 0.14, 0.9))]), s


def bat_trigger(g, cave_s):
    return across("BatTrigger", "BAT", g.path, cave_s, 3.0)


def straight(path, index, trim=14.0):
    """The middle of road segment `index`, as (s_from, s_to), `trim` m clear of its corners."""
    return path.at[index] + trim, path.at[index + 1] - trim


def hazard_strip(name, look, path, s_from, s_to, offset, width):
    """A failure volume `width` m wide along the road, its near edge `offset` m from the centre
    (positive: to the left)."""
    s = (s_from + s_to) / 2
    length = s_to - s_from
    side = 1 if offset > 0 else -1
    x, z = beside(path, s, offset + side * width / 2)
    return obj(name, tag="fail", pos=(x, 0, z), rot=(0, path.yaw(s), 0), comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [width, 6, length],
         "center": [0, 2.0, 0]}],
        children=look(width, length))


RIVER_FLOW = [0, -0.4]  # texture units per second: the ripples run downstream


def river_look(width, length):
    """Rippling water running downstream between earth banks, reeds along its near side and
    stones in the shallows."""
    reeds = [part(f"Reeds{k}", (-width / 2 + 0.6 + 0.5 * (k % 2), 0.5,
                                -length / 2 + 4 + k * (length - 8) / 7), (0.5, 1.0, 1.6),
                  (0.45, 0.55, 0.2), shape="cylinder")
             for k in range(8)]
    stones = [part(f"Stone{k}", (x * width, 0.1, z * length), (1.1, 0.5, 0.9), ROCK,
                   shape="sphere")
              for k, (x, z) in enumerate([(0.1, -0.3), (-0.2, 0.15), (0.3, 0.35)])]
    return [obj("Water", pos=(0, 0.06, 0), scale=(width, 0.05, length), comps=[
                mesh("box", WATER, material="RiverWater"),
                {"type": "Animationtexture", "Animationspeed": RIVER_FLOW}]),
            part("BankNear", (-width / 2, 0.1, 0), (1.4, 0.25, length), (0.36, 0.29, 0.18)),
            part("BankFar", (width / 2, 0.1, 0), (1.4, 0.25, length), (0.36, 0.29, 0.18)),
            part("Bed", (0, 0.02, 0), (width, 0.02, length), (0.2, 0.18, 0.12))] + reeds + stones


def cliff_look(width, length):
    return [part("Drop", (0, 0.03, 0), (width, 0.03, length), (0.08, 0.08, 0.1)),
            part("Edge", (0, 0.25, 0), (0.8, 0.5, length), ROCK),
            part("Boulder", (0.5, 0.6, length * 0.3), (1.5, 1.2, 1.5), ROCK, shape="sphere")]


RIVER_WIDTH = 10.0
CLIFF_WIDTH = 8.0


def hazard_spans(L, g):
    """(s_from, s_to, near-edge offset, width) of the river and of the cliff edge."""
    path = g.path
    return [(*straight(path, 3), -HAZARD_OFFSET[L], RIVER_WIDTH),
            (*straight(path, 5), HAZARD_OFFSET[L], CLIFF_WIDTH)]


def hazards(L, g):
    path = g.path
    river, cliff = hazard_spans(L, g)
    return obj("Hazards", children=[
        hazard_strip("River", river_look, path, *river),
        hazard_strip("CliffEdge", cliff_look, path, *cliff)])


def hazard_pads(L, g):
    """Flat ground under the river and the cliff edge, so that their volumes lie where a
    vehicle drives: circles along each, from the road out past its far edge."""
    path = g.path
    pads = []
    for s_from, s_to, offset, width in hazard_spans(L, g):
        side = 1 if offset > 0 else -1
        s = s_from
        while s <= s_to:
            for out in (abs(offset), abs(offset) + width / 2, abs(offset) + width):
                x, z = beside(path, s, side * out)
                pads.append((x, z, 7.0))
            s += 6.0
    return pads


def yard_place(g):
    path = g.path
    s = 75.0
    return beside(path, s, -YARD_BESIDE), path.yaw(s)


def farm_dog(L, g):
    """A dog in a yard by the road that runs off along its path when its ball rolls past."""
    (x, z), yaw = yard_place(g)
    ways = [obj(f"Way{k}", id=f"dogWay{L}_{k}", pos=(x + dx, 0, z + dz))
            for k, (dx, dz) in enumerate([(6, 6), (-6, 8), (-7, -6)])]
    fence = yard_fence(x, z, yaw)
    return obj("FarmYard", children=[fence,
        obj("Dog", id=f"dog{L}", pos=(x - 3, 0, z), rot=(0, yaw, 0), comps=[
            {"type": "Animator", "parameters": ["Walk"]},
            {"type": "PathFollower", "enabled": False, "speed": 2.5, "loop": True,
             "waypoints": [f"#dogWay{L}_{k}" for k in range(3)]}],
            children=[part("Body", (0, 0.5, 0), (0.35, 0.35, 0.8), (0.45, 0.3, 0.15)),
                      part("Head", (0, 0.75, 0.45), (0.25, 0.25, 0.3), (0.45, 0.3, 0.15))]),
        obj("DogWatch", pos=(x, 0, z), comps=[
            {"type": "BoxCollider", "isTrigger": True, "size": [3, 2, 3], "center": [0, 1, 0]},
            {"type": "cat", "cati": [f"#dog{L}"]}]),
        # The ball is tagged as a coin, which is what the dog answers to.
        obj("Ball", tag="Coin", pos=(x + 8, 0, z), comps=[
            {"type": "RigidBody", "mass": 1, "kinematic": True},
            {"type": "BoxCollider", "size": [0.5, 0.5, 0.5], "center": [0, 0.25, 0]},
            {"type": "AudioSource", "clip": "click", "loop": False, "playOnAwake": False,
             "volume": 0.5},
            keyframes([0, 3, 6], [(x + 8, 0, z), (x - 8, 0, z), (x + 8, 0, z)], loop=True)],
            children=[part("Look", (0, 0.25, 0), (0.5, 0.5, 0.5), (0.9, 0.15, 0.1), shape="sphere"),
                      part("Stripe", (0, 0.25, 0), (0.52, 0.1, 0.52), (1, 1, 1), shape="sphere")]),
    ] + ways)


def yard_fence(x, z, yaw):
    """Posts and rails round the yard, open on the side of the road."""
    posts, parts = [], []
    for k in range(13):
        a = math.radians(yaw - 90 + 40 + k * 280 / 12)  # the gap faces the road
        px, pz = x + math.sin(a) * (YARD_RADIUS - 1), z + math.cos(a) * (YARD_RADIUS - 1)
        posts.append((px, pz))
        parts.append(part(f"Post{k}", (px, 0.6, pz), (0.18, 1.2, 0.18), (0.45, 0.32, 0.2),
                          shape="cylinder"))
    for k, ((ax, az), (bx, bz)) in enumerate(zip(posts, posts[1:])):
        for level, y in (("Low", 0.45), ("High", 0.95)):
            parts.append(part(f"Rail{k}{level}", ((ax + bx) / 2, y, (az + bz) / 2),
                              (0.08, 0.12, math.hypot(bx - ax, bz - az)), (0.55, 0.4, 0.25),
                              rot=(0, yaw_of(bx - ax, bz - az), 0), material="Planks"))
    return obj("Fence", children=parts)


def farm_track(L, g):
    """A farm truck doing rounds on a track off the road. It is simulated, so a vehicle that
    runs into it shoves it aside, except in the gate, which holds it (kinematic) while it
    passes between the posts and lets it go 3 s after it has left. A fence keeps the
    player's vehicles away from the gate: their "Car" volume has no body to hold."""
    (x, z), yaw = track_place(g)
    f = ahead_of(yaw, TRACK_HALF_LENGTH)
    sdx, sdz = left_of(yaw, TRACK_WIDTH)
    corners = [(x + f[0], z + f[1]), (x + f[0] + sdx, z + f[1] + sdz),
               (x - f[0] + sdx, z - f[1] + sdz), (x - f[0], z - f[1])]
    ways = [obj(f"Way{k}", id=f"trackWay{L}_{k}", pos=(cx, 0.6, cz))
            for k, (cx, cz) in enumerate(corners)]
    return obj("FarmTrack", children=[
        obj("FarmTruck", tag="Car", pos=(corners[0][0], 0.6, corners[0][1]), comps=[
            # Its path, not gravity, keeps it on the track; the drags settle a shove.
            {"type": "RigidBody", "mass": 900, "useGravity": False, "drag": 1, "angularDrag": 5},
            {"type": "BoxCollider", "size": [1.6, 1.2, 3.0], "center": [0, 0.6, 0]},
            {"type": "PathFollower", "speed": 3, "loop": True, "turnSpeed": 90,
             "waypoints": [f"#trackWay{L}_{k}" for k in range(4)]}],
            children=[part("Body", (0, 0.6, 0), (1.6, 1.0, 3.0), (0.2, 0.45, 0.3)),
                      part("Cab", (0, 1.4, 0.8), (1.5, 0.7, 1.2), (0.2, 0.45, 0.3))]),
        obj("Gate", pos=(x, 0, z), rot=(0, yaw, 0), comps=[
            {"type": "BoxCollider", "isTrigger": True, "size": [4, 3, 4], "center": [0, 1.5, 0]},
            {"type": "TRAFFIC"}],
            children=[part("PostL", (-2.2, 1, 0), (0.2, 2, 0.2), (0.8, 0.8, 0.8)),
                      part("PostR", (2.2, 1, 0), (0.2, 2, 0.2), (0.8, 0.8, 0.8))]),
        paddock(x, z, yaw),
    ] + ways)


def track_place(g):
    """Where the farm track's gate stands, and the way the road runs there."""
    path = g.path
    s = (path.at[1] + path.at[2]) / 2
    return beside(path, s, -TRACK_BESIDE), path.yaw(s)


def paddock(x, z, yaw):
    """The fence round the track, FENCE_CLEAR m from it on every side. In the gate's space the
    track runs from x = 0 to -TRACK_WIDTH (towards the road) and along z either way."""
    right, left = FENCE_CLEAR, -TRACK_WIDTH - FENCE_CLEAR
    end = TRACK_HALF_LENGTH + FENCE_CLEAR
    across = right - left + 0.3
    sides = [("FenceRight", (right, 0.6, 0), (0.3, 1.2, 2 * end)),
             ("FenceLeft", (left, 0.6, 0), (0.3, 1.2, 2 * end)),
             ("FenceNear", ((right + left) / 2, 0.6, -end), (across, 1.2, 0.3)),
             ("FenceFar", ((right + left) / 2, 0.6, end), (across, 1.2, 0.3))]
    return obj("Paddock", pos=(x, 0, z), rot=(0, yaw, 0), children=[
        obj(name, pos=at, comps=[{"type": "BoxCollider", "size": r3(size)}],
            children=[part(rail, (0, dy, 0), (size[0], 0.12, size[2]), (0.55, 0.4, 0.25))
                      for rail, dy in (("UpperRail", 0.3), ("LowerRail", -0.1))])
        for name, at, size in sides])


def side_pads(g):
    """Flat ground for the yard and the farm track: (x, z, radius)."""
    (x, z), _ = yard_place(g)
    (tx, tz), _ = track_place(g)
    return [(x, z, YARD_RADIUS), (tx, tz, 26.0)] + hazard_pads(g.level, g)


def roadside(L, g, cave_s=None):
    """Everything of this module for level L."""
    busy = [g.s_trolley - ENTER_BEFORE, g.s_trolley, g.s_trolley + ATTACH_AHEAD, g.s_birds]
    children = []
    if LEVEL_SLOTS[L].muddy:
        patch, s_mud = mud(g)
        puddle, s_gup = splash(g)
        children += [patch, puddle]
        busy += [s_mud, s_gup]
    if L == 0 and cave_s is not None:
        children.append(bat_trigger(g, cave_s))
        busy.append(cave_s)
    busy += pickup_places(g)
    children += [coins(L, g, busy), pickups(L, g), hazards(L, g), farm_dog(L, g), farm_track(L, g)]
    return obj("Roadside", children=children)
