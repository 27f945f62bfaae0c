#pragma once
// The level controller: the one component of the gameplay scene that turns the menus'
// choice of level (`LevelSelection::LevelNo`) and vehicle (`VehicleSelectionN::_index`)
// into a playable level. On start it activates that level and vehicle, points the chase
// camera at the vehicle, places the vehicle, the trolley and the on-foot character at the
// level's markers and applies day weather; level 0 plays an intro the player can skip.
// During play it switches the weather, keeps the volume sliders, the saved volumes and the
// engine's volumes together every frame, and owns the level's end (completion and failure
// panels), the soft pause and the three ways out of the scene.
//
// It is also the scene's directory: every object the gameplay components switch is held in
// a field here, and they reach it through `instance`. Little state lives in fields of its
// own: the level's state is which scene objects are active and which sequences run. Every
// sequence of the level (intro, pause, leaving, the wiper run) runs on this component.
//
// Ending the intro ends the intro sequence only. The pause button works during the intro, so
// stopping every sequence there would cut a pause or a way out short and leave its loading
// panel up for good.
//
// The pause is soft: game time keeps running at scale 1 (the level timers count on); the
// engine is switched off, every vehicle gets a drag of 10 and the pause panel shows.
//
// Ad requests go to the live ad manager when there is one, fire and forget: the level plays
// the same when they show nothing.
//
// The sources split by concern: gameplay.cpp (creation, start, intro, weather, sound and
// music), gameplay_level_end.cpp (completion, failure, pause, resume, leaving),
// gameplay_cockpit.cpp (the cockpit's buttons and the wiper run).

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/render/material.h"
#include "engine/ui/slider.h"
#include "game/gameplay/scene_slots.h"

namespace mh {

template <class C>
class Describe;
class AdsManager;
class VehicleController;

class Gameplay final : public Component {
 public:
  static void describe(Describe<Gameplay>& d);

  // --- lifecycle ---------------------------------------------------------------------------------
  /// When the scene loads, before any component of it starts: becomes `instance` and copies
  /// `envirenoment` into the scene at the template's own place.
  void onCreate() override;
  /// Before the first frame: banners hidden; level and vehicle activated, the chase camera on
  /// the vehicle; vehicle, trolley and character at the level's markers; day weather; the
  /// first-run volumes; level 0 starts the intro, level 1 shows the in-play interface at
  /// once (Skip off, ui on), later levels keep both as the scene has them; top-right banner.
  void onStart() override;
  /// Every frame: both sliders and the listener volume from the saved volumes (the store is
  /// the master, so a 0 set on completion or pause lasts one frame).
  void onUpdate() override;

  // --- intro (level 0) ---------------------------------------------------------------------------
  /// Ends the intro and enters play: the intro sequence (and so the auto-skip) ends, the
  /// intro objects go off, the in-play objects and the vehicle come on, day weather. The
  /// driving controls stay off until the engine button. A pause or a way out under way runs on.
  void SKIP();

  // --- weather (slots 0 day, 1 storm, 2 rain) ----------------------------------------------------
  void day();    ///< slot 0; no interstitial
  void Andhi();  ///< slot 1 (storm), after an interstitial request
  void rain();   ///< slot 2, rain sound playing, after an interstitial request
  /// Every entry of every weather array off, each array in index order.
  void directionaFAlse();
  /// Requests an interstitial.
  void Inter();

  // --- sound and music ---------------------------------------------------------------------------
  void CLICK();      ///< plays the click
  void ONbgsound();  ///< music on: slider, saved music volume and music at 1; indicator off
  void Bgsound();    ///< music off: slider, saved music volume and music at 0; indicator on
  /// Sound slider changed: saves "Volume" and sets the listener volume to it.
  void GameSound();
  /// Music slider changed: saves "musicVolume", sets the music to it, and shows the music-off
  /// indicator exactly while the music's volume is 0.
  void Gamemuisc();

  // --- level end ---------------------------------------------------------------------------------
  /// Delivery: sound off for a frame, level `LevelNo` saved as completed, completion panel,
  /// the top-right banner swapped for the bottom-left rectangle. Coins and time are not
  /// touched here.
  void Complete();
  /// Failure zone: failure panel, the top-right banner swapped for the bottom-left rectangle.
  void fail();

  // --- pause -------------------------------------------------------------------------------------
  /// Engine off and the loading panel at once; 1 s later the pause panel, music paused, sound
  /// off, driving controls off and drag 10 on every vehicle. Game time keeps running.
  void Pause();
  /// Music, engine and sound back, banners back, pause panel off, driving controls on and
  /// drag 0 on every vehicle (not the drag each had before).
  void Resume();

  // --- ways out (each shows the loading panel, then loads 2.5 s later) ---------------------------
  void Home();        ///< the main menu
  void Restartbus();  ///< the same level again (reloads the scene)
  /// The next level with the same vehicle; after the last level, the main menu.
  void Next();

