"""Builders for the scene file's objects: 3D parts, keyframes, bindings, user-interface
rectangles, sounds and camera shots."""

from .geometry import look_euler, r3


# Colours, [r, g, b] or [r, g, b, a] in 0..1.
GRASS = (0.33, 0.47, 0.22)
ROAD = (0.45, 0.36, 0.25)
ARROW = (1.0, 0.82, 0.1)
BEACON = (0.2, 0.85, 1.0, 0.45)
DROP_BEACON = (0.3, 1.0, 0.35, 0.45)
BOX = (0.16, 0.18, 0.2, 0.97)
ORANGE = (0.85, 0.52, 0.12, 1.0)
GREY = (0.3, 0.34, 0.38, 1.0)
WHITE = (1.0, 1.0, 1.0)


def obj(name, *, id=None, tag=None, active=None, pos=None, rot=None, scale=None, comps=None,
        children=None, template=None):
    o = {}
    if template:
        o["template"] = template
    o["name"] = name
    if id:
        o["id"] = id
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(shape, colour, **fields):
    c = {"type": "MeshRenderer", "mesh": shape, "color": r3(colour)}
    c.update(fields)
    return c


def part(name, pos, size, colour, rot=None, shape="box", material=None, **kw):
    """A 3D part: a primitive mesh `size` m across in `colour`, or in a shared material."""
    look = mesh(shape, colour, material=material) if material else mesh(shape, colour)
    return obj(name, pos=pos, rot=rot, scale=size, comps=[look], **kw)


def keyframes(times, positions=None, rotations=None, loop=False):
    c = {"type": "KeyframeAnimation", "times": [round(t, 3) for t in times], "loop": loop}
    if positions:
        c["positions"] = [r3(p) for p in positions]
    if rotations:
        c["rotations"] = [r3(r) for r in rotations]
    return c


def bind(target, component, handler, arg=None):
    b = {"target": target, "component": component, "handler": handler}
    if arg is not None:
        b["arg"] = arg
    return b


def click(handler, target="#levelController", component="Gameplay"):
    """A tap: the click sound, then the handler."""
    return [bind("#levelController", "Gameplay", "CLICK"), bind(target, component, handler)]


def rect(anchor, pivot, offset, size):
    return {"type": "RectTransform", "anchor": list(anchor), "pivot": list(pivot),
            "offset": list(offset), "size": list(size)}


def ui(name, anchor, pivot, offset, size, *, colour=None, text=None, font=24, text_colour=WHITE,
       on_click=None, id=None, active=None, children=None, extra=None, passes_taps=False,
       shortcut=None, control=None, alignment=None):
    """A user-interface object. `passes_taps`: its image lets taps through to what is under it
    (a flash, a hint); `shortcut`: the key action that clicks its button; `control`: the
    on-screen driving control it is; `alignment`: its text's, when not centred."""
    comps = [rect(anchor, pivot, offset, size)]
    if colour is not None:
        comps.append({"type": "Image", "color": r3(colour)})
        if passes_taps:
            comps[-1]["tapTarget"] = False
    if text is not None:
        comps.append({"type": "Text", "text": text, "fontSize": font, "color": r3(text_colour)})
        if alignment:
            comps[-1]["alignment"] = alignment
    if on_click is not None:
        comps.append({"type": "Button", "onClick": on_click})
        if shortcut:
            comps[-1]["shortcut"] = shortcut
    if control:
        comps.append({"type": "TouchControl", "control": control})
    if extra:
        comps.extend(extra)
    return obj(name, id=id, active=active, comps=comps, children=children)


def full_screen(name, colour=None, **kw):
    return ui(name, (0.5, 0.5), (0.5, 0.5), (0, 0), (1280, 720), colour=colour, **kw)


def button(name, anchor, pivot, offset, size, label, on_click, colour=ORANGE, font=26, **kw):
    return ui(name, anchor, pivot, offset, size, colour=colour, text=label, font=font,
              on_click=on_click, **kw)


def centred_button(name, y, label, on_click, colour=ORANGE, width=300, **kw):
    return button(name, (0.5, 0), (0.5, 0), (0, y), (width, 62), label, on_click, colour=colour,
                  **kw)


def slider(name, y, id, target, component, handler):
    return ui(name, (0.5, 0), (0.5, 0), (60, y), (360, 30), colour=(0.3, 0.3, 0.32, 1), id=id,
              extra=[{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
                      "onValueChanged": [bind(target, component, handler)]}])


def label(name, anchor, pivot, offset, size, text, font=24, colour=WHITE, **kw):
    return ui(name, anchor, pivot, offset, size, text=text, font=font, text_colour=colour, **kw)


def sound(name, clip, id, *, loop=False, play_on_awake=False, volume=1.0, active=None,
          reach=None):
    """An object with a source of a generated clip; with a reach (m) it is placed in the world
    and falls silent that far from the listener."""
    source = {"type": "AudioSource", "clip": clip, "loop": loop, "playOnAwake": play_on_awake,
              "volume": volume}
    if reach is not None:
        source.update({"spatial": True, "maxDistance": reach})
    return obj(name, id=id, active=active, comps=[source])


def shot(name, times, path, look_at, **kw):
    """A camera shot: a still camera carried along keyframes, each looking at its point."""
    rotations = [look_euler(p, look_at[i] if isinstance(look_at, list) else look_at)
                 for i, p in enumerate(path)]
    return obj(name, comps=[{"type": "CharacterCamera", "target": None},
                            keyframes(times, path, rotations)], **kw)
