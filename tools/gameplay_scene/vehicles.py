"""The five vehicles of the garage, in garage order, and the trolley with the cargo of each
level."""

import math

from . import LayoutError
from .geometry import r3
from .layout import (ATTACH_AHEAD, CAR_VOLUME_MARGIN, EXIT_BESIDE, HITCH_OFFSET, TOW_BALL_BEHIND,
                     TOW_EYE_AHEAD, TOW_HEIGHT, WHEEL_SUSPENSION)
from .objects import GREY, button, click, keyframes, mesh, obj, part, sound, ui
from .slots import SPARKLE_SLOTS

ENGINE_NOTE_VOLUME, ENGINE_NOTE_REACH = 0.7, 80  # the running engine: 0..1, m
WIPER_VOLUME, WIPER_REACH = 0.5, 30              # the wipers' swish: 0..1, m


def vehicle(i, v):
    """Vehicle i of the garage: its body, wheels, "Car" volume, exit marker, wipers,
    head-light beams, trolley hitch and the running engine's note. It waits, switched off,
    until the level controller picks it."""
    axles, radius, width = v.wheels.axles, v.wheels.radius, v.wheels.width
    half_width = abs(axles[0][0]) + width / 2
    size, centre_y = v.collider
    children = [part(p.name, p.pos, p.size, p.colour, rot=p.rot, shape=p.shape,
                     material=p.material) for p in v.body]
    wheel_refs = []
    for axle, (x, y, z) in enumerate(axles):
        for side, sx in (("L", x), ("R", -x)):
            name = f"Wheel{axle}{side}"
            wheel_refs.append("./" + name)
            children.append(wheel(name, (sx, y, z), radius, width, v.wheel,
                                  steer=axle < v.steer, drive=True))
    length = size[2]
    children.append(obj("CarVolume", tag="Car", comps=[{
        "type": "BoxCollider", "isTrigger": True,
        "size": r3((2 * (half_width + CAR_VOLUME_MARGIN), 3.0, length + 2 * CAR_VOLUME_MARGIN)),
        "center": [0, 1.5, 0]}]))
    # What the roadside coin pick-ups answer to.
    children.append(obj("PickupSensor", tag="alid", comps=[{
        "type": "BoxCollider", "isTrigger": True, "size": r3((2 * half_width, 2.0, length)),
        "center": [0, 1.0, 0]}]))
    exit_x = -(half_width + EXIT_BESIDE)
    children.append(obj("ExitPoint", id=f"exit{i}", pos=(exit_x, 0.3, v.cab_z)))
    children.append(part("GetInRing", (exit_x, 0.04, v.cab_z), (1.4, 0.04, 1.4),
                         (1.0, 0.85, 0.2, 0.8), shape="cylinder", id=f"getInRing{i}",
                         active=False))
    children += wipers(i, v.windscreen)
    front = length / 2
    beams = [part(f"Beam{s}", (sx * (half_width - 0.35), centre_y - 0.3, front + 4.0),
                  (0.9, 0.5, 8.0), (1.0, 0.95, 0.7, 0.25)) for s, sx in (("L", -1), ("R", 1))]
    # The lamps themselves: cones of light a little below level, lighting the road ahead.
    beams += [obj(f"Lamp{s}", pos=(sx * (half_width - 0.35), centre_y - 0.2, front),
                  rot=(8, 0, 0), comps=[{"type": "Light", "kind": "spot",
                                         "color": [1.0, 0.94, 0.78], "intensity": 2.5,
                                         "range": 32, "angle": 55}])
              for s, sx in (("L", -1), ("R", 1))]
    children.append(obj("HeadlightBeams", id=f"beam{i}", active=False, children=beams))
    children.append(mud_spray(i, half_width, axles[-1], radius))
    children.append(delivery_sparkles(i, length))
    children.append(power_buttons(i))
    children += hitch(v)
    # The engine's note plays while the vehicle is in play; the mixer sets its pitch and
    # loudness from the vehicle's speed, throttle and whether its engine runs.
    children.append(sound("EngineNote", "engine_loop", f"engineNote{i}", loop=True,
                          play_on_awake=True, volume=ENGINE_NOTE_VOLUME, reach=ENGINE_NOTE_REACH))
    return obj(f"Vehicle{i}_{v.name}", id=f"vehicle{i}", tag="Player", active=False,
               pos=(0, 0.3, -300 + 12 * i), comps=[
                   {"type": "RigidBody", "mass": v.mass, "centerOfMass": [0, v.centre_of_mass, 0]},
                   {"type": "BoxCollider", "size": r3(size), "center": [0, centre_y, 0]},
                   dict({"type": "VehicleController", "engineRunning": True, "wheels": wheel_refs},
                        **v.engine),
                   {"type": "Player", "particalsmud": [f"#mudSpray{i}"],
                    "PARTICLS": [f"#sparkles{i}_{k}" for k in range(SPARKLE_SLOTS.index)],
                    "trolley": "#trolley", "light": f"#beam{i}", "cointext": "#coinCount"}],
               children=children)