  // --- cockpit (only objects shown and hidden, sounds, and the driving input) --------------------
  /// Engine button: hides itself, starts the completion timer, plays the engine start and
  /// shows the driving controls.
  void engin();
  void seatbelt();   ///< belt on: `setbelt[1]` shown, `setbelt[0]` hidden
  void seatbelt1();  ///< belt off: the other way round
  void GERAUP();     ///< `GEAR` 0 and 3 shown, 2 hidden; slot 1 is the scene's
  void GEARDOWN();   ///< `GEAR` 0 and 3 hidden, 2 shown
  void INDI();       ///< `INDICATUR[2]` on, `INDICATUR[3]` off
  void INDI1();      ///< `INDICATUR[3]` on, `INDICATUR[2]` off
  void INDI2();      ///< `INDICATUR[3]` off
  void IND3();       ///< `INDICATUR[2]` off
  void lighti();     ///< head-lights 0..6 on, the lights-off object 7 hidden
  void LIGT2();      ///< head-lights 0..3, 5 and 6 off (4 is left as it is), 7 shown
  void Horn();       ///< plays the horn
  /// A wiper run: 4 s of moving wipers and the running button, then the idle button and
  /// the windscreen overlay cleared, with neither wiper object of the vehicle shown.
  void wiperOn();
  void WIPERW();  ///< the windscreen button: the same wiper run
  /// The resting wipers and the idle button at once; a run under way still ends at its 4 s.
  void wiperOff();
  void Steering();  ///< steering-wheel input; stores "MyControl" = 1
  void Touch();     ///< touch-button input; stores "MyControl" = 0
  void Titlt3();    ///< tilt input; stores "MobileControl" = 2

  // --- the selected vehicle ----------------------------------------------------------------------
  /// The vehicle chosen in the garage, `players[VehicleSelectionN::_index]`; a fault of the
  /// scene when that slot is outside `players` or empty.
  [[nodiscard]] GameObject& selectedPlayer() const;

  // --- the live controller -----------------------------------------------------------------------
  inline static Handle<Gameplay> instance;

  // --- fixed slots -------------------------------------------------------------------------------
  static constexpr int kMissionPanel = 0;       ///< `panels`: mission rules, leaving the vehicle
  static constexpr int kCompletionPanel = 1;    ///< `panels`
  static constexpr int kIntroPanel = 2;         ///< `panels`: hidden when the intro is skipped
  static constexpr int kPausePanel = 3;         ///< `panels`
  static constexpr int kFailurePanel = 4;       ///< `panels`
  static constexpr int kLoadingPanel = 5;       ///< `panels`
  static constexpr int kMusicOffIndicator = 0;  ///< `MUSIC`
  static constexpr int kIntroHidden = 1;        ///< `MUSIC`: off during the intro
  static constexpr int kPlayOnly = 2;           ///< `MUSIC`: off at completion and pause
  static constexpr int kIntroAnimation = scene_slots::kIntro;  ///< `animations`
  static constexpr int kDay = 0, kStorm = 1, kRain = 2;        ///< weather slots

