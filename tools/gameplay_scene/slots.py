"""The slots of the gameplay scene's arrays that the game code addresses by number, and what
else the level scripts and the scene must agree on: how long each cut-scene holds the vehicle,
and which levels have mud. The generator fills the slots from this table and writes the table
as a C++ header for the game code (HEADER), so that each number is written once, here. The
numbers are the game's design: they stay as they are."""

from dataclasses import dataclass, field, fields

from . import LayoutError
from .layout import LEVELS

HEADER = "src/game/gameplay/scene_slots.h"


@dataclass(frozen=True)
class Slot:
    name: str   # the C++ constant
    array: str  # the array, as the C++ names it
    index: int  # the slot, or for a length the number of slots
    what: str


CUBES, ANIMATIONS, PKPOINT = "Gameplay::cubes", "Gameplay::animations", "Gameplay::pkpoint"
WIPER_BUTTON, PARTICLS = "Gameplay::wiperbutton", "Player::PARTICLS"

CUBE_SLOTS = Slot("kCubeSlots", CUBES, 12, "slots in all")
DEPOT_SIGN = Slot("kDepotSign", CUBES, 1, "the north depot's sign")
OBJECTIVE_HINT = Slot("kObjectiveHint", CUBES, 2, "the objective hint, off at every attach point")
ANIMATION_SLOTS = Slot("kAnimationSlots", ANIMATIONS, 20, "slots in all")
INTRO = Slot("kIntro", ANIMATIONS, 0, "level 0's intro")
WINDMILL = Slot("kWindmill", ANIMATIONS, 3, "the windmill")
BAT_CAVE = Slot("kBatCave", ANIMATIONS, 4, "the bats of level 0's cave")
TRACTOR = Slot("kTractor", ANIMATIONS, 6, "the tractor in the farm field")
DEPOT_FLAG = Slot("kDepotFlag", ANIMATIONS, 12, "the south depot's flag")
PICKUP_SLOTS = Slot("kPickupSlots", PKPOINT, 10, "slots in all")
WIPER_SLOTS = Slot("kWiperSlots", WIPER_BUTTON, 3, "slots in all")
WIPER_IDLE = Slot("kWiperIdle", WIPER_BUTTON, 0, "the wiper button at rest")
WIPER_PROMPT = Slot("kWiperPrompt", WIPER_BUTTON, 1, "the windscreen button, once it is muddy")
WIPER_RUNNING = Slot("kWiperRunning", WIPER_BUTTON, 2, "the wiper button during a run")
SPARKLE_SLOTS = Slot("kSparkleSlots", PARTICLS, 7, "slots in all, on every vehicle")
# The slots that are not a level's own, and the arrays' lengths, in the header's order.
SHARED = [CUBE_SLOTS, DEPOT_SIGN, OBJECTIVE_HINT, ANIMATION_SLOTS, INTRO, WINDMILL, BAT_CAVE,
          TRACTOR, DEPOT_FLAG, PICKUP_SLOTS, WIPER_SLOTS, WIPER_IDLE, WIPER_PROMPT,
          WIPER_RUNNING, SPARKLE_SLOTS]


def doc(text):
    return field(metadata={"doc": text})


@dataclass(frozen=True)
class Level:
    """One level's slots, the times of its cut-scenes, and whether it has mud."""

    attach_trigger: int = doc("`Gameplay::cubes`: the attach point's trigger volume")
    crossing_trigger: int = doc("`Gameplay::cubes`: the roadside cut-scene's trigger volume")
    attach_beacon: int = doc("`Gameplay::pkpoint`: the beacon over the waiting trolley")
    drop_point: int = doc("`Gameplay::pkpoint`: the destination's trigger volume")
    loading: int = doc("`Gameplay::animations`: the attach point's cut-scene")
    celebration: int = doc("`Gameplay::animations`: the destination's celebration")
    crossing: int = doc("`Gameplay::animations`: the roadside cut-scene")
    sparkles: int = doc("`Player::PARTICLS`: the vehicle's sparkles at the destination")
    loading_seconds: float = doc("s the attach point's cut-scene holds the vehicle")
    crossing_seconds: float = doc("s the roadside cut-scene holds the vehicle")
    muddy: bool = doc("mud on the road, and the puddle that splashes the windscreen")


