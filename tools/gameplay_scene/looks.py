"""The shared materials of the scenes' look: what a colour alone does not say (a lamp that
glows, wet mud, gold, gravel, planks), by name, for the gameplay scene and the garage."""

MATERIALS = [
    # Lamps and beacons glow: the light does not shade them.
    {"name": "Headlamp", "shader": "unlit", "color": [1.0, 0.96, 0.82]},
    {"name": "TailLamp", "shader": "unlit", "color": [0.78, 0.07, 0.05]},
    {"name": "Beacon", "shader": "unlit", "color": [1.0, 0.6, 0.08]},
    {"name": "ArrowGlow", "shader": "unlit", "color": [1.0, 0.8, 0.1]},
    {"name": "Glass", "color": [0.45, 0.6, 0.7], "floats": {"_Glossiness": 1.0}},
    {"name": "Chrome", "color": [0.62, 0.64, 0.68], "texture": "metal",
     "floats": {"_Glossiness": 0.9, "_TileSize": 1}},
    {"name": "Gold", "color": [1.0, 0.76, 0.16], "texture": "metal",
     "floats": {"_Glossiness": 1.0, "_TileSize": 0.6}},
    {"name": "WetMud", "color": [0.3, 0.21, 0.12], "texture": "mud",
     "floats": {"_Glossiness": 0.35, "_TileSize": 2}},
    {"name": "Gravel", "color": [0.5, 0.48, 0.44], "texture": "road", "floats": {"_TileSize": 3}},
    {"name": "Planks", "color": [0.56, 0.4, 0.25], "texture": "wood", "floats": {"_TileSize": 2}},
    {"name": "SheetRoof", "color": [0.45, 0.2, 0.15], "texture": "metal",
     "floats": {"_Glossiness": 0.4, "_TileSize": 1.5}},
]