def wipers(i, windscreen):
    """The resting and the moving wipers on the windscreen's outer face, along its lower edge
    (the glass may lean back)."""
    (wx, wy, wz), (ww, wh, wd) = windscreen.pos, windscreen.size
    tilt = windscreen.rot[0] if windscreen.rot else 0
    blade = ww * 0.42
    edge_y, edge_z = -wh / 2 + 0.06, wd / 2 + 0.03
    a = math.radians(tilt)
    lower = (wx, wy + edge_y * math.cos(a) - edge_z * math.sin(a),
             wz + edge_y * math.sin(a) + edge_z * math.cos(a))
    resting = [part(f"Blade{s}", (sx * ww * 0.22, 0, 0), (blade, 0.04, 0.03), (0.05, 0.05, 0.05))
               for s, sx in (("L", -1), ("R", 1))]
    sweeping = []
    for s, sx in (("L", -1), ("R", 1)):
        pivot_x = sx * ww * 0.22 - blade / 2
        sweeping.append(obj(f"Pivot{s}", pos=(pivot_x, 0, 0), comps=[
            keyframes([0, 0.6, 1.2], rotations=[(0, 0, 0), (0, 0, 95), (0, 0, 0)], loop=True)],
            children=[part("Blade", (blade / 2, 0, 0), (blade, 0.04, 0.03), (0.05, 0.05, 0.05))]))
    # The blades' swish, one sweep there and back a lap, as long as they move.
    sweeping.append(sound("Swish", "wiper", f"wiperSound{i}", loop=True, play_on_awake=True,
                          volume=WIPER_VOLUME, reach=WIPER_REACH))
    return [obj("WipersResting", id=f"wiperOff{i}", pos=lower, rot=(tilt, 0, 0), children=resting),
            obj("WipersMoving", id=f"wiperOn{i}", active=False, pos=lower, rot=(tilt, 0, 0),
                children=sweeping)]


def wheel(name, pos, radius, width, tuning, steer, drive):
    """A braked wheel with the common suspension and this vehicle's tuning of it: a tyre with
    a hub and two spokes across it, so that it is seen to turn."""
    fields = {"type": "VehicleWheel", "radius": radius, "steer": steer, "drive": drive,
              "brake": True}
    fields.update(WHEEL_SUSPENSION)
    fields.update(tuning)
    return obj(name, pos=pos, rot=(0, 0, 90), scale=(2 * radius, width, 2 * radius),
               comps=[fields, mesh("cylinder", (0.08, 0.08, 0.08))], children=hub(radius, width))


def hub(radius, width):
    """The wheel's hub and spokes, standing a little proud of the tyre on both faces (in the
    wheel's space: its axle along y)."""
    return [part("Hub", (0, 0, 0), (radius * 1.1, width * 1.06, radius * 1.1), HUB,
                 shape="cylinder"),
            part("SpokeA", (0, 0, 0), (radius * 1.5, width * 1.1, radius * 0.22), HUB_DARK),
            part("SpokeB", (0, 0, 0), (radius * 1.5, width * 1.1, radius * 0.22), HUB_DARK,
                 rot=(0, 90, 0))]


HUB = (0.62, 0.62, 0.58)
HUB_DARK = (0.3, 0.3, 0.3)


def tail_of(v):
    """How far the vehicle's body reaches behind its centre, m (negative)."""
    ends = []
    for p in v.body:
        depth = p.size[1] if p.rot and p.rot[0] == 90 else p.size[2]  # laid along the vehicle
        ends.append(p.pos[2] - depth / 2)
    return min(ends + [-v.collider[0][2] / 2])


HITCH_RISE = 0.1  # m above the vehicle's origin, where the hitch drops the trolley onto its wheels


