"""The screens: the in-play interface, the vehicle's canvas with the cockpit, the on-foot
canvases, the panels of the level's end, pause and leaving, and the sounds."""

from .objects import (BOX, GREY, ORANGE, bind, button, centred_button, click, full_screen,
                      label, obj, slider, sound, ui)


TOP_LEFT, TOP, TOP_RIGHT = (0, 0), (0.5, 0), (1, 0)
LEFT, CENTRE, RIGHT = (0, 0.5), (0.5, 0.5), (1, 0.5)
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = (0, 1), (0.5, 1), (1, 1)
INDICATOR_VOLUME = 0.6  # the relay's ticking, 0..1


def hud():
    """The in-play interface (hidden during the intro) and the skip button beside it."""
    tray = (0, 0, 0, 0.35)
    weather = ui("Weather", TOP, TOP, (0, 18), (336, 60), colour=tray, children=[
        button("Day", LEFT, LEFT, (6, 0), (104, 48), "DAY", click("day"),
               colour=(0.95, 0.75, 0.2, 1), font=22),
        button("Storm", CENTRE, CENTRE, (0, 0), (104, 48), "STORM", click("Andhi"),
               colour=(0.55, 0.45, 0.35, 1), font=22),
        button("Rain", RIGHT, RIGHT, (-6, 0), (104, 48), "RAIN", click("rain"),
               colour=(0.35, 0.5, 0.75, 1), font=22)])
    music = ui("Music", TOP_RIGHT, TOP_RIGHT, (-20, 96), (236, 56), colour=tray, children=[
        button("MusicOn", LEFT, LEFT, (6, 0), (108, 44), "MUSIC", click("ONbgsound"), colour=GREY,
               font=20),
        button("MusicOff", RIGHT, RIGHT, (-6, 0), (108, 44), "MUTE", click("Bgsound"), colour=GREY,
               font=20),
        ui("MusicOffIndicator", LEFT, LEFT, (6, 0), (108, 44), colour=(0.75, 0.12, 0.1, 0.85),
           text="MUSIC OFF", font=18, id="musicOffIndicator", active=False)])
    coins = ui("Coins", TOP_LEFT, TOP_LEFT, (20, 18), (180, 56), colour=(0, 0, 0, 0.45), children=[
        ui("CoinIcon", LEFT, LEFT, (10, 0), (36, 36), colour=(1.0, 0.8, 0.15, 1)),
        label("CoinCount", RIGHT, RIGHT, (-14, 0), (110, 40), "10", font=30,
              colour=(1.0, 0.85, 0.3), id="coinCount")])
    objective = ui("Objective", TOP, TOP, (0, 150), (380, 40), colour=(0, 0, 0, 0.45),
                   id="objectiveHint", text="Follow the arrows to the trolley", font=20,
                   passes_taps=True)
    bonus = ui("CoinBonus", CENTRE, CENTRE, (0, -170), (340, 70), colour=(0.95, 0.72, 0.1, 0.95),
               id="coinBonus", text="BONUS COINS!", font=34, active=False, passes_taps=True)
    in_play = full_screen("InPlay", id="inPlay", children=[coins, objective, weather, music, bonus])
    skip = button("Skip", BOTTOM_RIGHT, BOTTOM_RIGHT, (-30, -110), (200, 62), "SKIP  >>",
                  click("SKIP"), id="skip", active=False)
    return full_screen("HUD", id="hud", children=[in_play, skip])