LEVEL_SLOTS = [
    Level(attach_trigger=0, crossing_trigger=5, attach_beacon=1, drop_point=0, loading=1,
          celebration=2, crossing=7, sparkles=0, loading_seconds=5, crossing_seconds=18,
          muddy=True),
    Level(attach_trigger=3, crossing_trigger=6, attach_beacon=2, drop_point=3, loading=5,
          celebration=8, crossing=9, sparkles=1, loading_seconds=8, crossing_seconds=10,
          muddy=True),
    Level(attach_trigger=4, crossing_trigger=9, attach_beacon=4, drop_point=5, loading=10,
          celebration=11, crossing=16, sparkles=4, loading_seconds=8, crossing_seconds=28,
          muddy=False),
    Level(attach_trigger=7, crossing_trigger=10, attach_beacon=6, drop_point=7, loading=18,
          celebration=13, crossing=17, sparkles=5, loading_seconds=5, crossing_seconds=20,
          muddy=False),
    Level(attach_trigger=8, crossing_trigger=11, attach_beacon=8, drop_point=9, loading=14,
          celebration=15, crossing=19, sparkles=6, loading_seconds=10, crossing_seconds=15,
          muddy=False),
]


def level_slots():
    """LEVEL_SLOTS, once it is known to hold a row for each level."""
    if len(LEVEL_SLOTS) != len(LEVELS):
        raise LayoutError(f"slots.py: {len(LEVEL_SLOTS)} rows of level slots for {len(LEVELS)} "
                          "levels")
    return LEVEL_SLOTS


def fill(length, refs):
    """An array's references, from (slot, reference) pairs that fill each of its slots once;
    `length` is the Slot that holds its length."""
    array = [None] * length.index
    for slot, ref in refs:
        index = slot if isinstance(slot, int) else slot.index
        if not 0 <= index < len(array) or array[index] is not None:
            raise LayoutError(f"{length.array}: slot {index} filled twice or out of range")
        array[index] = ref
    if None in array:
        raise LayoutError(f"{length.array}: slot {array.index(None)} left empty")
    return array


# --- the C++ header -------------------------------------------------------------------------------

def _camel(name):
    head, *rest = name.split("_")
    return head + "".join(word.capitalize() for word in rest)


def _value(v):
    return ("true" if v else "false") if isinstance(v, bool) else repr(v)


def _commented(pairs):
    """Declarations with their contract comments, the comments aligned."""
    width = max(len(code) for code, _ in pairs)
    return [f"{code.ljust(width)}  ///< {comment}" for code, comment in pairs]


def _shared():
    lines = []
    for array in dict.fromkeys(s.array for s in SHARED):
        lines += ["", f"// --- `{array}` ".ljust(100, "-")]
        lines += _commented([(f"inline constexpr int {s.name} = {s.index};", s.what)
                             for s in SHARED if s.array == array])
    return lines


# The C++ rows add where the level's delivery parks, from its route.
BAY = ("int bay;", "`Gameplay::endposition`, `TROLLYPOSITION`: where the delivery parks")


def _row(level, row):
    items = [f".{_camel(f.name)} = {_value(getattr(row, f.name))}" for f in fields(Level)]
    items.append(f".bay = {LEVELS[level].depot}")
    lines, line = [], "    {"
    for k, item in enumerate(items):
        item += "}," if k == len(items) - 1 else ","
        if len(line) + len(item) + 1 > 100:
            lines.append(line)
            line = "     " + item
        else:
            line += item if line.endswith("{") else " " + item
    return [f"    // level {level}"] + lines + [line]


def header():
    """The text of HEADER."""
    types = {bool: "bool", float: "double", int: "int"}
    struct = _commented([(f"  {types[f.type]} {_camel(f.name)};", f.metadata["doc"])
                         for f in fields(Level)] + [("  " + BAY[0], BAY[1])])
    rows = [line for L, row in enumerate(level_slots()) for line in _row(L, row)]
    return "\n".join([
        "#pragma once",
        "// Written by tools/make-gameplay-scene from tools/gameplay_scene/slots.py: edit the",
        "// table there and run the script, which fills the gameplay scene's slots from it too.",
        "//",
        "// The slots of the gameplay scene's arrays that the game code addresses by number, and",
        "// what else the level scripts and the scene agree on: how long each cut-scene holds the",
        "// vehicle, and which levels have mud. The numbers are the game's design.",
        "",
        "namespace mh::scene_slots {",
        *_shared(),
        "",
        "// --- each level's own ".ljust(100, "-"),
        "/// One level's slots, the times of its cut-scenes, its mud and where it delivers.",
        "struct Level {",
        *struct,
        "};",
        "",
        "/// By level, from 0; a row a level, as a table reads.",
        "// clang-format off",
        "inline constexpr Level kLevels[] = {",
        *rows,
        "};",
        "// clang-format on",
        "",
        "}  // namespace mh::scene_slots",
        "",
    ])
