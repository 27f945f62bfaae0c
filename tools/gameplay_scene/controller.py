"""The level controller with every field filled, and the level timers."""

from .layout import LEVELS, VEHICLES
from .objects import obj
from .slots import (ANIMATION_SLOTS, BAT_CAVE, CUBE_SLOTS, DEPOT_FLAG, DEPOT_SIGN, INTRO,
                    OBJECTIVE_HINT, PICKUP_SLOTS, TRACTOR, WINDMILL, WIPER_IDLE, WIPER_PROMPT,
                    WIPER_RUNNING, WIPER_SLOTS, fill, level_slots)


def refs(prefix, n):
    return [f"#{prefix}{i}" for i in range(n)]


def level_controller():
    levels = len(LEVELS)
    own = list(enumerate(level_slots()))
    cubes = fill(CUBE_SLOTS, [(DEPOT_SIGN, "#depotSignA"), (OBJECTIVE_HINT, "#objectiveHint")]
                 + [(s.attach_trigger, f"#enter{L}") for L, s in own]
                 + [(s.crossing_trigger, f"#birds{L}") for L, s in own])
    animations = fill(ANIMATION_SLOTS, [(INTRO, "#intro"), (WINDMILL, "#windmill"),
                                        (BAT_CAVE, "#bats"), (TRACTOR, "#tractor"),
                                        (DEPOT_FLAG, "#depotFlag")]
                      + [(s.loading, f"#loading{L}") for L, s in own]
                      + [(s.celebration, f"#celebration{L}") for L, s in own]
                      + [(s.crossing, f"#crossing{L}") for L, s in own])
    pkpoint = fill(PICKUP_SLOTS, [(s.attach_beacon, f"#beacon{L}") for L, s in own]
                   + [(s.drop_point, f"#drop{L}") for L, s in own])
    wiper_button = fill(WIPER_SLOTS, [(WIPER_IDLE, "#wiperIdle"), (WIPER_PROMPT, "#wiperPrompt"),
                                      (WIPER_RUNNING, "#wiperRunning")])
    vehicles = len(VEHICLES)
    fields = {
        "type": "Gameplay",
        "players": refs("vehicle", vehicles),
        "levels": refs("level", levels),
        "cubes": cubes,
        "panels": ["#missionFlash", "#completePanel", "#introCaption", "#pausePanel", "#failPanel",
                   "#loadingPanel"],
        "startposition": refs("start", levels),
        "endposition": refs("vehicleBay", 2),
        "attcheposition": refs("attach", levels),
        "TROLLYPOSITION": refs("trolleyBay", 2),
        "animations": animations,
        "pkpoint": pkpoint,
        "saman": refs("saman", levels),
        "Arrows": refs("arrows", levels),
        "Arrows1": refs("arrowsToDepot", levels),
        "trollystart": refs("trolleyStart", levels),
        "MENSTPO": refs("characterStart", levels),
        "setbelt": ["#beltOff", "#beltOn"],
        "INDICATUR": ["#indicatorLeftButton", "#indicatorRightButton", "#indicatorLeftLamp",
                      "#indicatorRightLamp"],
        # Slots 0..6 show with the lights on, 7 with them off; switching them off leaves slot 4.
        "headlight": ["#beam0", "#beam1", "#beam2", "#beam3", "#parkingLamp", "#beam4",
                      "#lightsOnButton", "#lightsOffButton"],
        "GEAR": ["#gearDriveLamp", "#gearPanel", "#gearLowLamp", "#gearUpArrow"],
        "XBUTTON": ["#power1Highlight", "#power2Highlight", "#power3Highlight"],
        "WiperOn": refs("wiperOn", vehicles),
        "WiperOff": refs("wiperOff", vehicles),
        "MUSIC": ["#musicOffIndicator", "#music", "#ambience"],
        "gomandog": ["#character"],
        "shashky": ["#tutorialHint"],
        "wiperbutton": wiper_button,
        "DirectionalLight": ["#sunDay", "#sunStorm", "#sunRain"],
        "CarPart": ["#carDay", "#carStorm", "#carRain"],
        "Manpart": ["#manDay", "#manStorm", "#manRain"],
        "CarPart1": ["#skyDay", "#skyStorm", "#skyRain"],
        "CarPart2": ["#groundDay", "#groundStorm", "#groundRain"],
        "enginbutton": "#engineButton",
        "ui": "#inPlay",
        "rcccamera": "#chaseCamera",
        "rcccanves": "#vehicleCanvas",
        "controols": "#drivingControls",
        "TROLLY": "#trolley",
        "CRACTER": "#character",
        "IMAGE": "#windscreenMud",
        "coinsss": "#coinBonus",
        "UIcanves": "#hud",
        "Skip": "#skip",
        "chrcontroller": "#character",
        "Directional": "#sunDay",
        "envirenoment": "#environment",
        "levelindex": 0,
        "coinsound": "#coinSound",
        "horn": "#horn",
        "enginstart": "#engineStart",
        "CLICKSOUND": "#click",
        "BG_SOUND": "#music",
        "CELEBRATINGSOUND": "#fanfare",
        "RAINSOUND": "#rain",
        "sky": ["SkyDay", "SkyStorm", "SkyRain"],
        "musicslider": "#pauseMusicSlider",
        "soundSlider": "#pauseSoundSlider",
    }
    return obj("LevelController", id="levelController", comps=[fields])


def timers():
    return obj("LevelTimers", comps=[
        {"type": "timer", "timeText": ["#completeTime"]},
        {"type": "TIMEEEFAIL", "timeText": "#failTime"}])