def cockpit():
    """The driver's buttons, in two columns above the pedals. They switch the objects the
    level controller holds. The power-level buttons themselves ride on each vehicle (see
    vehicles.power_buttons): they act on that vehicle's own controller, so only the driven
    vehicle's are shown, over these highlights."""
    def at(column, top, size):
        return dict(anchor=TOP_RIGHT, pivot=TOP_RIGHT, offset=(-20 - 150 * column, top), size=size)

    def group(name, column, top, size, children):
        p = at(column, top, size)
        return ui(name, p["anchor"], p["pivot"], p["offset"], p["size"], children=children)

    def whole(size):
        return dict(anchor=CENTRE, pivot=CENTRE, offset=(0, 0), size=size)

    def state(name, label_text, colour, id, active=True, font=20, size=(140, 50), on_click=None):
        p = whole(size)
        return button(name, p["anchor"], p["pivot"], p["offset"], p["size"], label_text, on_click,
                      colour=colour, font=font, id=id, active=active)

    lamp_green, lamp_amber = (0.3, 1, 0.4), (1, 0.85, 0.3)
    belt = group("SeatBelt", 0, 232, (140, 50), [
        state("BeltOff", "BELT", (0.6, 0.15, 0.12, 1), "beltOff", on_click=click("seatbelt")),
        state("BeltOn", "BELT ON", (0.2, 0.55, 0.25, 1), "beltOn", active=False,
              on_click=click("seatbelt1"))])
    gear = group("Gear", 0, 290, (140, 80), [
        ui("GearPanel", CENTRE, CENTRE, (0, 0), (140, 80), colour=(0.1, 0.1, 0.12, 0.8),
           id="gearPanel", children=[
               button("GearUp", TOP, TOP, (0, 2), (60, 34), "+", click("GERAUP"), colour=GREY,
                      font=24),
               button("GearDown", BOTTOM, BOTTOM, (0, -2), (60, 34), "-", click("GEARDOWN"),
                      colour=GREY, font=24)]),
        label("DriveLamp", LEFT, LEFT, (4, 0), (30, 30), "D", font=24, colour=lamp_green,
              id="gearDriveLamp", active=False),
        label("LowLamp", LEFT, LEFT, (4, 0), (30, 30), "L", font=24, colour=lamp_amber,
              id="gearLowLamp"),
        label("UpArrow", RIGHT, RIGHT, (-4, 0), (30, 30), "^", font=24, colour=lamp_green,
              id="gearUpArrow", active=False)])
    indicators = group("Indicators", 0, 378, (140, 50), [
        button("IndicateLeft", LEFT, LEFT, (0, 0), (64, 50), "<", click("INDI"), colour=GREY,
               id="indicatorLeftButton"),
        button("IndicateRight", RIGHT, RIGHT, (0, 0), (64, 50), ">", click("INDI1"), colour=GREY,
               id="indicatorRightButton"),
        ui("LeftLamp", LEFT, LEFT, (0, 0), (64, 50), colour=(0.3, 1, 0.3, 0.9), text="<", font=30,
           id="indicatorLeftLamp", active=False, on_click=click("IND3"),
           children=[relay("indicatorLeftTick")]),
        ui("RightLamp", RIGHT, RIGHT, (0, 0), (64, 50), colour=(0.3, 1, 0.3, 0.9), text=">",
           font=30, id="indicatorRightLamp", active=False, on_click=click("INDI2"),
           children=[relay("indicatorRightTick")])])
    lights = group("Lights", 0, 436, (140, 50), [
        state("LightsOff", "LIGHTS", GREY, "lightsOffButton", on_click=click("lighti")),
        state("LightsOn", "LIGHTS ON", (0.95, 0.85, 0.35, 1), "lightsOnButton", active=False,
              on_click=click("LIGT2")),
        ui("ParkingLamp", LEFT, RIGHT, (-6, 0), (20, 20), colour=(0.3, 0.8, 1, 1),
           id="parkingLamp", active=False)])
    p = at(1, 378, (140, 50))
    horn = button("Horn", p["anchor"], p["pivot"], p["offset"], p["size"], "HORN", click("Horn"),
                  colour=GREY, font=20)
    wipers = group("Wipers", 1, 436, (140, 50), [
        state("WiperIdle", "WIPERS", GREY, "wiperIdle", on_click=click("wiperOn")),
        state("WiperPrompt", "WIPE!", (0.95, 0.45, 0.1, 1), "wiperPrompt", active=False, font=22,
              on_click=click("WIPERW")),
        state("WiperRunning", "WIPING", (0.2, 0.55, 0.8, 1), "wiperRunning", active=False,
              on_click=click("wiperOff"))])
    power = ui("Power", TOP_RIGHT, TOP_RIGHT, (-20, 164), (236, 54), children=[
        ui(f"Highlight{k + 1}", LEFT, LEFT, (4 + 78 * k, 0), (74, 54), colour=(1, 0.85, 0.2, 1),
           id=f"power{k + 1}Highlight", active=(k == 0), passes_taps=True) for k in range(3)])
    steering = ui("InputChoice", TOP_LEFT, TOP_LEFT, (20, 290), (240, 46), children=[
        button("Wheel", LEFT, LEFT, (0, 0), (76, 46), "WHEEL", click("Steering"), colour=GREY,
               font=16),
        button("Buttons", CENTRE, CENTRE, (0, 0), (76, 46), "BUTTONS", click("Touch"), colour=GREY,
               font=16),
        button("Tilt", RIGHT, RIGHT, (0, 0), (76, 46), "TILT", click("Titlt3"), colour=GREY,
               font=16)])
    return [belt, gear, indicators, lights, horn, wipers, power, steering]


