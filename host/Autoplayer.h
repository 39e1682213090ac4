#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace stage {
class Node;
class Scene;
class View;
} // namespace stage
class ActionProp;

namespace lumaro_host {

/// The automated player of `--autoplay`. Once per frame it looks at the running scene (read-only:
/// the node tree and the game's public fields) and plays the way a child would, only through the
/// view's touch entry points in screen pixels: tap play on the home scene, pick the current building
/// and the next open level, drag each tool of the play scene onto the pet, tap toys, finish the
/// mini-games, close popups, until the level map shows again after a level.
///
/// Each decision is logged as "autoplay: frame N: ...". A scene that is not left within
/// `sceneFrameLimit` frames is given up with a log line, which ends the play; so does a play scene
/// that is missing content. Deterministic: the
/// only randomness is the seeded generator.
///
/// With `tapsOnly` it plays as a child with tap-to-place does (the game's option must be on): it
/// never drags; it taps a tool to lift it, then taps its target ("tap EPTool", "tap Thorn1", "tap
/// the plate"), and holds a finger still on a spot to rub it or on a germ to wipe it ("hold on
/// hair1").
class Autoplayer {
  public:
    explicit Autoplayer(uint64_t seed = 1, long sceneFrameLimit = 60L * 60 * 5, bool tapsOnly = false);

    /// One frame: continue the gesture under way or decide the next one. `frame` is the number of
    /// frames run so far. False once the play is over (level done, or given up).
    bool step(long frame, stage::View& view);

    /// Ends the play: lifts the finger and lets go of every node held. Call before the scenes go.
    void finish();

    /// The level map showed again after a level was played.
    bool levelDone() const { return levelDone_; }
    /// A scene ran past its frame limit.
    bool gaveUp() const { return gaveUp_; }
    /// What a play scene could not load ("res/Props/Soap, ..."), which ended the play; empty otherwise.
    const std::string& missingContent() const { return missing_; }
    /// The level that was chosen on the level map, 0 before.
    int chosenLevel() const { return chosenLevel_; }
    /// Touch events sent so far (downs, moves and ups).
    long touches() const { return touches_; }

  private:
    /// One frame of a gesture with its tick (0-based); returns false when the gesture is over.
    using Gesture = std::function<bool(int tick)>;

    void decide(stage::Scene* scene);
    bool playMiniGames(stage::Node* root);
    bool playScene(stage::Node* root);
    bool playTool(ActionProp* tool);
    /// Tap-to-place: lifts the tool, or sends the lifted tool to its target.
    bool tapTool(ActionProp* tool);
    /// A tap at `world` (or a still finger there for up to `hold` frames, lifted early once `done`),
    /// then up to `settle` frames for the answer, ended early once `done`.
    void press(const std::string& decision, std::vector<stage::Node*> uses, stage::Vec2 world, int hold,
               std::function<bool()> done, int settle = 90);
    bool turnPage(stage::Node* root);
    bool closePopup(stage::Node* root);
    bool playMenus(stage::Node* root);

    /// Starts a gesture; `uses` are kept alive until it ends, since a scene may drop them meanwhile.
    void start(const std::string& decision, Gesture gesture, std::vector<stage::Node*> uses = {});
    void endGesture();
    void tap(const std::string& decision, stage::Vec2 world);
    /// Grabs at `grab()` (world), glides for `glide` frames to `to()`, holds there until `done()` or
    /// `hold` frames, lifts, then waits `settle` frames. `wiggle` rubs back and forth while holding.
    void drag(const std::string& decision, std::vector<stage::Node*> uses, std::function<stage::Vec2()> grab,
              std::function<stage::Vec2()> to, std::function<bool()> done, int hold, bool wiggle, int glide = 20,
              int settle = 30);

    void down(stage::Vec2 world);
    void move(stage::Vec2 world);
    void up(stage::Vec2 world);

    stage::View* view_ = nullptr;
    long frame_ = 0;
    std::mt19937 rng_;
    long sceneFrameLimit_;
    bool tapsOnly_;
    const stage::Scene* scene_ = nullptr;
    /// Keeps the scene last seen alive, so a new scene can never take its address unnoticed.
    stage::RefPtr<stage::Ref> sceneHeld_;
    long sceneStart_ = 0;
    std::string sceneKind_;
    Gesture gesture_;
    std::vector<stage::RefPtr<stage::Ref>> held_;
    int tick_ = 0;
    int waitFrames_ = 0;
    bool fingerDown_ = false;
    stage::Vec2 finger_;
    bool playedLevel_ = false;
    bool levelDone_ = false;
    bool gaveUp_ = false;
    std::string missing_;
    int chosenLevel_ = 0;
    long touches_ = 0;
};

} // namespace lumaro_host
