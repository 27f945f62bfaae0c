"""What the script writes into the menu scenes that are otherwise edited by hand: the main
menu gets the garage of its play panel (garage.py) and the backdrop behind its panels, the
splash and the level selection the backdrop alone (backdrop.py). Everything else in them is
kept as it stands, and their lines are laid out as the script writes every scene."""

import json

from . import LayoutError
from .backdrop import TEMPLATES, backdrop
from .garage import MAIN_MENU, fill_main_menu, share_materials
from .jsontext import dump

LEVEL_SELECTION = "assets/scenes/levelselection111.json"
SPLASH = "assets/scenes/splash.json"


def place_backdrop(scene, camera, path):
    """Writes the backdrop seen from `camera` into `scene` (read from `path`): in place of the
    one there, else first of its objects; and the templates and materials it uses."""
    objects = scene.get("objects")
    if not isinstance(objects, list):
        raise LayoutError(f"{path}: no objects to put the backdrop among")
    fresh = backdrop(camera)
    at = next((k for k, o in enumerate(objects) if o.get("name") == fresh["name"]), None)
    if at is None:
        objects.insert(0, fresh)
    else:
        objects[at] = fresh
    scene.setdefault("templates", {}).update(TEMPLATES)
    share_materials(scene)


def main_menu_text(committed):
    """The main menu's text: `committed` (its text as it stands) with the play panel's garage,
    the backdrop and the shared templates and materials written afresh."""
    menu = json.loads(committed)
    fill_main_menu(menu)
    place_backdrop(menu, "menu", MAIN_MENU)
    return dump(menu, 100) + "\n"


def backdrop_text(committed, camera, path):
    """The text of a menu (read from `path`) that takes the backdrop alone: `committed` with
    the backdrop seen from `camera` written afresh."""
    scene = json.loads(committed)
    place_backdrop(scene, camera, path)
    return dump(scene, 100) + "\n"


def level_selection_text(committed):
    return backdrop_text(committed, "levels", LEVEL_SELECTION)


def splash_text(committed):
    return backdrop_text(committed, "splash", SPLASH)