def relay(id):
    """The indicator relay's tick and tock, round and round while its lamp is lit."""
    return sound("Tick", "indicator", id, loop=True, play_on_awake=True, volume=INDICATOR_VOLUME)


def driving_hud():
    """The instruments over the driving view: the speedometer at the foot of the screen, where
    the engine button was, the pointer to the next objective under the weather tray, and the
    minimap in the top left corner. DrivingHud shows them while the player drives."""
    tray = (0.05, 0.06, 0.07, 0.62)
    speedometer = ui("Speedometer", BOTTOM, BOTTOM, (0, -14), (190, 120), colour=tray,
                     passes_taps=True,
                     extra=[{"type": "Speedometer", "readout": "#speedReadout", "dial": "#speedDial"}],
                     children=[
                         ui("Dial", TOP, TOP, (0, 4), (150, 150), id="speedDial",
                            extra=[{"type": "Gauge", "maxValue": 120,
                                    "color": [0.98, 0.62, 0.12, 1],
                                    "trackColor": [1, 1, 1, 0.16]}]),
                         label("Readout", TOP, TOP, (0, 38), (120, 50), "0", font=44,
                               id="speedReadout"),
                         label("Unit", TOP, TOP, (0, 86), (120, 24), "km/h", font=18,
                               colour=(0.8, 0.82, 0.85))])
    pointer = ui("ObjectivePointer", TOP, TOP, (0, 86), (250, 56), colour=tray, passes_taps=True,
                 extra=[{"type": "ObjectiveArrow", "pointer": "#objectiveArrow",
                         "nameText": "#objectiveName", "distanceText": "#objectiveDistance"}],
                 children=[
                     ui("Arrow", LEFT, LEFT, (8, 0), (44, 44), id="objectiveArrow",
                        extra=[{"type": "DirectionArrow", "color": [1.0, 0.82, 0.1, 1]}]),
                     label("Name", LEFT, LEFT, (60, -10), (100, 26), "", font=18,
                           colour=(1.0, 0.85, 0.3), id="objectiveName", alignment="left"),
                     label("Distance", LEFT, LEFT, (60, 11), (180, 32), "", font=28,
                           id="objectiveDistance", alignment="left")])
    gauges = full_screen("Gauges", id="hudGauges", active=False, children=[speedometer, pointer])
    minimap = ui("Minimap", TOP_LEFT, TOP_LEFT, (20, 86), (190, 190), id="hudMinimap",
                 active=False,
                 extra=[{"type": "MapView", "span": 260, "roadWidth": 9,
                         "background": [0.13, 0.2, 0.12, 0.88],
                         "roadColor": [0.86, 0.75, 0.53, 1]},
                        {"type": "Minimap", "map": "#hudMinimap"}])
    return full_screen("DrivingHud", id="drivingHud",
                       extra=[{"type": "DrivingHud", "gauges": "#hudGauges",
                               "minimap": "#hudMinimap"},
                              {"type": "FocusPause"}],
                       children=[gauges, minimap])


