"""The level controller with every field filled, and the level timers."""

from .layout import LEVELS, VEHICLES
from .levels import (ATTACH_BEACON, BIRDS_ANIMATION, BIRDS_CUBE, DROP_POINT, ENTER_ANIMATION,
                     ENTER_CUBE, PICK_ANIMATION)
from .objects import obj


def refs(prefix, n):
    return [f"#{prefix}{i}" for i in range(n)]


def level_controller():
    levels = len(LEVELS)
    cubes = [None] * 12
    for L in range(levels):
        cubes[ENTER_CUBE[L]] = f"#enter{L}"
        cubes[BIRDS_CUBE[L]] = f"#birds{L}"
    cubes[1] = "#depotSignA"
    cubes[2] = "#objectiveHint"
    animations = [None] * 20
    animations[0] = "#intro"
    animations[3] = "#windmill"
    animations[4] = "#bats"
    animations[6] = "#tractor"
    animations[12] = "#depotFlag"
    for L in range(levels):
        animations[ENTER_ANIMATION[L]] = f"#loading{L}"
        animations[PICK_ANIMATION[L]] = f"#celebration{L}"
        animations[BIRDS_ANIMATION[L]] = f"#crossing{L}"
    pkpoint = [None] * 10
    for L in range(levels):
        pkpoint[ATTACH_BEACON[L]] = f"#beacon{L}"
        pkpoint[DROP_POINT[L]] = f"#drop{L}"
    assert None not in cubes and None not in animations and None not in pkpoint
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
        "wiperbutton": ["#wiperIdle", "#wiperPrompt", "#wiperRunning"],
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
