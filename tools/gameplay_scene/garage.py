"""The garage, from the vehicle list of the gameplay scene: a showroom with a model of each
vehicle, its details and price, and the buttons to browse, buy and pick one. The garage scene
(GARAGE) is all of it. The main menu's play panel holds the same garage with two bindings of
its own; the rest of the main menu (MAIN_MENU) is edited by hand, so the script writes only
that panel's contents and the templates and materials they use into it."""

from . import LayoutError
from .jsontext import dump
from .layout import VEHICLES
from .geometry import look_euler
from .looks import MATERIALS as LOOKS
from .objects import bind, rect

GARAGE = "assets/scenes/vehicalselection.json"
MAIN_MENU = "assets/scenes/mainmenu.json"  # its play panel (see menus.py)

GOLD = [0.98, 0.8, 0.25]
BOX = [0.12, 0.12, 0.1, 0.9]
GREY = [0.3, 0.34, 0.38, 1.0]


def node(name, template=None, id=None, active=None, position=None, rotation=None, scale=None,
         components=None, children=None):
    """An object, its values as given: the models keep the vehicle list's numbers as written."""
    fields = dict(template=template, name=name, id=id, active=active, position=position,
                  rotation=rotation, scale=scale, components=components, children=children)
    return {k: v for k, v in fields.items() if v is not None}


def image(colour):
    return {"type": "Image", "color": colour}


def text(words, size=None, colour=None):
    t = {"type": "Text", "text": words}
    if size is not None:
        t["fontSize"] = size
    if colour is not None:
        t["color"] = colour
    return t


def label(name, anchor, pivot, offset, size, words, font, colour=None, id=None):
    return node(name, id=id, components=[rect(anchor, pivot, offset, size),
                                         text(words, font, colour)])


def button(template, name, anchor, pivot, offset, size, words, on_click, font=None, colour=None,
           id=None, shortcut=None):
    """A button of a template, with its own place, words, bindings and colour; `shortcut` is
    the key action that clicks it."""
    press = {"type": "Button", "onClick": on_click}
    if shortcut:
        press["shortcut"] = shortcut
    components = [rect(anchor, pivot, offset, size), text(words, font), press]
    if colour is not None:
        components.append(image(colour))
    return node(name, template=template, id=id, components=components)


def garage_call(handler):
    return [bind("#garage", "VehicleSelectionN", handler)]


TEMPLATES = {
    "panel": node("Panel", components=[
        {"type": "RectTransform", "anchor": [0.5, 0.5], "size": [1280, 720]},
        image([0.07, 0.09, 0.12, 0.9])]),
    "box": node("Box", components=[
        {"type": "RectTransform", "anchor": [0.5, 0.5], "size": [560, 300]},
        image([0.16, 0.18, 0.2, 0.97])]),
    "button": node("Button", components=[
        {"type": "RectTransform", "anchor": [0.5, 0.5], "size": [280, 64]},
        image([0.85, 0.52, 0.12, 1.0]), text("BUTTON", 28, [1, 1, 1]), {"type": "Button"}]),
    "small": node("Button", components=[
        {"type": "RectTransform", "anchor": [0.5, 0.5], "size": [180, 52]},
        image(GREY), text("BUTTON", 22, [0.95, 0.95, 0.95]), {"type": "Button"}]),
    "wheel": node("Wheel", rotation=[0, 0, 90], components=[
        {"type": "MeshRenderer", "mesh": "cylinder", "color": [0.08, 0.08, 0.08]}]),
}


# The showroom's turntable swings the vehicle either way of a three-quarter view.
SWING = 22          # degrees either way
SWING_SECONDS = 16  # s a swing there and back takes
# The camera stands in front of each vehicle and to its left, as far off as its length asks,
# and looks a little to the vehicle's right: it stands left of its details on the screen.
CAMERA_FROM = (-0.63, 0.2, 0.75)  # the way to the camera from the vehicle's middle, unit
CAMERA_SIDE = (-0.77, 0, -0.64)   # the camera's right, level
CAMERA_OFFSET = 0.1               # of its distance, how far right of the middle it looks