  // --- scene data (designer fields, in this order) -----------------------------------------------
  // Arrays indexed by vehicle have one entry per vehicle of the garage, in garage order;
  // arrays indexed by level one entry per level (the length of `levels`). The other arrays
  // are addressed by fixed slots, listed with each or in scene_slots.h; the loader checks
  // their lengths.
  Slots<Handle<GameObject>> players;           ///< by vehicle: rigid body and vehicle controller
  Slots<Handle<GameObject>> levels;            ///< by level: the level's root object
  Slots<Handle<GameObject>> cubes;             ///< switched off by the mission rules
  Slots<Handle<GameObject>> panels;            ///< 0 mission / leaving the vehicle, 1 completion,
                                               ///< 2 hidden at skip, 3 pause, 4 failure, 5 loading
  Slots<Handle<GameObject>> startposition;     ///< by level: where the vehicle starts
  Slots<Handle<GameObject>> endposition;       ///< 0, 1: the vehicle's markers at delivery
  Slots<Handle<GameObject>> attcheposition;    ///< 0..4: the vehicle's markers at the attach point
  Slots<Handle<GameObject>> TROLLYPOSITION;    ///< 0, 1: the trolley's markers at delivery
  Slots<Handle<GameObject>> animations;        ///< the intro and cut-scene objects
  Slots<Handle<GameObject>> pkpoint;           ///< attach beacons and drop points
  Slots<Handle<GameObject>> saman;             ///< 0..4: cargo shown when loaded
  Slots<Handle<GameObject>> Arrows;            ///< 0..4: guide arrows to the attach point
  Slots<Handle<GameObject>> Arrows1;           ///< 0..4: guide arrows to the destination
  Slots<Handle<GameObject>> trollystart;       ///< by level: where the trolley starts
  Slots<Handle<GameObject>> MENSTPO;           ///< by level: where the on-foot character starts
  Slots<Handle<GameObject>> setbelt;           ///< 0, 1: seat-belt indicator pair
  Slots<Handle<GameObject>> INDICATUR;         ///< 2, 3: turn indicators
  Slots<Handle<GameObject>> headlight;         ///< 0..7: head-light objects
  Slots<Handle<GameObject>> GEAR;              ///< 0, 2, 3: gear indicators
  Slots<Handle<GameObject>> XBUTTON;           ///< 0..2: power-level button highlights
  Slots<Handle<GameObject>> WiperOn;           ///< by vehicle: wipers in motion
  Slots<Handle<GameObject>> WiperOff;          ///< by vehicle: wipers at rest
  Slots<Handle<GameObject>> MUSIC;             ///< 0 music-off indicator, 1 off during the intro,
                                               ///< 2 off at completion and pause
  Slots<Handle<GameObject>> gomandog;          ///< designer reference; not read
  Slots<Handle<GameObject>> shashky;           ///< 0: switched on when the intro ends
  Slots<Handle<GameObject>> wiperbutton;       ///< the wiper buttons: idle, prompt, running
  Slots<Handle<GameObject>> DirectionalLight;  ///< by weather slot: lighting
  Slots<Handle<GameObject>> CarPart;           ///< by weather slot: scenery
  Slots<Handle<GameObject>> Manpart;           ///< by weather slot: scenery
  Slots<Handle<GameObject>> CarPart1;          ///< by weather slot: scenery
  Slots<Handle<GameObject>> CarPart2;          ///< by weather slot: scenery
  Handle<GameObject> enginbutton;              ///< engine start button
  Handle<GameObject> ui;                       ///< in-play interface, hidden during the intro
  Handle<GameObject> rcccamera;                ///< carries the chase camera
  Handle<GameObject> rcccanves;                ///< the vehicle's on-screen canvas
  Handle<GameObject> controols;                ///< on-screen driving controls
  Handle<GameObject> TROLLY;                   ///< the cargo trolley
  Handle<GameObject> CRACTER;                  ///< the on-foot character
  Handle<GameObject> IMAGE;                    ///< windscreen overlay that the wiper run clears
  Handle<GameObject> coinsss;                  ///< coin group
  Handle<GameObject> UIcanves;                 ///< designer reference; not read
  Handle<GameObject> Skip;                     ///< skip-intro button
  Handle<GameObject> chrcontroller;            ///< switched on when the intro ends
  Handle<GameObject> Directional;              ///< designer reference; not read
  Handle<GameObject> envirenoment;  ///< environment template, copied into the scene at creation
  int levelindex = 0;               ///< designer value; not read
  Handle<AudioSource> coinsound;    ///< designer reference; not read
  Handle<AudioSource> horn;         ///< horn
  Handle<AudioSource> enginstart;   ///< engine start
  Handle<AudioSource> CLICKSOUND;   ///< button click
  Handle<AudioSource> BG_SOUND;     ///< music; its volume is the music volume, 0..1
  Handle<AudioSource> CELEBRATINGSOUND;  ///< delivery fanfare
  Handle<AudioSource> RAINSOUND;         ///< rain loop
  Slots<Handle<Material>> sky;           ///< by weather slot: sky materials
  Handle<Slider> musicslider;            ///< music volume, 0..1
  Handle<Slider> soundSlider;            ///< sound volume, 0..1

 private:
  static void describeLevelEnd(Describe<Gameplay>& d);
  static void describeCockpit(Describe<Gameplay>& d);

  /// Requests this of the live ad manager; nothing without one.
  static void requestAd(void (AdsManager::*request)());

  /// The on-foot character's second canvas, switched around the intro.
  [[nodiscard]] GameObject& onFootCanvas() const;
  /// The vehicle controller of the selected vehicle.
  [[nodiscard]] VehicleController& selectedVehicle() const;
  /// The selected vehicle, the trolley and the character at the level's start markers.
  void placeAtStart(int level);
  /// Weather slot `w`: every weather object off, rain sound, sky `w`, slot `w`'s objects on.
  void applyWeather(int w);
  /// Every vehicle, active or not, gets this drag, 1/s.
  void setDragOnEveryVehicle(float drag);
  /// Whether this leaving step is the first to reach its scene load. A second sequence of
  /// a way out, started in the same frame, reaches it in the same frame and must not load
  /// again (for the next level, that would skip one).
  [[nodiscard]] bool claimSceneLoad() noexcept;

  Sequence WAit();   ///< the level-0 intro: Skip shows at 6 s, SKIP runs at 33 s
  Sequence HDely();  ///< to the main menu
  Sequence NDely();  ///< restart
  Sequence NDly();   ///< next level
  Sequence ndly();   ///< pause

  Sequence wiperOn1();  ///< the cockpit's wiper run

  bool introOver_ = false;           // SKIP has run: a waiting intro sequence ends
  bool sceneLoadRequested_ = false;  // a leaving sequence has asked for its load
};

}  // namespace mh
