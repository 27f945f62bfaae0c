"""The character on foot and the two cameras: the chase camera of the driving view and the
on-foot camera, each with the weather seen close up."""

from .layout import VEHICLES
from .levels import geometries
from .objects import obj, part
from .world import weather_near_camera


def character():
    x, z, yaw = geometries()[0].character
    return obj("Character", id="character", tag="Man", pos=(x, 0.3, z), rot=(0, yaw, 0), comps=[
        {"type": "CharacterController", "radius": 0.3, "height": 1.8, "walkSpeed": 2.2},
        {"type": "Animator", "parameters": ["Walk"]},
        {"type": "Man",
         "partical": [f"#getInRing{i}" for i in range(len(VEHICLES))] + ["#footRing", "#torchBeam"],
         "panels": ["#onFootPausePanel", "#onFootLoadingPanel"],
         "lighting": ["#sunDay", "#sunStorm", "#sunRain"],
         "DoorEnter": "#getIn", "DoorExit": "#getOut", "ManMesh": "#manBody",
         "ManCamera": "#onFootCamera", "ManCanves": "#onFootCanvas", "canves": "#onFootHints",
         "CarExitPosition": [f"#exit{i}" for i in range(len(VEHICLES))],
         "musicslider": "#onFootMusicSlider", "soundSlider": "#onFootSoundSlider"}],
        children=[
            obj("Body", id="manBody", pos=(0, 0.9, 0), scale=(0.6, 1.8, 0.6), comps=[
                {"type": "SkinnedMeshRenderer", "enabled": False, "mesh": "capsule",
                 "color": [0.2, 0.35, 0.6]}]),
            part("FootRing", (0, 0.03, 0), (1.2, 0.03, 1.2), (1.0, 0.85, 0.2, 0.6),
                 shape="cylinder", id="footRing", active=False),
            part("TorchBeam", (0, 1.3, 3.2), (1.2, 0.8, 5.0), (1.0, 0.97, 0.8, 0.18),
                 id="torchBeam", active=False, children=[
                     obj("Lamp", pos=(0, 0, -2.6), rot=(10, 0, 0), comps=[
                         {"type": "Light", "kind": "spot", "color": [1.0, 0.95, 0.8],
                          "intensity": 2, "range": 18, "angle": 40}])]),
        ])


def cameras():
    return [
        obj("ChaseCamera", id="chaseCamera", pos=(0, 5, -310), comps=[
            {"type": "ChaseCamera", "target": None, "distance": 9, "height": 3.5, "lookHeight": 1.5,
             "followSpeed": 5}],
            children=weather_near_camera("car", 201)),
        obj("OnFootCamera", id="onFootCamera", active=False, comps=[
            {"type": "CharacterCamera", "target": "#character", "distance": 3.5, "height": 1.9,
             "lookHeight": 1.5, "followSpeed": 8}],
            children=weather_near_camera("man", 301)),
    ]