# --- the showroom ---------------------------------------------------------------------------------

def mesh(shape, colour, material=None):
    m = {"type": "MeshRenderer", "mesh": shape, "color": list(colour)}
    if material:
        m["material"] = material
    return m


def model(i, v, camera_priority):
    """Vehicle i as the showroom shows it, switched on and off as the garage browses: its
    body and its wheels standing on the floor, swinging on the turntable, and the camera that
    frames it, outranking others by `camera_priority`."""
    parts = [node(p.name, position=list(p.pos), rotation=list(p.rot) if p.rot else None,
                  scale=list(p.size), components=[mesh(p.shape, p.colour, p.material)])
             for p in v.body]
    r = v.wheels.radius
    wheels = [node(f"Wheel{axle}{side}", template="wheel", position=[sx, r, z],
                   scale=[2 * r, v.wheels.width, 2 * r], children=hubs(r, v.wheels.width))
              for axle, (x, _, z) in enumerate(v.wheels.axles)
              for side, sx in (("L", x), ("R", -x))]
    swing = {"type": "KeyframeAnimation", "times": [0, SWING_SECONDS / 2, SWING_SECONDS],
             "rotations": [[0, SWING, 0], [0, -SWING, 0], [0, SWING, 0]], "loop": True}
    (length, middle) = (v.collider[0][2], v.collider[1])
    reach = 5.5 + 0.95 * length
    at = [0, middle, 0]
    eye = [round(at[k] + CAMERA_FROM[k] * reach, 3) for k in range(3)]
    looks = [round(at[k] + CAMERA_SIDE[k] * reach * CAMERA_OFFSET, 3) for k in range(3)]
    pitch, yaw, _ = look_euler(eye, looks)
    camera = node("Camera", position=eye, rotation=[round(pitch, 3), round(yaw, 3), 0],
                  components=[{"type": "CharacterCamera", "target": None,
                               "priority": camera_priority, "fieldOfView": 42}])
    return node(f"Vehicle{i}_{v.name}", id=f"vehicle{i}", children=[
        node("Turning", components=[swing], children=parts + wheels), camera])


def hubs(radius, width):
    """A wheel's hub and spokes (in the wheel's space: its axle along y)."""
    hub = [0.62, 0.62, 0.58]
    spoke = [0.3, 0.3, 0.3]
    return [node("Hub", scale=[radius * 1.1, width * 1.06, radius * 1.1],
                 components=[mesh("cylinder", hub)]),
            node("SpokeA", scale=[radius * 1.5, width * 1.1, radius * 0.22],
                 components=[mesh("box", spoke)]),
            node("SpokeB", rotation=[0, 90, 0], scale=[radius * 1.5, width * 1.1, radius * 0.22],
                 components=[mesh("box", spoke)])]


def showroom(camera_priority):
    """The showroom: a floor, the turntable with the models on it, walls and lamps."""
    lamps = [node(f"Lamp{k}", position=[x, 7.9, z], scale=[3, 0.2, 0.6],
                  components=[mesh("box", [1, 0.95, 0.8], "Headlamp")])
             for k, (x, z) in enumerate([(-8, -6), (0, -6), (8, -6), (-8, 2), (0, 2), (8, 2)])]
    panels = [node(f"Panel{k}", position=[x, 4, -11.7], scale=[0.3, 8, 0.2],
                   components=[mesh("box", [0.3, 0.32, 0.36])])
              for k, x in enumerate([-15, -9, -3, 3, 9, 15])]
    return node("Showroom", position=[0, 0, 0], children=[
        node("Floor", position=[0, 0, 0], scale=[40, 1, 40],
             components=[mesh("plane", (0.26, 0.27, 0.29))]),
        node("Turntable", position=[0, 0.05, 0], scale=[12, 0.1, 12],
             components=[mesh("cylinder", (0.5, 0.5, 0.52))]),
        node("Rim", position=[0, 0.04, 0], scale=[12.6, 0.06, 12.6],
             components=[mesh("cylinder", (1.0, 0.6, 0.1), "Beacon")]),
        node("BackWall", position=[0, 4, -12], scale=[40, 8, 0.5],
             components=[mesh("box", (0.4, 0.43, 0.48))]),
        node("SideWall", position=[16, 4, 0], scale=[0.5, 8, 24],
             components=[mesh("box", (0.42, 0.45, 0.5))]),
        node("Ceiling", position=[0, 8.2, 0], scale=[40, 0.4, 40],
             components=[mesh("box", (0.3, 0.31, 0.34))]),
        node("Stripe", position=[0, 1.2, -11.7], scale=[40, 0.4, 0.2],
             components=[mesh("box", (0.85, 0.52, 0.12))]),
        node("Sun", rotation=[50, 150, 0], components=[
            {"type": "Light", "kind": "directional", "color": [1, 0.96, 0.9], "intensity": 1}]),
        node("Models", children=[model(i, v, camera_priority)
                                 for i, v in enumerate(VEHICLES)]),
    ] + lamps + panels)