def vehicle_canvas():
    pad = (1, 1, 1, 0.35)
    controls = full_screen("DrivingControls", id="drivingControls", active=False, children=[
        button("Left", BOTTOM_LEFT, BOTTOM_LEFT, (40, -40), (120, 120), "<", None, colour=pad,
               font=48, control="left"),
        button("Right", BOTTOM_LEFT, BOTTOM_LEFT, (180, -40), (120, 120), ">", None, colour=pad,
               font=48, control="right"),
        ui("Wheel", BOTTOM_LEFT, BOTTOM_LEFT, (50, -30), (240, 240), colour=(0.12, 0.12, 0.14, 0.85),
           control="wheel"),
        button("Brake", BOTTOM_RIGHT, BOTTOM_RIGHT, (-190, -40), (120, 110), "BRAKE", None,
               colour=(0.8, 0.2, 0.15, 0.6), font=22, control="brake"),
        button("Gas", BOTTOM_RIGHT, BOTTOM_RIGHT, (-40, -40), (120, 160), "GAS", None,
               colour=(0.2, 0.7, 0.25, 0.6), font=26, control="gas")])
    return full_screen("VehicleCanvas", id="vehicleCanvas", children=[
        # First, so that the buttons are drawn over the mud.
        full_screen("WindscreenMud", colour=(0.36, 0.25, 0.12, 0.6), id="windscreenMud",
                    active=False, passes_taps=True),
        driving_hud(),
        button("Pause", TOP_LEFT, TOP_LEFT, (210, 18), (64, 56), "II", click("Pause"), colour=GREY,
               font=28, shortcut="back"),
        button("GetOut", LEFT, LEFT, (20, 30), (150, 62), "GET OUT",
               click("CarExit", "#character", "Man"), colour=(0.2, 0.55, 0.8, 1), font=24,
               id="getOut", shortcut="getInOut"),
        # The hint rides on the engine button, so that it goes when the engine starts.
        button("EngineButton", BOTTOM, BOTTOM, (0, -40), (240, 70), "START ENGINE", click("engin"),
               colour=(0.75, 0.15, 0.1, 1), font=26, id="engineButton", children=[
                   ui("EngineHint", TOP, BOTTOM, (0, -12), (560, 50), colour=(0, 0, 0, 0.55),
                      id="tutorialHint", text="Press START ENGINE, then follow the yellow arrows",
                      font=22, active=False, passes_taps=True)]),
        controls] + cockpit())


def on_foot_canvases():
    stick = ui("WalkStick", BOTTOM_LEFT, BOTTOM_LEFT, (50, -50), (180, 180),
               colour=(1, 1, 1, 0.25), control="walk", children=[
                   ui("Knob", CENTRE, CENTRE, (0, 0), (70, 70), colour=(1, 1, 1, 0.6))])
    canvas = full_screen("OnFootCanvas", id="onFootCanvas", active=False, children=[
        stick,
        button("GetIn", LEFT, LEFT, (20, -40), (150, 62), "GET IN",
               click("CarEnter", "#character", "Man"), colour=(0.2, 0.7, 0.3, 1), font=24,
               id="getIn", active=False, shortcut="getInOut"),
        button("Pause", TOP_LEFT, TOP_LEFT, (210, 18), (64, 56), "II",
               click("pause", "#character", "Man"), colour=GREY, font=28, shortcut="back"),
        ui("Hint", BOTTOM, BOTTOM, (0, -40), (620, 46), colour=(0, 0, 0, 0.5),
           text="Walk up to the driver's door to get back in", font=22, passes_taps=True)])
    # The level shows this canvas once its intro ends, in the vehicle as well as on foot, so
    # nothing on it may speak of walking.
    hints = full_screen("OnFootHints", id="onFootHints", active=False)
    return [canvas, hints]


