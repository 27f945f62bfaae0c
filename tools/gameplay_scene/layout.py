"""The numbers the gameplay scene follows from: the ground, the two depots, the five routes
and the five vehicles of the garage. Everything else is laid out from these."""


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
# road: the route from the start to the depot's drop point, (x, z) corners.
# trolley: the corner where the trolley waits (the attach point). The road runs due north on
#   both sides of it: the hitch puts the trolley 2 m along world Z from a point on the
#   vehicle, which is behind the vehicle only while it faces north.
# birds: the corner where the roadside cut-scene stops the vehicle.
LEVELS = [
    dict(depot=0, trolley=2, birds=4,
         road=[(-40, -218), (-40, -150), (-40, -110), (-40, -50), (-5, 30), (15, 110),
               (25, 170), (30, 212)]),
    dict(depot=1, trolley=2, birds=4,
         road=[(-270, -60), (-270, -10), (-270, 30), (-270, 100), (-250, 165), (-200, 190),
               (-180, 120), (-195, 0), (-210, -100), (-218, -170), (-220, -205)]),
    dict(depot=1, trolley=2, birds=4,
         road=[(210, -300), (210, -260), (210, -215), (210, -150), (150, -120), (70, -160),
               (0, -200), (-70, -230), (-130, -245), (-190, -238)]),
    dict(depot=0, trolley=2, birds=4,
         road=[(285, -70), (285, -10), (285, 35), (285, 100), (240, 170), (170, 215),
               (110, 228), (72, 230)]),
    dict(depot=0, trolley=2, birds=5,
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
# body: look parts (name, position, scale, colour, rotation); the collider covers the body
# above the wheels. wheels: (x, y, z) of the left wheels' centres (the right ones mirror),
# radius and width; steer: how many axles from the front steer. cab_z: where the door is.
VEHICLES = [
    dict(name="Ridgeback", kind="light jeep", mass=1200, centre_of_mass=0.45,
         collider=((1.7, 0.9, 3.4), 0.95), cab_z=0.0,
         engine=dict(engineTorque=250, maxSpeed=110, maxReverseSpeed=25, driveRatio=6,
                     brakeTorque=1400, maxSteerAngle=36, steerSpeed=3.5, rollingResistance=0.015),
         wheel=dict(suspensionStiffness=30, friction=2.0), steer=1,
         wheels=([(-0.95, 0.42, 1.15), (-0.95, 0.42, -1.15)], 0.4, 0.3),
         windscreen=((0, 1.45, 0.3), (1.5, 0.55, 0.08), -15),
         body=[("Body", (0, 0.75, 0), (1.7, 0.6, 3.4), (0.36, 0.46, 0.24), None),
               ("Bonnet", (0, 1.1, 1.0), (1.6, 0.15, 1.3), (0.32, 0.42, 0.22), None),
               ("Windscreen", (0, 1.45, 0.3), (1.5, 0.55, 0.08), (0.55, 0.75, 0.85), (-15, 0, 0)),
               ("RollBar", (0, 1.6, -0.7), (1.6, 0.12, 0.12), (0.1, 0.1, 0.1), None),
               ("SpareWheel", (0, 1.0, -1.8), (0.8, 0.25, 0.8), (0.1, 0.1, 0.1), (90, 0, 0), "cylinder")]),
    dict(name="Mule", kind="pickup", mass=1800, centre_of_mass=0.5,
         collider=((1.9, 1.3, 4.8), 1.25), cab_z=0.8,
         engine=dict(engineTorque=300, maxSpeed=120, maxReverseSpeed=22, driveRatio=6,
                     brakeTorque=2000, maxSteerAngle=33, steerSpeed=3, rollingResistance=0.015),
         wheel=dict(suspensionStiffness=32, friction=2.0), steer=1,
         wheels=([(-1.0, 0.45, 1.6), (-1.0, 0.45, -1.6)], 0.45, 0.32),
         windscreen=((0, 1.6, 1.77), (1.7, 0.6, 0.06), 0),
         body=[("Chassis", (0, 0.75, 0), (1.9, 0.45, 4.8), (0.2, 0.2, 0.22), None),
               ("Cab", (0, 1.45, 0.8), (1.85, 1.0, 1.9), (0.72, 0.16, 0.14), None),
               ("Windscreen", (0, 1.6, 1.77), (1.7, 0.6, 0.06), (0.55, 0.75, 0.85), None),
               ("Bed", (0, 1.15, -1.3), (1.9, 0.5, 2.2), (0.65, 0.14, 0.12), None),
               ("Bonnet", (0, 1.1, 2.1), (1.8, 0.35, 0.9), (0.72, 0.16, 0.14), None)]),
    dict(name="Badger", kind="utility truck", mass=3000, centre_of_mass=0.6,
         collider=((2.2, 2.0, 6.0), 1.75), cab_z=2.1,
         engine=dict(engineTorque=400, maxSpeed=100, maxReverseSpeed=18, driveRatio=7,
                     brakeTorque=3500, maxSteerAngle=32, steerSpeed=2.5, rollingResistance=0.018),
         wheel=dict(suspensionStiffness=33, friction=1.9), steer=1,
         wheels=([(-1.1, 0.57, 2.0), (-1.1, 0.57, -0.6), (-1.1, 0.57, -1.9)], 0.55, 0.4),
         windscreen=((0, 2.1, 2.92), (2.0, 0.7, 0.06), 0),
         body=[("Chassis", (0, 0.9, 0), (2.1, 0.5, 6.0), (0.18, 0.18, 0.2), None),
               ("Cab", (0, 1.9, 2.1), (2.2, 1.5, 1.6), (0.92, 0.72, 0.12), None),
               ("Windscreen", (0, 2.1, 2.92), (2.0, 0.7, 0.06), (0.55, 0.75, 0.85), None),
               ("CargoBox", (0, 2.0, -0.9), (2.3, 1.7, 3.6), (0.55, 0.5, 0.4), None)]),
    dict(name="Timber", kind="logging truck", mass=4500, centre_of_mass=0.65,
         collider=((2.3, 2.1, 7.6), 1.85), cab_z=2.7,
         engine=dict(engineTorque=500, maxSpeed=90, maxReverseSpeed=15, driveRatio=8,
                     brakeTorque=5000, maxSteerAngle=30, steerSpeed=2, rollingResistance=0.02),
         wheel=dict(suspensionStiffness=35, friction=1.8), steer=1,
         wheels=([(-1.15, 0.62, 2.7), (-1.15, 0.62, -1.4), (-1.15, 0.62, -2.7)], 0.6, 0.45),
         windscreen=((0, 2.35, 3.72), (2.2, 0.8, 0.06), 0),
         body=[("Chassis", (0, 1.0, 0), (2.2, 0.5, 7.6), (0.16, 0.16, 0.18), None),
               ("Cab", (0, 2.1, 2.7), (2.4, 1.7, 2.0), (0.15, 0.32, 0.62), None),
               ("Windscreen", (0, 2.35, 3.72), (2.2, 0.8, 0.06), (0.55, 0.75, 0.85), None),
               ("Stakes", (0, 1.9, -1.0), (2.4, 1.4, 0.12), (0.1, 0.1, 0.1), None),
               ("LogLeft", (-0.6, 1.7, -1.2), (0.8, 4.8, 0.8), (0.5, 0.33, 0.18), (90, 0, 0), "cylinder"),
               ("LogRight", (0.6, 1.7, -1.2), (0.8, 4.8, 0.8), (0.46, 0.3, 0.16), (90, 0, 0), "cylinder"),
               ("LogTop", (0, 2.4, -1.2), (0.8, 4.8, 0.8), (0.52, 0.35, 0.2), (90, 0, 0), "cylinder")]),
    dict(name="Mammoth", kind="heavy truck", mass=8000, centre_of_mass=0.75,
         collider=((2.6, 2.6, 9.0), 2.25), cab_z=3.4,
         engine=dict(engineTorque=700, maxSpeed=80, maxReverseSpeed=12, driveRatio=10,
                     brakeTorque=9000, maxSteerAngle=28, steerSpeed=1.5, rollingResistance=0.025),
         wheel=dict(suspensionStiffness=40, friction=1.7), steer=2,
         wheels=([(-1.3, 0.72, 3.2), (-1.3, 0.72, 1.7), (-1.3, 0.72, -1.7), (-1.3, 0.72, -3.2)],
                 0.7, 0.5),
         windscreen=((0, 2.8, 4.52), (2.5, 0.9, 0.06), 0),
         body=[("Chassis", (0, 1.15, 0), (2.5, 0.6, 9.0), (0.14, 0.14, 0.16), None),
               ("Cab", (0, 2.5, 3.4), (2.7, 2.1, 2.2), (0.9, 0.42, 0.1), None),
               ("Windscreen", (0, 2.8, 4.52), (2.5, 0.9, 0.06), (0.55, 0.75, 0.85), None),
               ("Bumper", (0, 1.2, 4.6), (2.7, 0.4, 0.3), (0.1, 0.1, 0.1), None),
               ("Tipper", (0, 2.6, -1.2), (2.8, 2.0, 5.8), (0.82, 0.38, 0.09), None),
               ("Exhaust", (1.2, 3.4, 2.2), (0.2, 1.6, 0.2), (0.6, 0.6, 0.62), None, "cylinder")]),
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