def garage():
    return node("Garage", id="garage", components=[{
        "type": "VehicleSelectionN",
        "Panel": ["#notEnoughCoins", "#congratulations"],
        "Vehicle": [f"#vehicle{i}" for i in range(len(VEHICLES))],
        "Spec": [f"#details{i}" for i in range(len(VEHICLES))],
        "VehiclePrice": [v.price for v in VEHICLES],
        "buyButton": "#buyButton",
        "selectButton": "#selectButton",
        "BUYAD": "#buyAd",
        "totalCoins": "#garageCoins",
        "price": "#priceLabel"}])


# --- the screen -----------------------------------------------------------------------------------

def details(i, v):
    """Vehicle i's details: its name, its kind, and four rows of figures."""
    rows = [("Power", f"{v.power} hp"), ("Top speed", f"{v.engine['maxSpeed']} km/h"),
            ("Payload", f"{v.payload} t"), ("Drive", v.drive)]
    children = [label("Name", (0.5, 0), (0.5, 0), (0, 18), (300, 40), v.title, 30, GOLD),
                label("Kind", (0.5, 0), (0.5, 0), (0, 60), (300, 30), v.kind.capitalize(), 22,
                      [0.8, 0.8, 0.8])]
    for k, (caption, value) in enumerate(rows):
        y = 108 + 40 * k
        name = caption.replace(" ", "").capitalize()
        children += [label(f"{name}Name", (0, 0), (0, 0), (20, y), (150, 32), caption, 22),
                     label(f"{name}Value", (1, 0), (1, 0), (-20, y), (130, 32), value, 22, GOLD)]
    return node(f"Spec{i}_{v.name}", id=f"details{i}",
                components=[rect((1, 0.45), (1, 0.5), (-24, 0), (340, 280)),
                            image([0.1, 0.12, 0.14, 0.88])],
                children=children)


def message(name, id, size, title, title_top, title_font, title_colour, hint, hint_top,
            extra=()):
    """A panel over the garage with a box of words."""
    box = node("Box", template="box",
               components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), size)],
               children=[label("Title", (0.5, 0), (0.5, 0), (0, title_top), (480, 44), title,
                               title_font, title_colour),
                         label("Hint", (0.5, 0), (0.5, 0), (0, hint_top), (480, 32), hint, 22),
                         *extra])
    return node(name, template="panel", id=id, active=False,
                components=[image([0, 0, 0, 0.45])], children=[box])