def hitch(v):
    """The tow ball behind the tail and the trolley hitch.

    The hitch puts the trolley 2 m along world Z from its own object, so the object stands
    2 m short of the trolley's place behind the vehicle as the vehicle faces north, which it
    does when the attach point parks it. Its trigger reaches from the ball back to where the
    waiting trolley's tow eye is once the vehicle stands on the attach marker, which is
    further for a short vehicle than for a long one."""
    ball = tail_of(v) - TOW_BALL_BEHIND
    gap = ATTACH_AHEAD + ball - TOW_EYE_AHEAD  # ball to eye, the vehicle on the attach marker
    if gap < 0.2:
        raise LayoutError(f"{v.name}: too long to park {ATTACH_AHEAD} m ahead of the trolley")
    at = ball - TOW_EYE_AHEAD - HITCH_OFFSET
    ball_y = HITCH_RISE + TOW_HEIGHT
    ahead = 0.2
    return [
        part("TowBar", (0, ball_y, ball + TOW_BALL_BEHIND / 2), (0.12, 0.12, TOW_BALL_BEHIND + 0.1),
             (0.12, 0.12, 0.12)),
        part("TowBall", (0, ball_y, ball), (0.16, 0.16, 0.16), (0.2, 0.2, 0.2), shape="sphere"),
        obj("Hitch", pos=(0, HITCH_RISE, at), comps=[
            {"type": "BoxCollider", "isTrigger": True, "size": r3((1.2, 1.0, gap + 0.6 + ahead)),
             "center": r3((0, TOW_HEIGHT, ball - at + (ahead - gap - 0.6) / 2))},
            {"type": "JeepTrigger", "trolley": "#trolley"}]),
    ]


SPARKLE_COLOURS = [(1, 0.85, 0.2), (0.4, 0.9, 1), (1, 0.5, 0.2), (0.6, 1, 0.5), (1, 0.4, 0.8),
                   (0.9, 0.9, 1), (1, 0.7, 0.3)]


def mud_spray(i, half_width, rear_axle, radius):
    """Clods and spatter thrown up and back by the rear wheels while the vehicle ploughs
    through mud."""
    _, y, z = rear_axle
    sprays = [obj(f"Spray{side}", pos=(sx * (half_width - 0.2), y - 0.1, z - radius - 0.2),
                  comps=[{"type": "ParticleEmitter", "count": 90, "lifetime": 0.8,
                          "box": [0.4, 0.2, 0.3], "velocity": [sx * 0.6, 3.5, -2.5],
                          "spread": [1.2, 1.2, 1.0], "gravity": 9.81, "size": 0.16,
                          "endSize": 0.08, "color": [0.3, 0.2, 0.1, 1],
                          "endColor": [0.24, 0.17, 0.1, 0.6], "seed": 10 * i + k}])
              for k, (side, sx) in enumerate((("L", -1), ("R", 1)))]
    return obj("MudSpray", id=f"mudSpray{i}", active=False, children=sprays)


def delivery_sparkles(i, length):
    """The sparkles over the vehicle at the destination, one set per delivery slot."""
    sets = []
    for k in range(SPARKLE_SLOTS.index):
        colour = SPARKLE_COLOURS[k % len(SPARKLE_COLOURS)]
        after = SPARKLE_COLOURS[(k + 3) % len(SPARKLE_COLOURS)]
        sets.append(obj(f"Sparkles{k}", id=f"sparkles{i}_{k}", active=False,
                        pos=(0, 2.5, 0), comps=[{
                            "type": "ParticleEmitter", "count": 80, "lifetime": 1.6,
                            "box": [2.0, 0.5, length * 0.8], "velocity": [0, 2.5, 0],
                            "spread": [1.5, 1.5, 1.5], "gravity": 1.5, "size": 0.22,
                            "endSize": 0.04, "color": r3(colour + (1.0,)),
                            "endColor": r3(after + (0.0,)), "seed": 100 + 10 * i + k}]))
    return obj("DeliverySparkles", children=sets)


def power_buttons(i):
    """This vehicle's 1X / 2X / 3X buttons over the cockpit's highlights: they act on this
    vehicle, and show only while it is the one in play."""
    target = f"#vehicle{i}"
    return ui("PowerButtons", (1, 0), (1, 0), (-20, 164), (236, 54), children=[
        button(f"Power{k + 1}", (0, 0.5), (0, 0.5), (8 + 78 * k, 0), (66, 46), f"{k + 1}X",
               click(handler, target, "Player"), colour=GREY, font=22)
        for k, handler in enumerate(["OneX", "Twox", "Threex"])])


# === the trolley and its cargo ====================================================================

