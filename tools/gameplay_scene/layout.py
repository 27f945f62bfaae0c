"""The numbers the gameplay scene follows from: the ground, the two depots, the five routes
and the five vehicles of the garage. Everything else is laid out from these."""

from dataclasses import dataclass


# --- the ground -------------------------------------------------------------------------------

GROUND_SIZE = 640.0      # m, square, centred on the origin
GROUND_RESOLUTION = 257  # samples per side: 2.5 m apart
HILL_HEIGHT = 7.0        # m
HILL_SIZE = 70.0         # m between hill tops
HILL_SEED = 11
ROAD_WIDTH = 9.0         # m
FLAT_BLEND = 14.0        # m from a road or pad edge to the full hills

# --- the depots (shared by the levels: 0, 3 and 4 deliver to A, 1 and 2 to B) -----------------

DEPOT_A = (40.0, 235.0)
DEPOT_B = (-220.0, -232.0)
DEPOT_RADIUS = 34.0
# Where the vehicle and the trolley are parked at delivery: (x, z, yaw).
DELIVERY_VEHICLE = [(44.0, 235.0, 90.0), (-220.0, -238.0, 180.0)]
DELIVERY_TROLLEY = [(36.5, 235.0, 90.0), (-220.0, -230.5, 180.0)]

# Flat spots for scenery that every level shows: (x, z, radius).
SHARED_PADS = [
    (DEPOT_A[0], DEPOT_A[1], DEPOT_RADIUS),
    (DEPOT_B[0], DEPOT_B[1], DEPOT_RADIUS),
    (-150.0, 150.0, 16.0),   # windmill
    (150.0, 60.0, 26.0),     # the farm field with the tractor
]

# --- the levels ----------------------------------------------------------------------------------


@dataclass(frozen=True)
class Route:
    """A level's route. The road runs due north on both sides of the trolley's corner: the
    hitch puts the trolley 2 m along world Z from a point on the vehicle, which is behind the
    vehicle only while it faces north."""

    depot: int    # where it delivers: 0 the north depot (A), 1 the south one (B)
    trolley: int  # the corner of `road` where the trolley waits (the attach point)
    birds: int    # the corner where the roadside cut-scene stops the vehicle
    road: list    # (x, z) corners, m, from the start to the depot's drop point


LEVELS = [
    Route(depot=0, trolley=2, birds=4,
          road=[(-40, -218), (-40, -150), (-40, -110), (-40, -50), (-5, 30), (15, 110),
                (25, 170), (30, 212)]),
    Route(depot=1, trolley=2, birds=4,
          road=[(-270, -60), (-270, -10), (-270, 30), (-270, 100), (-250, 165), (-200, 190),
                (-180, 120), (-195, 0), (-210, -100), (-218, -170), (-220, -205)]),
    Route(depot=1, trolley=2, birds=4,
          road=[(210, -300), (210, -260), (210, -215), (210, -150), (150, -120), (70, -160),
                (0, -200), (-70, -230), (-130, -245), (-190, -238)]),
    Route(depot=0, trolley=2, birds=4,
          road=[(285, -70), (285, -10), (285, 35), (285, 100), (240, 170), (170, 215),
                (110, 228), (72, 230)]),
    Route(depot=0, trolley=2, birds=5,
          road=[(120, -220), (120, -175), (120, -135), (120, -70), (60, -40), (-20, -10),
                (-75, 40), (-110, 100), (-90, 150), (-40, 195), (12, 222)]),
]

INTRO_TITLE = "LEVEL 1  -  FARM CRATES"
INTRO_BRIEF = "Pick up the trolley, load the crates and bring them to the north depot"
ATTACH_AHEAD = 7.8        # m from the trolley to the vehicle's marker at the attach point
ENTER_BEFORE = 12.0       # m before the trolley, the attach point's trigger
ARROW_SPACING = 28.0      # m between guide arrows
CHARACTER_BESIDE = 7.0    # m to the left of the start, where the character waits

# --- the vehicles of the garage, in garage order -------------------------------------------------


@dataclass(frozen=True)
class Part:
    """A piece of a vehicle's look: a primitive mesh `size` m across, its centre at `pos`
    (m, in the vehicle's space), turned by `rot` (Euler degrees)."""

    name: str
    pos: tuple
    size: tuple
    colour: tuple
    rot: tuple | None = None
    shape: str = "box"
    material: str | None = None  # a shared material (looks.py) in place of the colour