def box(children, size=(560, 420), offset=(0, 0)):
    return ui("Box", CENTRE, CENTRE, offset, size, colour=BOX, children=children)


def title(text, colour=(0.95, 0.8, 0.3)):
    return label("Title", TOP, TOP, (0, 24), (520, 56), text, font=40, colour=colour)


def volume_rows(prefix, target, component):
    return [
        label("SoundLabel", TOP, TOP, (-195, 100), (130, 30), "SOUND", font=20),
        slider("SoundSlider", 100, f"{prefix}SoundSlider", target, component, "GameSound"),
        label("MusicLabel", TOP, TOP, (-195, 150), (130, 30), "MUSIC", font=20),
        slider("MusicSlider", 150, f"{prefix}MusicSlider", target, component, "Gamemuisc"),
    ]


def loading_panel(name, id):
    return full_screen(name, colour=(0.04, 0.05, 0.07, 1), id=id, active=False, children=[
        label("Loading", CENTRE, CENTRE, (0, -20), (400, 60), "LOADING...", font=40),
        ui("Bar", CENTRE, CENTRE, (0, 40), (400, 16), colour=(0.25, 0.25, 0.28, 1), children=[
            ui("Fill", LEFT, LEFT, (0, 0), (260, 16), colour=ORANGE)])])


# The keys of the key-binding panel: each action with its first key and its alternative.
KEY_ROWS = [("accelerate", "ACCELERATE"), ("brake", "BRAKE / REVERSE"), ("left", "STEER LEFT"),
            ("right", "STEER RIGHT"), ("handbrake", "HANDBRAKE"), ("back", "BACK / PAUSE"),
            ("getInOut", "GET IN / OUT")]


def keys_call(handler):
    return click(handler, "#keysPanel", "KeyBindingsPanel")


def keys_button():
    """Opens the key-binding panel from a pause panel."""
    return button("Keys", TOP_RIGHT, TOP_RIGHT, (-16, 16), (110, 48), "KEYS", keys_call("open"),
                  colour=GREY, font=20)


def keys_panel():
    """The key-binding panel, over the pause panels: a row an action, a button a key that waits
    for the next key pressed, and the way back to the default keys."""
    rows = []
    for k, (action, caption) in enumerate(KEY_ROWS):
        y = 92 + 56 * k
        rows.append(label(f"{action}Caption", TOP, TOP, (-170, y), (280, 48), caption, font=22))
        for slot, x in ((action, 80), (action + ".alt", 240)):
            id = "key_" + slot.replace(".", "_")
            rows.append(ui(f"Key_{slot}", TOP, TOP, (x, y), (150, 48), colour=GREY, text="-",
                           font=22, id=id, extra=[{"type": "KeyBindingButton", "slot": slot}],
                           on_click=click("rebind", f"#{id}", "KeyBindingButton")))
    return full_screen("KeysPanel", colour=(0, 0, 0, 0.6), id="keysPanel", active=False,
                       extra=[{"type": "KeyBindingsPanel"}], children=[box(
        [title("KEYS")] + rows + [
            button("Defaults", BOTTOM, BOTTOM, (-130, -20), (220, 62), "DEFAULTS",
                   keys_call("defaults"), colour=GREY),
            button("Back", BOTTOM, BOTTOM, (130, -20), (220, 62), "BACK", keys_call("close"),
                   shortcut="back")],
        size=(680, 590), offset=(0, 50))])