CARGO = [  # saman: what each level loads
    ("Crates", [part(f"Crate{k}", (x, 1.25, z), (0.7, 0.6, 0.7), (0.62, 0.45, 0.22))
                for k, (x, z) in enumerate([(-0.4, 0.8), (0.4, 0.8), (-0.4, -0.1), (0.4, -0.1),
                                            (0, -0.9)])]),
    ("Barrels", [part(f"Barrel{k}", (x, 1.3, z), (0.6, 0.8, 0.6), (0.15, 0.3, 0.55),
                      shape="cylinder")
                 for k, (x, z) in enumerate([(-0.45, 0.9), (0.45, 0.9), (-0.45, 0), (0.45, 0),
                                             (0, -0.9)])]),
    ("Logs", [part(f"Log{k}", (x, y, 0), (0.5, 2.8, 0.5), (0.5, 0.33, 0.18), rot=(90, 0, 0),
                   shape="cylinder")
              for k, (x, y) in enumerate([(-0.5, 1.2), (0, 1.2), (0.5, 1.2), (-0.25, 1.65),
                                          (0.25, 1.65)])]),
    ("Pipes", [part(f"Pipe{k}", (x, y, 0), (0.3, 2.9, 0.3), (0.55, 0.58, 0.6), rot=(90, 0, 0),
                    shape="cylinder")
               for k, (x, y) in enumerate([(-0.6, 1.1), (-0.3, 1.1), (0, 1.1), (0.3, 1.1),
                                           (0.6, 1.1), (-0.15, 1.38), (0.15, 1.38)])]),
    ("Generator", [part("Housing", (0, 1.5, 0), (1.5, 1.1, 2.4), (0.8, 0.7, 0.1)),
                   part("Exhaust", (0.5, 2.3, -0.8), (0.15, 0.6, 0.15), (0.2, 0.2, 0.2),
                        shape="cylinder"),
                   part("Panel", (0, 1.5, 1.21), (1.0, 0.6, 0.02), (0.15, 0.15, 0.15))]),
]


TROLLEY_LENGTH = 3.0  # m of bed
TROLLEY_WHEEL = dict(radius=0.35, width=0.25, tuning=dict(suspensionStiffness=30, friction=1.5))


def trolley():
    """The cargo trolley: a two-wheeled trailer with the cargo of each level on its bed. It
    waits, kinematic, at the level's attach point; its tow eye answers to a vehicle's hitch,
    and its hinge takes hold on the hitch's vehicle once hitched."""
    cargo = [obj(name, id=f"saman{i}", active=False, children=parts)
             for i, (name, parts) in enumerate(CARGO)]
    radius = TROLLEY_WHEEL["radius"]
    wheels = [wheel(f"Wheel{side}", (x, radius, 0), radius, TROLLEY_WHEEL["width"],
                    TROLLEY_WHEEL["tuning"], steer=False, drive=False)
              for side, x in (("L", -1.0), ("R", 1.0))]
    bed_front = TROLLEY_LENGTH / 2
    return obj("Trolley", id="trolley", tag="trolley", pos=(0, 0, -300), comps=[
        {"type": "RigidBody", "mass": 700, "kinematic": True, "centerOfMass": [0, 0.45, 0.2]},
        {"type": "BoxCollider", "size": [1.8, 0.6, TROLLEY_LENGTH], "center": [0, 0.85, 0]},
        # Free-rolling: no engine, and it brakes when the driver does.
        {"type": "VehicleController", "engineRunning": False, "engineTorque": 0, "maxSpeed": 120,
         "maxReverseSpeed": 30, "brakeTorque": 600, "maxSteerAngle": 0, "rollingResistance": 0.01,
         "wheels": ["./WheelL", "./WheelR"]},
        {"type": "HingeJoint", "anchor": [0, TOW_HEIGHT, TOW_EYE_AHEAD], "axis": [0, 1, 0]}],
        children=[part("Bed", (0, 0.75, 0), (1.8, 0.3, TROLLEY_LENGTH), (0.5, 0.35, 0.2)),
                  part("SideL", (-0.88, 1.0, 0), (0.06, 0.3, TROLLEY_LENGTH), (0.42, 0.3, 0.18)),
                  part("SideR", (0.88, 1.0, 0), (0.06, 0.3, TROLLEY_LENGTH), (0.42, 0.3, 0.18)),
                  part("Drawbar", (0, TOW_HEIGHT, (bed_front + TOW_EYE_AHEAD) / 2),
                       (0.12, 0.12, TOW_EYE_AHEAD - bed_front), (0.15, 0.15, 0.15)),
                  part("Eye", (0, TOW_HEIGHT, TOW_EYE_AHEAD), (0.22, 0.1, 0.22), (0.15, 0.15, 0.15),
                       shape="cylinder"),
                  # What a vehicle's hitch answers to.
                  obj("TowEye", tag="Player", pos=(0, TOW_HEIGHT, TOW_EYE_AHEAD), comps=[
                      {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5, 0.5]}]),
                  obj("Cargo", children=cargo)] + wheels)
