#!/usr/bin/env python3
"""The scene generator's hills against the table of terrain heights that the engine's terrain
collider is held to as well (tests/engine/physics/terrain_collider_test.cpp): the scenery is
stood on the ground the vehicles drive on."""

import json
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.dont_write_bytecode = True
sys.path.insert(0, str(ROOT / "tools"))

from gameplay_scene import layout  # noqa: E402
from gameplay_scene.geometry import hill_height  # noqa: E402

TABLE = json.loads((ROOT / "tests" / "assets" / "physics" / "terrain_heights.json").read_text())


class TerrainHeights(unittest.TestCase):
    def test_the_table_is_the_ground_of_the_gameplay_scene(self):
        self.assertEqual(TABLE["ground"], {
            "size": [layout.GROUND_SIZE, layout.GROUND_SIZE],
            "resolution": layout.GROUND_RESOLUTION, "hillHeight": layout.HILL_HEIGHT,
            "hillSize": layout.HILL_SIZE, "seed": layout.HILL_SEED})

    def test_the_generator_gives_the_heights_of_the_table(self):
        self.assertTrue(TABLE["points"])
        for x, z, height in TABLE["points"]:
            with self.subTest(x=x, z=z):
                self.assertAlmostEqual(hill_height(x, z), height, delta=TABLE["tolerance"])


if __name__ == "__main__":
    unittest.main()