def panels():
    shade = (0, 0, 0, 0.6)
    complete = full_screen("CompletePanel", colour=shade, id="completePanel", active=False,
                           extra=[{"type": "coinspass"}], children=[box([
                               title("DELIVERED!"),
                               label("TimeCaption", TOP, TOP, (-90, 100), (200, 36), "TIME",
                                     font=24),
                               label("Time", TOP, TOP, (90, 100), (200, 36), "0.00s", font=30,
                                     id="completeTime"),
                               label("Best", TOP, TOP, (0, 138), (400, 28), "", font=22,
                                     colour=(0.55, 0.9, 1.0), id="bestTime",
                                     extra=[{"type": "BestTime", "label": "#bestTime"}]),
                               label("Reward", TOP, TOP, (0, 168), (400, 36), "+1000 COINS",
                                     font=28, colour=(1.0, 0.85, 0.3)),
                               centred_button("Next", 210, "NEXT LEVEL", click("Next")),
                               centred_button("Restart", 280, "RESTART", click("Restartbus"),
                                              colour=GREY),
                               centred_button("Home", 350, "HOME", click("Home"), colour=GREY),
                               # The run just driven, played again from its start.
                               centred_button("WatchReplay", 430, "WATCH REPLAY",
                                              click("watch", "#watchReplay", "ReplayOffer"),
                                              colour=(0.2, 0.55, 0.8, 1), id="watchReplay",
                                              extra=[{"type": "ReplayOffer"}])],
                               # Taller below: the buttons above stay where they were.
                               size=(560, 520), offset=(0, 40))])
    fail = full_screen("FailPanel", colour=(0.2, 0, 0, 0.6), id="failPanel", active=False,
                       children=[box([
                           title("MISSION FAILED", colour=(1.0, 0.4, 0.3)),
                           label("TimeCaption", TOP, TOP, (-90, 110), (200, 36), "TIME", font=24),
                           label("Time", TOP, TOP, (90, 110), (200, 36), "0.00s", font=30,
                                 id="failTime"),
                           centred_button("Restart", 200, "RESTART", click("Restartbus")),
                           centred_button("Home", 280, "HOME", click("Home"), colour=GREY)],
                           size=(560, 380))])
    pause = full_screen("PausePanel", colour=shade, id="pausePanel", active=False, children=[box(
        [title("PAUSED")] + volume_rows("pause", "#levelController", "Gameplay") + [
            keys_button(),
            centred_button("Resume", 210, "RESUME", click("Resume"), shortcut="back"),
            centred_button("Restart", 280, "RESTART", click("Restartbus"), colour=GREY),
            centred_button("Home", 350, "HOME", click("Home"), colour=GREY)], size=(560, 440))])
    man = ("#character", "Man")
    on_foot_pause = full_screen("OnFootPausePanel", colour=shade, id="onFootPausePanel",
                                active=False, children=[box(
        [title("PAUSED")] + volume_rows("onFoot", *man) + [
            keys_button(),
            centred_button("Resume", 210, "RESUME", click("RESUME", *man), shortcut="back"),
            centred_button("Restart", 280, "RESTART", click("restart", *man), colour=GREY),
            centred_button("Home", 350, "HOME", click("HOME", *man), colour=GREY)],
        size=(560, 440))])
    return obj("Panels", children=[
        full_screen("MissionFlash", colour=(1, 1, 1, 0.15), id="missionFlash", active=False),
        complete, fail, pause, on_foot_pause,
        loading_panel("LoadingPanel", "loadingPanel"),
        loading_panel("OnFootLoadingPanel", "onFootLoadingPanel"),
        keys_panel()])


def audio():
    return obj("Audio", children=[
        sound("Music", "music", "music", loop=True, play_on_awake=True),
        sound("Ambience", "birds", "ambience", loop=True, play_on_awake=True, volume=0.4),
        sound("Click", "click", "click"),
        sound("Horn", "horn", "horn"),
        sound("EngineStart", "engine", "engineStart"),
        sound("Fanfare", "fanfare", "fanfare"),
        sound("Rain", "rain", "rain", loop=True),
        sound("Coin", "coin", "coinSound"),
    ])