@dataclass(frozen=True)
class Wheels:
    """The wheels: (x, y, z) of each axle's left wheel centre, front first (the right ones
    mirror), m; every wheel drives and brakes."""

    axles: list
    radius: float  # m
    width: float   # m


@dataclass(frozen=True)
class Vehicle:
    """A vehicle of the garage: what the garage shows of it, and what it drives like."""

    name: str            # in the names of its objects
    title: str           # its name in the garage
    kind: str
    price: int           # coins; 0 for the one every player owns
    power: int           # hp, as the garage shows it
    payload: float       # t, as the garage shows it
    mass: float          # kg
    centre_of_mass: float  # m above its origin
    collider: tuple      # the box over the body above the wheels: its size (m) and centre height
    cab_z: float         # m along the vehicle, where the door is
    engine: dict         # the vehicle controller's fields
    wheel: dict          # this vehicle's tuning of the common suspension (WHEEL_SUSPENSION)
    steer: int           # how many axles from the front steer
    wheels: Wheels
    body: list           # Part each; the wipers sit on the one named "Windscreen"

    @property
    def windscreen(self):
        return next(p for p in self.body if p.name == "Windscreen")

    @property
    def drive(self):
        """Wheels by driven wheels, as the garage shows it: "4x4"."""
        count = 2 * len(self.wheels.axles)
        return f"{count}x{count}"


GLASS = (0.55, 0.75, 0.85)
BLACK = (0.08, 0.08, 0.09)
RUBBER = (0.12, 0.12, 0.12)


def lamps(half_width, y, front, tail, size=0.24, tail_y=None):
    """Round headlamps on the front face (`front` m along the vehicle) and square tail lamps
    on the back face (`tail`), either side, `half_width` m out."""
    parts = []
    for side, sx in (("L", -1), ("R", 1)):
        parts.append(Part(f"Headlamp{side}", (sx * half_width, y, front + 0.02),
                          (size, 0.06, size), (1, 1, 0.8), (90, 0, 0), "cylinder", "Headlamp"))
        parts.append(Part(f"TailLamp{side}", (sx * half_width, tail_y or y, tail + 0.03),
                          (size * 0.8, size * 0.6, 0.05), (0.8, 0.1, 0.1), material="TailLamp"))
    return parts


def mirrors(half_width, y, z):
    return [Part(f"Mirror{side}", (sx * half_width, y, z), (0.08, 0.22, 0.16), BLACK)
            for side, sx in (("L", -1), ("R", 1))]


def side_windows(half_width, y, z, height, length):
    return [Part(f"SideWindow{side}", (sx * half_width, y, z), (0.04, height, length), GLASS,
                 material="Glass")
            for side, sx in (("L", -1), ("R", 1))]


def ribs(name, half_width, y, height, zs, colour):
    """Upright ribs along both sides of a load box, one pair at each of `zs`."""
    return [Part(f"{name}{side}{k}", (sx * half_width, y, z), (0.06, height, 0.14), colour)
            for k, z in enumerate(zs) for side, sx in (("L", -1), ("R", 1))]

