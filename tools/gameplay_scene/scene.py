"""The gameplay scene as a whole: the level controller and its timers, the five levels, what
they share, the vehicles, the trolley, the character, the cameras and the screens."""

from .character import cameras, character
from .controller import level_controller, timers
from .jsontext import dump
from .layout import LEVELS, VEHICLES
from .levels import geometries, level
from .looks import MATERIALS as LOOKS
from .screens import audio, hud, on_foot_canvases, panels, vehicle_canvas
from .vehicles import trolley, vehicle
from .world import TEMPLATES, scenery, world

MATERIALS = [
    # Fair weather's scattered clouds; the storm's low, dusty murk; the rain's grey cover.
    {"name": "SkyDay", "shader": "sky", "color": [0.55, 0.72, 0.95],
     "floats": {"_Rotation": 0, "_CloudCover": 0.42}},
    {"name": "SkyStorm", "shader": "sky", "color": [0.42, 0.36, 0.3],
     "floats": {"_Rotation": 0, "_CloudCover": 0.85, "_FogDistance": 320}},
    {"name": "SkyRain", "shader": "sky", "color": [0.45, 0.5, 0.58],
     "floats": {"_Rotation": 0, "_CloudCover": 0.75, "_FogDistance": 400}},
    # Rippled water whose texture the rivers scroll.
    {"name": "RiverWater", "color": [0.18, 0.38, 0.6, 0.85], "texture": "clouds",
     "offsets": {"_MainTex": [0, 0]}},
] + LOOKS


def scene():
    objects = [level_controller(), timers()]
    objects += [level(L, route, g) for L, (route, g) in enumerate(zip(LEVELS, geometries()))]
    objects += [world(), scenery()]
    objects += [vehicle(i, v) for i, v in enumerate(VEHICLES)]
    objects += [trolley(), character()]
    objects += cameras()
    objects += [audio(), hud(), vehicle_canvas()] + on_foot_canvases() + [panels()]
    return {"name": "SampleScene 3", "materials": MATERIALS, "sky": "SkyDay",
            "templates": TEMPLATES, "objects": objects}


def text():
    """The scene file's text. Its lines fit 110 columns but for the key in front of a value."""
    return dump(scene(), 110, count_keys=False) + "\n"