def screen(back, select):
    """What the garage shows over the showroom; `back` and `select` are the bindings of the
    back and select buttons."""
    coins = node("Coins", components=[rect((1, 0), (1, 0), (-24, 100), (230, 56)), image(BOX)],
                 children=[
                     node("Coin", components=[rect((0, 0.5), (0, 0.5), (12, 0), (36, 36)),
                                              image([0.98, 0.8, 0.25, 1.0])]),
                     label("Amount", (0, 0.5), (0, 0.5), (60, 0), (160, 44), "0", 30, GOLD,
                           id="garageCoins")])
    price = node("PriceBox", components=[rect((0.5, 1), (0.5, 1), (-300, -28), (260, 72)),
                                         image(BOX)],
                 children=[
                     label("Caption", (0, 0.5), (0, 0.5), (14, 0), (90, 40), "PRICE", 22,
                           [0.8, 0.8, 0.8]),
                     label("Amount", (1, 0.5), (1, 0.5), (-14, 0), (140, 44), "0", 32, GOLD,
                           id="priceLabel")])
    ok = button("button", "Ok", (0.5, 1), (0.5, 1), (0, -24), (180, 56), "OK", garage_call("Ok"))
    return [
        label("Title", (0.5, 0), (0.5, 0), (0, 100), (400, 56), "GARAGE", 44, [1, 1, 1]),
        coins,
        button("small", "Back", (0, 0), (0, 0), (24, 100), (150, 56), "BACK", back,
               shortcut="back"),
        button("button", "Left", (0.06, 0.5), (0.5, 0.5), (0, 0), (84, 110), "<",
               garage_call("Left"), font=56, colour=GREY),
        button("button", "Right", (0.64, 0.5), (0.5, 0.5), (0, 0), (84, 110), ">",
               garage_call("Right"), font=56, colour=GREY),
        price,
        button("button", "Buy", (0.5, 1), (0.5, 1), (0, -28), (260, 72), "BUY",
               garage_call("Buy"), colour=[0.2, 0.62, 0.3, 1.0], id="buyButton"),
        button("button", "Select", (0.5, 1), (0.5, 1), (0, -28), (260, 72), "SELECT", select,
               id="selectButton"),
        button("button", "WatchVideo", (0.5, 1), (0.5, 1), (310, -28), (320, 72),
               "WATCH VIDEO TO UNLOCK", garage_call("RewardedAddd"), font=22,
               colour=[0.16, 0.45, 0.78, 1.0], id="buyAd"),
        node("Specs", children=[details(i, v) for i, v in enumerate(VEHICLES)]),
        message("NotEnoughCoins", "notEnoughCoins", (520, 200), "NOT ENOUGH COINS", 40, 34,
                [0.95, 0.4, 0.3], "Complete levels to earn coins, or watch a video.", 110),
        message("Congratulations", "congratulations", (520, 240), "CONGRATULATIONS!", 36, 36,
                GOLD, "Your new vehicle is ready in the garage.", 96, extra=[ok]),
    ]


# --- the two files --------------------------------------------------------------------------------

def scene():
    canvas = node("Canvas", components=[{"type": "banner"}, {"type": "banner2"}],
                  children=screen(garage_call("Back"), garage_call("SelectVehicle")))
    music = node("Music", components=[{"type": "AudioSource", "clip": "menu_music", "loop": True,
                                       "playOnAwake": True, "volume": 1}])
    return {"name": "Vehicalselection",
            "materials": [{"name": "SkyDay", "shader": "sky", "color": [0.55, 0.72, 0.95],
                           "floats": {"_Rotation": 0}}] + LOOKS,
            "sky": "SkyDay", "templates": TEMPLATES,
            "objects": [showroom(0), garage(), canvas, music]}


def scene_text():
    """The garage scene's text."""
    return dump(scene(), 100) + "\n"


def fill_main_menu(menu):
    """Writes the play panel's garage, and the templates and materials it uses, into `menu`
    (the main menu scene as read)."""
    canvas = next((o for o in menu.get("objects", []) if o.get("name") == "Canvas"), {})
    panel = next((o for o in canvas.get("children", []) if o.get("name") == "PlayPanel"), None)
    if panel is None:
        raise LayoutError(f"{MAIN_MENU}: no Canvas/PlayPanel to hold the garage")
    menu_call = [bind("#menu", "MAINMENU", "cliksoundd")]
    panel["children"] = [showroom(1), garage()] + screen(
        menu_call + [bind("#menu", "MAINMENU", "EXIT1")],
        menu_call + [bind("#menu", "MAINMENU", "SELECT")])
    menu.setdefault("templates", {}).update(TEMPLATES)
    share_materials(menu)


def share_materials(scene):
    """Writes the shared materials into `scene`, after its own."""
    shared = {m["name"] for m in LOOKS}
    scene["materials"] = [m for m in scene.get("materials", [])
                          if m["name"] not in shared] + LOOKS