VEHICLES = [
    Vehicle(name="Ridgeback", title="RIDGEBACK 4X4", kind="light jeep", price=0, power=120,
            payload=0.5, mass=1200, centre_of_mass=0.45, collider=((1.7, 0.9, 3.4), 0.95),
            cab_z=0.0,
            engine=dict(engineTorque=250, maxSpeed=110, maxReverseSpeed=25, driveRatio=6,
                        brakeTorque=1400, maxSteerAngle=36, steerSpeed=3.5,
                        rollingResistance=0.015),
            wheel=dict(suspensionStiffness=30, friction=2.0), steer=1,
            wheels=Wheels([(-0.95, 0.42, 1.15), (-0.95, 0.42, -1.15)], 0.4, 0.3),
            body=[Part("Body", (0, 0.75, 0), (1.7, 0.6, 3.4), (0.36, 0.46, 0.24)),
                  Part("Bonnet", (0, 1.1, 1.0), (1.6, 0.15, 1.3), (0.32, 0.42, 0.22)),
                  Part("Windscreen", (0, 1.45, 0.3), (1.5, 0.55, 0.08), GLASS, (-15, 0, 0)),
                  Part("RollBar", (0, 1.6, -0.7), (1.6, 0.12, 0.12), (0.1, 0.1, 0.1)),
                  Part("SpareWheel", (0, 1.0, -1.8), (0.8, 0.25, 0.8), (0.1, 0.1, 0.1),
                       (90, 0, 0), "cylinder"),
                  Part("Grille", (0, 0.92, 1.71), (1.0, 0.42, 0.04), BLACK),
                  Part("Bumper", (0, 0.5, 1.78), (1.85, 0.2, 0.18), BLACK),
                  Part("SeatL", (-0.4, 1.3, -0.35), (0.55, 0.5, 0.12), (0.25, 0.18, 0.12)),
                  Part("SeatR", (0.4, 1.3, -0.35), (0.55, 0.5, 0.12), (0.25, 0.18, 0.12)),
                  Part("FenderFL", (-0.95, 0.88, 1.15), (0.36, 0.07, 0.95), (0.3, 0.38, 0.2)),
                  Part("FenderFR", (0.95, 0.88, 1.15), (0.36, 0.07, 0.95), (0.3, 0.38, 0.2)),
                  Part("FenderRL", (-0.95, 0.88, -1.15), (0.36, 0.07, 0.95), (0.3, 0.38, 0.2)),
                  Part("FenderRR", (0.95, 0.88, -1.15), (0.36, 0.07, 0.95), (0.3, 0.38, 0.2)),
                  Part("Snorkel", (0.83, 1.4, 0.85), (0.1, 0.9, 0.1), BLACK, shape="cylinder"),
                  Part("LightBar", (0, 1.72, -0.7), (1.0, 0.1, 0.14), BLACK)]
            + lamps(0.6, 0.95, 1.7, -1.7, 0.22) + mirrors(0.88, 1.45, 0.4)),
    Vehicle(name="Mule", title="MULE PICKUP", kind="pickup", price=3000, power=180,
            payload=1.5, mass=1800, centre_of_mass=0.5, collider=((1.9, 1.3, 4.8), 1.25),
            cab_z=0.8,
            engine=dict(engineTorque=300, maxSpeed=120, maxReverseSpeed=22, driveRatio=6,
                        brakeTorque=2000, maxSteerAngle=33, steerSpeed=3,
                        rollingResistance=0.015),
            wheel=dict(suspensionStiffness=32, friction=2.0), steer=1,
            wheels=Wheels([(-1.0, 0.45, 1.6), (-1.0, 0.45, -1.6)], 0.45, 0.32),
            body=[Part("Chassis", (0, 0.75, 0), (1.9, 0.45, 4.8), (0.2, 0.2, 0.22)),
                  Part("Cab", (0, 1.45, 0.8), (1.85, 1.0, 1.9), (0.72, 0.16, 0.14)),
                  Part("Windscreen", (0, 1.6, 1.77), (1.7, 0.6, 0.06), GLASS),
                  Part("Bed", (0, 0.98, -1.3), (1.9, 0.16, 2.2), (0.3, 0.28, 0.27)),
                  Part("BedSideL", (-0.9, 1.22, -1.3), (0.1, 0.5, 2.2), (0.65, 0.14, 0.12)),
                  Part("BedSideR", (0.9, 1.22, -1.3), (0.1, 0.5, 2.2), (0.65, 0.14, 0.12)),
                  Part("Tailgate", (0, 1.22, -2.36), (1.9, 0.5, 0.08), (0.6, 0.13, 0.11)),
                  Part("Bonnet", (0, 1.1, 2.1), (1.8, 0.35, 0.9), (0.72, 0.16, 0.14)),
                  Part("RearWindow", (0, 1.65, -0.17), (1.5, 0.42, 0.04), GLASS,
                       material="Glass"),
                  Part("Grille", (0, 1.02, 2.56), (1.2, 0.3, 0.04), BLACK),
                  Part("Bumper", (0, 0.72, 2.55), (2.0, 0.2, 0.2), (0.6, 0.62, 0.65),
                       material="Chrome"),
                  Part("RoofRack", (0, 1.98, 0.8), (1.6, 0.06, 1.5), BLACK),
                  Part("Stripe", (0, 1.3, 0.8), (1.87, 0.08, 1.9), (0.95, 0.93, 0.88))]
            + lamps(0.7, 1.1, 2.55, -2.4, 0.22, tail_y=1.3) + mirrors(1.0, 1.6, 1.55)
            + side_windows(0.93, 1.65, 0.8, 0.42, 1.2)),
    Vehicle(name="Badger", title="BADGER 6X6", kind="utility truck", price=8000, power=260,
            payload=5, mass=3000, centre_of_mass=0.6, collider=((2.2, 2.0, 6.0), 1.75),
            cab_z=2.1,
            engine=dict(engineTorque=400, maxSpeed=100, maxReverseSpeed=18, driveRatio=7,
                        brakeTorque=3500, maxSteerAngle=32, steerSpeed=2.5,
                        rollingResistance=0.018),
            wheel=dict(suspensionStiffness=33, friction=1.9), steer=1,
            wheels=Wheels([(-1.1, 0.57, 2.0), (-1.1, 0.57, -0.6), (-1.1, 0.57, -1.9)], 0.55,
                          0.4),
            body=[Part("Chassis", (0, 0.9, 0), (2.1, 0.5, 6.0), (0.18, 0.18, 0.2)),
                  Part("Cab", (0, 1.9, 2.1), (2.2, 1.5, 1.6), (0.92, 0.72, 0.12)),
                  Part("Windscreen", (0, 2.1, 2.92), (2.0, 0.7, 0.06), GLASS),
                  Part("CargoBox", (0, 2.0, -0.9), (2.3, 1.7, 3.6), (0.55, 0.5, 0.4)),
                  Part("Grille", (0, 1.4, 2.91), (1.4, 0.5, 0.04), BLACK),
                  Part("Bumper", (0, 0.85, 3.02), (2.3, 0.3, 0.24), BLACK),
                  Part("Visor", (0, 2.7, 2.75), (2.1, 0.08, 0.4), (0.7, 0.55, 0.1)),
                  Part("Beacon", (0, 2.78, 2.2), (0.3, 0.2, 0.3), (1, 0.6, 0.1), shape="sphere",
                       material="Beacon"),
                  Part("FuelTank", (-1.0, 0.95, 0.7), (0.45, 0.9, 0.45), (0.6, 0.62, 0.65),
                       (90, 0, 0), "cylinder", "Chrome"),
                  Part("BoxDoors", (0, 2.0, -2.72), (2.2, 1.5, 0.04), (0.45, 0.41, 0.33))]
            + ribs("Rib", 1.17, 2.0, 1.7, [-2.4, -1.5, -0.6, 0.3], (0.42, 0.38, 0.3))
            + lamps(0.8, 1.35, 2.9, -3.0, 0.26, tail_y=1.0) + mirrors(1.18, 2.2, 2.7)
            + side_windows(1.11, 2.15, 2.2, 0.55, 0.9)),
    Vehicle(name="Timber", title="TIMBER HAULER", kind="logging truck", price=15000,
            power=380, payload=12, mass=4500, centre_of_mass=0.65,
            collider=((2.3, 2.1, 7.6), 1.85), cab_z=2.7,
            engine=dict(engineTorque=500, maxSpeed=90, maxReverseSpeed=15, driveRatio=8,
                        brakeTorque=5000, maxSteerAngle=30, steerSpeed=2,
                        rollingResistance=0.02),
            wheel=dict(suspensionStiffness=35, friction=1.8), steer=1,
            wheels=Wheels([(-1.15, 0.62, 2.7), (-1.15, 0.62, -1.4), (-1.15, 0.62, -2.7)], 0.6,
                          0.45),
            body=[Part("Chassis", (0, 1.0, 0), (2.2, 0.5, 7.6), (0.16, 0.16, 0.18)),
                  Part("Cab", (0, 2.1, 2.7), (2.4, 1.7, 2.0), (0.15, 0.32, 0.62)),
                  Part("Windscreen", (0, 2.35, 3.72), (2.2, 0.8, 0.06), GLASS),
                  Part("Stakes", (0, 1.9, -1.0), (2.4, 1.4, 0.12), (0.1, 0.1, 0.1)),
                  Part("LogLeft", (-0.6, 1.7, -1.2), (0.8, 4.8, 0.8), (0.5, 0.33, 0.18),
                       (90, 0, 0), "cylinder"),
                  Part("LogRight", (0.6, 1.7, -1.2), (0.8, 4.8, 0.8), (0.46, 0.3, 0.16),
                       (90, 0, 0), "cylinder"),
                  Part("LogTop", (0, 2.4, -1.2), (0.8, 4.8, 0.8), (0.52, 0.35, 0.2),
                       (90, 0, 0), "cylinder"),
                  Part("Headboard", (0, 2.3, 1.55), (2.3, 1.6, 0.1), (0.2, 0.2, 0.22)),
                  Part("StackL", (-1.05, 3.3, 1.8), (0.18, 1.9, 0.18), (0.6, 0.62, 0.65),
                       shape="cylinder", material="Chrome"),
                  Part("StackR", (1.05, 3.3, 1.8), (0.18, 1.9, 0.18), (0.6, 0.62, 0.65),
                       shape="cylinder", material="Chrome"),
                  Part("Grille", (0, 1.6, 3.71), (1.6, 0.7, 0.04), (0.6, 0.62, 0.65),
                       material="Chrome"),
                  Part("Bumper", (0, 1.05, 3.78), (2.4, 0.3, 0.22), BLACK)]
            + ribs("Stake", 1.15, 1.9, 1.6, [-3.2, -2.2, 0.0, 0.8], (0.12, 0.12, 0.12))
            + lamps(0.85, 1.45, 3.7, -3.8, 0.26, tail_y=1.15) + mirrors(1.28, 2.4, 3.4)
            + side_windows(1.21, 2.45, 2.8, 0.6, 1.0)),
    Vehicle(name="Mammoth", title="MAMMOTH 8X8", kind="heavy truck", price=30000, power=520,
            payload=25, mass=8000, centre_of_mass=0.75, collider=((2.6, 2.6, 9.0), 2.25),
            cab_z=3.4,
            engine=dict(engineTorque=700, maxSpeed=80, maxReverseSpeed=12, driveRatio=10,
                        brakeTorque=9000, maxSteerAngle=28, steerSpeed=1.5,
                        rollingResistance=0.025),
            wheel=dict(suspensionStiffness=40, friction=1.7), steer=2,
            wheels=Wheels([(-1.3, 0.72, 3.2), (-1.3, 0.72, 1.7), (-1.3, 0.72, -1.7),
                           (-1.3, 0.72, -3.2)], 0.7, 0.5),
            body=[Part("Chassis", (0, 1.15, 0), (2.5, 0.6, 9.0), (0.14, 0.14, 0.16)),
                  Part("Cab", (0, 2.5, 3.4), (2.7, 2.1, 2.2), (0.9, 0.42, 0.1)),
                  Part("Windscreen", (0, 2.8, 4.52), (2.5, 0.9, 0.06), GLASS),
                  Part("Bumper", (0, 1.2, 4.6), (2.7, 0.4, 0.3), (0.1, 0.1, 0.1)),
                  Part("Tipper", (0, 2.6, -1.2), (2.8, 2.0, 5.8), (0.82, 0.38, 0.09)),
                  Part("Exhaust", (1.2, 3.4, 2.2), (0.2, 1.6, 0.2), (0.6, 0.6, 0.62),
                       shape="cylinder", material="Chrome"),
                  Part("Canopy", (0, 3.62, 2.05), (2.8, 0.14, 0.9), (0.82, 0.38, 0.09)),
                  Part("Grille", (0, 1.95, 4.52), (1.8, 0.9, 0.04), (0.2, 0.2, 0.22)),
                  Part("Beacon", (0.9, 3.62, 3.7), (0.28, 0.2, 0.28), (1, 0.6, 0.1),
                       shape="sphere", material="Beacon"),
                  Part("BeaconR", (-0.9, 3.62, 3.7), (0.28, 0.2, 0.28), (1, 0.6, 0.1),
                       shape="sphere", material="Beacon")]
            + ribs("Rib", 1.42, 2.6, 2.0, [-3.5, -2.3, -1.1, 0.1, 1.3], (0.7, 0.32, 0.08))
            + lamps(1.0, 1.55, 4.5, -4.5, 0.3, tail_y=1.2) + mirrors(1.45, 2.9, 4.3)
            + side_windows(1.36, 2.9, 3.5, 0.7, 1.0)),
]
WHEEL_SUSPENSION = dict(suspensionRestLength=0.3, suspensionTravel=0.25, dampingCompression=2.5,
                        dampingRelaxation=3.5, rollInfluence=0.1)
# The hitch: a tow ball behind each vehicle's tail, and the trolley's tow eye ahead of its centre.
TOW_BALL_BEHIND = 0.3     # m from the vehicle's tail to its tow ball
TOW_EYE_AHEAD = 2.6       # m from the trolley's centre to its tow eye
TOW_HEIGHT = 0.55         # m above the trolley's base, where the eye meets the ball
HITCH_OFFSET = 2.0        # m along world Z from the hitch to where it puts the trolley
CAR_VOLUME_MARGIN = 1.6   # m the "Car" volume reaches beyond each side of the vehicle
EXIT_BESIDE = 1.0         # m from the vehicle's side to where the character gets out
